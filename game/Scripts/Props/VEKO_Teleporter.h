#pragma once
// A trigger zone (water, a drop off the map) that sends an entering car back to a spawn point as wrecked.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_Teleporter : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Teleporter, VEKO_GenericComponent)

  static constexpr const char* kEventName = "Game_DropIntoWaterTimes";

  engine::Ref<engine::Transform> spawnPoint;

  CD_FIELDS(spawnPoint)

  void OnTriggerEnter(engine::Collider& other) override;
};
