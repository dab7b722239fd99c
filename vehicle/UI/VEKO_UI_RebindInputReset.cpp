/*
 * Calls ResetToDefault on the listed entries, skipping empty references.
 */
#include "vehicle/UI/VEKO_UI_RebindInputReset.h"

CD_REGISTER(VEKO_UI_RebindInputReset)

void VEKO_UI_RebindInputReset::OnClick() {
  for (const auto& entry : rebindInputs)
    if (VEKO_UI_RebindInput* e = entry.get()) e->ResetToDefault();
}
