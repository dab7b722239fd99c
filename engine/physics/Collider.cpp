/*
 * Ties a collider to its physics world and supplies box-based defaults that shapes may override.
 * Enabling registers it; disabling or destroying removes it if a world still holds it. Bounds,
 * nearest point and volume all derive from the virtual localBounds, so a shape that overrides only
 * that gets approximate answers for the rest.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

CD_REGISTER(engine::Collider)

namespace engine {

Collider::Collider() { SetReceivesUpdates(false); }

// The derived part is already gone here, so virtual calls made during the removal reach Collider's
// own versions.
Collider::~Collider() {
  if (physicsWorld_) physicsWorld_->RemoveCollider(*this);
}

// Starts at the collider's own object and climbs; a disabled body is skipped and the search goes
// on above it.
RigidBody* Collider::attachedRigidbody() const {
  for (const SceneObject* o = owner(); o; o = o->parent())
    if (RigidBody* rb = o->GetComponent<RigidBody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  Bounds local = localBounds();
  const Matrix4x4& m = transform().localToWorldMatrix();
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e = local.extents;
  // Each half axis is transformed alone and the absolute parts are summed, which encloses the
  // rotated box. Extents (1, 1, 1) turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x.
  Vector3 ax = m.MultiplyVector({e.x, 0, 0}), ay = m.MultiplyVector({0, e.y, 0}), az = m.MultiplyVector({0, 0, e.z});
  Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  Bounds b;
  b.center = c;
  b.extents = ext;
  return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
  Bounds local = localBounds();
  Vector3 p = transform().InverseTransformPoint(position);
  return transform().TransformPoint(local.ClosestPoint(p));
}

std::unique_ptr<btCollisionShape> Collider::CreateShape(Vector3) const { return nullptr; }

float Collider::Volume(Vector3 scale) const {
  Vector3 s = Vector3::Scale(localBounds().size(), scale);
  return std::fabs(s.x * s.y * s.z);
}

uint64_t Collider::HashFloats(std::initializer_list<float> values) {
  uint64_t h = 1469598103934665603ull;
  for (float f : values) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Order matters, and since the multiplier is odd, equally long lists that differ in one
    // value's bits never share a key.
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

void Collider::OnEnable() { PhysicsWorld::Of(*this).AddCollider(*this); }

void Collider::OnDisable() {
  if (physicsWorld_) physicsWorld_->RemoveCollider(*this);
}

}  // namespace engine
