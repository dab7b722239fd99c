/*
 * A click passes wheelIndex and the IsPay result to the player's wheel manager, then runs
 * AfterFit; without a manager neither happens.
 */
#include "vehicle/UI/VEKO_UI_Wheel.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"

CD_REGISTER(VEKO_UI_Wheel)

void VEKO_UI_Wheel::OnClick() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  VEKO_VehicleUpgrade_WheelManager* m = c ? c->WheelManager() : nullptr;
  if (!m) return;
  m->UpdateWheel(wheelIndex, IsPay());
  AfterFit();
}
