/*
 * Writes a fixed text on each enabling, taking the Text from its own object when none is set.
 */
#include "vehicle/UI/VEKO_UI_CreditsText.h"

CD_REGISTER(VEKO_UI_CreditsText)

void VEKO_UI_CreditsText::OnEnable() {
  if (!text) text.Reset(GetComponent<engine::Text>());
  if (engine::Text* t = text.get()) t->text = "VEKO Vehicle Kit V1.0\nCity Drive\nThe City Drive team";
}
