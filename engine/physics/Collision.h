#pragma once
// What a collision callback receives: the other collider and body, the contacts, impulse and relative speed.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

class Collision {
 public:
  Ref<Collider> collider;        ///< the other collider
  Ref<RigidBody> rigidbody;      ///< the other collider's body; empty for static colliders
  Ref<SceneObject> sceneObject;  ///< the other collider's object
  std::vector<ContactPoint> contacts;
  Vector3 impulse;           ///< total impulse of the step on this side, N·s
  Vector3 relativeVelocity;  ///< velocity of the other side minus this side at the contact, m/s

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // The i-th contact; an empty record (logged) when out of range.
  const ContactPoint& GetContact(int i) const;
  Transform* transform() const;
};

}  // namespace engine
