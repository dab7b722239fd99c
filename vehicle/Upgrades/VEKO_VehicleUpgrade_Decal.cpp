/*
 * Passes a material to the decal projector on or below this object; without a projector the call
 * does nothing.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Decal.h"

CD_REGISTER(VEKO_VehicleUpgrade_Decal)

engine::DecalProjector* VEKO_VehicleUpgrade_Decal::Projector() {
  if (!projector_) projector_.Reset(GetComponentInChildren<engine::DecalProjector>());
  return projector_.get();
}

void VEKO_VehicleUpgrade_Decal::SetDecal(std::shared_ptr<engine::Material> material) {
  if (engine::DecalProjector* p = Projector()) p->material = std::move(material);
}

void VEKO_VehicleUpgrade_Decal::OnValidate() {
  engine::DecalProjector* p = Projector();
  // All three values must still match; one changed by hand keeps the projector as it is, and after
  // the rewrite below the test fails.
  if (!p || p->scaleMode != engine::DecalProjector::ScaleMode::ScaleInvariant ||
      !(p->pivot == engine::Vector3{0, 0, 0.5f}) || p->drawDistance != 1000)
    return;
  p->scaleMode = engine::DecalProjector::ScaleMode::InheritFromHierarchy;
  p->pivot = {};
  p->drawDistance = 500;
}
