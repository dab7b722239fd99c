#pragma once
// The underbody neon: a decal projector whose material is the neon's colour.
#include <memory>

#include "engine/render/DecalProjector.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Neon : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Neon, VEKO_Component)

  void SetNeonMaterial(std::shared_ptr<engine::Material> material);
  engine::DecalProjector* Projector();

 private:
  engine::Ref<engine::DecalProjector> projector_;
};
