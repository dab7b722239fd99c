/*
 * Hands the button's material to the neon manager of the player's customizer, or does nothing when
 * there is none.
 */
#include "vehicle/UI/VEKO_UI_Neon.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_NeonManager.h"

CD_REGISTER(VEKO_UI_Neon)

void VEKO_UI_Neon::Upgrade() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  if (VEKO_VehicleUpgrade_NeonManager* m = c ? c->NeonManager() : nullptr) m->Upgrade(material);
}
