/*
 * Passes the neon's material to the decal projector on or below this object, looking it up until
 * one is found.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Neon.h"

CD_REGISTER(VEKO_VehicleUpgrade_Neon)

engine::DecalProjector* VEKO_VehicleUpgrade_Neon::Projector() {
  if (!projector_) projector_.Reset(GetComponentInChildren<engine::DecalProjector>());
  return projector_.get();
}

void VEKO_VehicleUpgrade_Neon::SetNeonMaterial(std::shared_ptr<engine::Material> material) {
  if (engine::DecalProjector* p = Projector()) p->material = std::move(material);
}
