/*
 * Shows the stored touch mode on enable and passes a new choice to VEKO as an enum value.
 */
#include "vehicle/UI/VEKO_UI_SetMobileController.h"

#include "vehicle/Interface/VEKO.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_UI_SetMobileController)

void VEKO_UI_SetMobileController::OnEnable() {
  if (!dropdown) dropdown.Reset(GetComponent<engine::Dropdown>());
  VEKO_Settings* s = VEKOSettings();
  if (engine::Dropdown* d = dropdown.get(); d && s) d->SetValueWithoutNotify(static_cast<int>(s->mobileController));
}

void VEKO_UI_SetMobileController::SetMobileController(int index) {
  // Checked before the cast, so an index such as -1 or 4 never becomes a mode.
  if (index < 0 || index > 3) return;
  VEKO::SetMobileController(static_cast<VEKO_Settings::MobileController>(index));
}
