/*
 * Looks up the customizer at click time, so the current player car is reset.
 */
#include "vehicle/UI/VEKO_UI_DeleteCustomization.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"

CD_REGISTER(VEKO_UI_DeleteCustomization)

void VEKO_UI_DeleteCustomization::OnClick() {
  if (VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this)) c->Delete();
}
