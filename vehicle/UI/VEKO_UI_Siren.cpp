/*
 * Forwards the button's index, -1 included, to the player customizer's siren manager, or does
 * nothing without one.
 */
#include "vehicle/UI/VEKO_UI_Siren.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SirenManager.h"

CD_REGISTER(VEKO_UI_Siren)

void VEKO_UI_Siren::Upgrade() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  if (VEKO_VehicleUpgrade_SirenManager* m = c ? c->SirenManager() : nullptr) m->Upgrade(index);
}
