#pragma once
// Result of a ray or sweep query: where and what was hit.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Vector3 point;           ///< world position
  Vector3 normal;          ///< world surface normal
  float distance = 0;      ///< metres from the ray origin
  int triangleIndex = -1;  ///< of a mesh or terrain collider; -1 otherwise
  Ref<Collider> collider;

  RigidBody* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
