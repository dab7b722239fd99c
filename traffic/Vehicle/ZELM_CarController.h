#pragma once
// A traffic car; for now the night flag the game framework sets and the surface a police car drives it by.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"

class ZELM_CarController : public engine::Component {
 public:
  CD_COMPONENT(ZELM_CarController, engine::Component)

  struct Wheel {
    engine::Ref<engine::WheelCollider> wheelCollider;
    CD_PLAIN_FIELDS(wheelCollider)
  };

  bool useWaypointNavigation = true;  ///< off: a police car drives it instead of its lanes
  std::vector<Wheel> wheels;
  float throttleInput = 0;    ///< 0..1, applied
  float brakeInput = 0;       ///< 0..1, applied
  float steerInput = 0;       ///< -1..1, applied
  float brakeInputRaw = 0;    ///< 0..1, wanted by the driving logic
  float currentSpeed = 0;     ///< km/h, unsigned
  float maximumSpeed = 160;   ///< km/h
  int direction = 1;          ///< 1 forward, -1 reverse
  bool isNight = false;       ///< head and tail lights on
  bool ignoreInputs = false;  ///< the input shaping leaves the applied inputs alone

  CD_FIELDS(useWaypointNavigation, wheels, maximumSpeed, isNight)

  engine::RigidBody* Rigid() {
    if (!rigid_) rigid_.Reset(GetComponent<engine::RigidBody>());
    return rigid_.get();
  }
  // Takes the lane waypoint nearest to the car; the lanes arrive with the traffic network.
  void FindClosest() {}

 private:
  engine::Ref<engine::RigidBody> rigid_;
};
