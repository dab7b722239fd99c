#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

// The body's transform when the collider moves with one, as callers look for the thing that was hit.
Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  if (!c) return nullptr;
  if (RigidBody* rb = c->attachedRigidbody()) return &rb->transform();
  return &c->transform();
}

}  // namespace engine
