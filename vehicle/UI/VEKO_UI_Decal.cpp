/*
 * Applies the button's material to its slot through the player customizer's decal manager, and
 * does nothing when either is absent.
 */
#include "vehicle/UI/VEKO_UI_Decal.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_DecalManager.h"

CD_REGISTER(VEKO_UI_Decal)

void VEKO_UI_Decal::Upgrade() {
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  if (VEKO_VehicleUpgrade_DecalManager* m = c ? c->DecalManager() : nullptr) m->Upgrade(location, material);
}
