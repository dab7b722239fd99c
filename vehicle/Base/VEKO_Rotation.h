#pragma once
// Rotations the wheel visuals build every frame, without the general routes' extra work.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace veko {

// Quaternion::Euler(xDeg, yDeg, 0) with the zero roll and the unit axes folded out: the same products in the
// same order, so the same values, for a wheel's spin and steer.
inline engine::Quaternion EulerXY(float xDeg, float yDeg) {
  const float hx = xDeg * engine::Mathf::Deg2Rad * 0.5f;
  const float hy = yDeg * engine::Mathf::Deg2Rad * 0.5f;
  const float sx = std::sin(hx), cx = std::cos(hx);
  const float sy = std::sin(hy), cy = std::cos(hy);
  return {cy * sx, sy * cx, -(sy * sx), cy * cx};
}

// True when the transform and all its parents have a scale of exactly one: then its world pose is a pure
// rotation and translation, and a child's local pose follows from its world pose without a matrix inverse.
inline bool UnitScaleChain(const engine::Transform& t) {
  const engine::Vector3 s = t.lossyScale();
  return s.x == 1 && s.y == 1 && s.z == 1;
}

// The world rotation of `t`, read from the nearest transform up the chain that turns on its own. A parent's
// rotation times an exact identity is the parent's rotation, component for component, so a part that sits
// unturned on the car reads the same value as its own pose would give, without bringing that pose up to date.
inline engine::Quaternion WorldRotation(const engine::Transform& t) {
  const engine::Transform* at = &t;
  for (;;) {
    const engine::Quaternion q = at->localRotation();
    const engine::Transform* up = at->parent();
    if (!up || q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) return at->rotation();
    at = up;
  }
}

}  // namespace veko
