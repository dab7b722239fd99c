#pragma once
// The car whose collider touched a trigger zone: the car controller on the collider's parents.
#include "engine/physics/Collider.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

inline VEKO_CarController* CarOfCollider(engine::Collider& collider) {
  return collider.sceneObject().GetComponentInParent<VEKO_CarController>(true);
}
