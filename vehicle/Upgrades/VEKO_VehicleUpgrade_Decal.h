#pragma once
// One decal location of a car: sets the material of the decal projector on its object or below.
#include <memory>

#include "engine/render/DecalProjector.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Decal : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Decal, VEKO_Component)

  void SetDecal(std::shared_ptr<engine::Material> material);
  engine::DecalProjector* Projector();
  // Design-time: a projector still at its defaults takes its scale from the hierarchy, pivot 0, 500 m.
  void OnValidate();

 private:
  engine::Ref<engine::DecalProjector> projector_;
};
