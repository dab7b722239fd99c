#pragma once
// Rotations and pose reads the vehicle parts make every step, without the general routes' extra work.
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

// Quaternion::AngleAxis about a unit axis given as its components: the axis's length is exactly one, so the
// division by it changes nothing and is left out; the rest are the same operations on the same values.
inline engine::Quaternion AngleAxisUnit(float angleDeg, float x, float y, float z) {
  const float half = angleDeg * engine::Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {x * s, y * s, z * s, std::cos(half)};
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

// The local y of world point `p` in `t`'s frame, as t.InverseTransformPoint(p).y gives it: only the inverse's
// second row is built (the same products and sums as the full affine inverse), so the read is exact and the
// transform's inverse matrix is not made for one component.
inline float InverseTransformPointY(const engine::Transform& t, engine::Vector3 p) {
  const engine::Matrix4x4& a = t.localToWorldMatrix();
  const float a00 = a.at(0, 0), a01 = a.at(0, 1), a02 = a.at(0, 2);
  const float a10 = a.at(1, 0), a11 = a.at(1, 1), a12 = a.at(1, 2);
  const float a20 = a.at(2, 0), a21 = a.at(2, 1), a22 = a.at(2, 2);
  const float c00 = a11 * a22 - a12 * a21, c10 = a12 * a20 - a10 * a22, c20 = a10 * a21 - a11 * a20;
  const float det = a00 * c00 + a01 * c10 + a02 * c20;
  if (det == 0 || !std::isfinite(det)) return t.InverseTransformPoint(p).y;
  const float k = 1 / det;
  const float r0 = (a12 * a20 - a22 * a10) * k, r1 = (a22 * a00 - a02 * a20) * k, r2 = (a02 * a10 - a12 * a00) * k;
  const float ty = -(r0 * a.at(0, 3) + r1 * a.at(1, 3) + r2 * a.at(2, 3));
  return r0 * p.x + r1 * p.y + r2 * p.z + ty;
}

// The z of Quaternion::Inverse(q) * v, as that product gives it: the same quotients, products and sums in the
// same order (a degenerate q as the identity the inverse gives for it), without the x and y the caller drops.
inline float InverseRotateZ(engine::Quaternion q, engine::Vector3 v) {
  const float n = engine::Quaternion::Dot(q, q);
  float x = 0, y = 0, z = 0, w = 1;
  if (!(n < 1e-20f)) {
    x = -q.x / n;
    y = -q.y / n;
    z = -q.z / n;
    w = q.w / n;
  }
  const float tx = (y * v.z - z * v.y) * 2.0f, ty = (z * v.x - x * v.z) * 2.0f, tz = (x * v.y - y * v.x) * 2.0f;
  return v.z + tz * w + (x * ty - y * tx);
}

}  // namespace veko
