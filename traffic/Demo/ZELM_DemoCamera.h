#pragma once
// The traffic demo's camera: follows one traffic car from behind and above.
#include "engine/core/Component.h"
#include "engine/math/Random.h"

class ZELM_DemoCamera : public engine::Component {
 public:
  CD_COMPONENT(ZELM_DemoCamera, engine::Component)

  engine::Ref<engine::Transform> targetVehicle;
  float distance = 5;
  float height = 1.5f;
  bool autoCalculateDistanceAndHeight = true;
  bool pickRandomVehicleOnStart = false;
  CD_FIELDS(targetVehicle, distance, height, autoCalculateDistanceAndHeight, pickRandomVehicleOnStart)

  void Start() override;
  void LateUpdate() override;
  void SetTarget(engine::Transform* target);
  // A random active listed car; false when none is active (the draw is bounded, it never waits for one).
  bool PickRandom();
  engine::Random& random() { return random_; }

 private:
  engine::Routine WaitForTraffic();
  engine::Random random_;
};
