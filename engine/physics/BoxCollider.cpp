/*
 * Turns a centre and edge lengths into a Bullet box, a key for that shape, a volume and a nearest
 * point. CreateShape scales and halves the edges, then repairs unusable ones, so Bullet gets
 * positive, finite half extents even from bad data. The offset in center is not built into the
 * shape; it is reported separately through shapeCenter.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

CD_REGISTER(engine::BoxCollider)

namespace engine {
namespace {
constexpr float kMinExtent = 0.001f;  // half a millimetre each way keeps Bullet's margins sane
}

Vector3 BoxCollider::ClosestPoint(Vector3 position) const {
  Vector3 p = transform().InverseTransformPoint(position);
  return transform().TransformPoint(Bounds(center, size).ClosestPoint(p));
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
  const Vector3& size = this->size;
  // fabs keeps the extents positive on a mirrored object: size 2 at scale -3 gives a half extent
  // of 3.
  Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
               std::fabs(size.z * scale.z) * 0.5f};
  if (!half.isFinite() || half.x < kMinExtent || half.y < kMinExtent || half.z < kMinExtent) {
    Log::Warning("BoxCollider on {}: size ({}, {}, {}) is empty or not finite; using a box of at least 2 mm",
                 owner() ? owner()->name() : "?", size.x, size.y, size.z);
    // One NaN or infinite axis resets all three before Max has to compare it. A finite half of
    // (0.0005, 1, 1) only has its x raised, to 0.001.
    if (!half.isFinite()) half = Vector3::one() * kMinExtent;
    half = Vector3::Max(half, Vector3::one() * kMinExtent);
  }
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Keep the rounded margin inside small boxes.
  shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return shape;
}

// center is left out because CreateShape does not read it.
uint64_t BoxCollider::ShapeKey() const {
  const Vector3& size = this->size;
  return HashFloats({size.x, size.y, size.z});
}

float BoxCollider::Volume(Vector3 scale) const {
  const Vector3& size = this->size;
  return std::fabs(size.x * scale.x * size.y * scale.y * size.z * scale.z);
}

}  // namespace engine
