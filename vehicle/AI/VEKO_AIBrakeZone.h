#pragma once
// A trigger box that caps the speed of the AI drivers inside it.
#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
}

class VEKO_AIBrakeZone : public engine::Component {
 public:
  CD_COMPONENT(VEKO_AIBrakeZone, engine::Component)
  VEKO_AIBrakeZone() { SetReceivesUpdates(false); }

  float targetSpeed = 50;  ///< km/h

  CD_FIELDS(targetSpeed)

  engine::BoxCollider* zoneCollider() const { return zoneCollider_.get(); }

  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::BoxCollider> zoneCollider_;
};
