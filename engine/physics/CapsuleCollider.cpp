/*
 * Models a capsule as a segment along one local axis with a radius around it. Measure turns the
 * fields and a scale into a world radius and full height, and the nearest point, the Bullet shape
 * and the volume all start from its result. It keeps the height at two radii or more, so the
 * straight part between the caps never gets a negative length.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

CD_REGISTER(engine::CapsuleCollider)

namespace engine {
namespace {

// A direction outside 0 to 2 counts as y, so the result can index a vector safely.
int Axis(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }

// Radius and full height in world units for the given scale.
void Measure(const CapsuleCollider& c, Vector3 scale, float& r, float& h) {
  int a = Axis(c.direction);
  float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  // The larger cross scale wins, as a capsule stays round. Along y with scale (2, 3, -4), radius
  // 0.5 and height 2 give r = 2 and h = 6.
  float side = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  r = std::fabs(c.radius) * side;
  h = std::max(std::fabs(c.height) * s[a], 2 * r);
}

}  // namespace

Bounds CapsuleCollider::localBounds() const {
  int a = Axis(direction);
  Vector3 size = Vector3::one() * (2 * std::fabs(radius));
  size[a] = std::max(std::fabs(height), 2 * std::fabs(radius));
  return Bounds(center, size);
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 position) const {
  float r, h;
  Measure(*this, transform().lossyScale(), r, h);
  Vector3 axis = Vector3::zero();
  axis[Axis(direction)] = 1;
  Vector3 c = transform().TransformPoint(center);
  Vector3 dir = transform().TransformDirection(axis);
  // Half the distance between the cap centres; radius 0.5 and height 2 at scale 1 give 0.5.
  // Clamping t to it picks the segment point nearest to the position.
  float halfSeg = 0.5f * h - r;
  float t = std::clamp(Vector3::Dot(position - c, dir), -halfSeg, halfSeg);
  Vector3 onAxis = c + dir * t;
  Vector3 d = position - onAxis;
  float len = d.magnitude();
  // Inside, the position is its own answer; past this test len is above zero, so the division is
  // defined.
  if (len <= r) return position;
  return onAxis + d * (r / len);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
  float r, h;
  Measure(*this, scale, r, h);
  if (!std::isfinite(r) || !std::isfinite(h) || r < 0.001f) {
    Log::Warning("CapsuleCollider on {}: radius {} / height {} are not usable; using 1 mm",
                 owner() ? owner()->name() : "?", radius, height);
    r = 0.001f;
    // Uses the replaced r, so it must follow that assignment; a finite height is kept if it is
    // long enough.
    h = std::isfinite(h) ? std::max(h, 2 * r) : 2 * r;
  }
  // Bullet's capsule height excludes the caps.
  float cyl = h - 2 * r;
  switch (Axis(direction)) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cyl);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cyl);
    default: return std::make_unique<btCapsuleShape>(r, cyl);
  }
}

uint64_t CapsuleCollider::ShapeKey() const { return HashFloats({radius, height, static_cast<float>(direction)}); }

float CapsuleCollider::Volume(Vector3 scale) const {
  float r, h;
  Measure(*this, scale, r, h);
  // Cylinder plus one full sphere: r = 0.5 and h = 2 give 0.785 + 0.524 = 1.309.
  return 3.14159265f * r * r * (h - 2 * r) + 4.18879f * r * r * r;
}

}  // namespace engine
