/*
 * Builds a Bullet sphere and answers closest-point and volume queries, sizing each by the largest
 * absolute axis of the scale so that the result stays a sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

CD_REGISTER(engine::SphereCollider)

namespace engine {
namespace {
float MaxAbs(Vector3 s) { return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))); }
}  // namespace

Vector3 SphereCollider::ClosestPoint(Vector3 position) const {
  Vector3 c = transform().TransformPoint(center);
  float r = std::fabs(radius) * MaxAbs(transform().lossyScale());
  Vector3 d = position - c;
  float len = d.magnitude();
  // Points inside are their own answer. This also catches a point exactly on the centre, so len is
  // above 0 in the division below.
  if (len <= r) return position;
  return c + d * (r / len);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
  float r = radius * MaxAbs(scale);
  if (!std::isfinite(r) || r < 0.001f) {
    Log::Warning("SphereCollider on {}: radius {} is not usable; using 1 mm", owner() ? owner()->name() : "?", radius);
    r = 0.001f;
  }
  return std::make_unique<btSphereShape>(r);
}

uint64_t SphereCollider::ShapeKey() const { return HashFloats({radius}); }

float SphereCollider::Volume(Vector3 scale) const {
  float r = std::fabs(radius) * MaxAbs(scale);
  // The constant is 4/3 pi: a radius of 0.5 at scale 1 gives about 0.524 cubic metres.
  return 4.18879f * r * r * r;
}

}  // namespace engine
