#pragma once
// One point where two colliders touch, as seen from one of them.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vector3 point;         ///< world position
  Vector3 normal;        ///< world direction pointing from the other collider towards this one
  float separation = 0;  ///< metres; negative while penetrating
  Vector3 impulse;       ///< impulse applied at this point in the step, N·s, towards this collider
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

}  // namespace engine
