#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Builds a quaternion from an orthonormal basis given as the rotated x, y and z axes (matrix columns).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Shepperd's method: pick the largest diagonal term so the square root stays well away from zero.
  const float m00 = r.x, m11 = u.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return Quaternion::Normalize(q);
}

Vector3 AnyPerpendicular(Vector3 v) {
  Vector3 p = Vector3::Cross(Vector3::right(), v);
  if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(Vector3::up(), v);
  return p.normalized();
}

float WrapDegrees(double deg) {
  double d = std::fmod(deg, 360.0);
  if (d < 0.0) d += 360.0;
  const float f = static_cast<float>(d);
  return f >= 360.0f ? 0.0f : f;  // a tiny negative angle rounds up to exactly 360 in float
}

}  // namespace

bool operator==(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a.normalized(), b.normalized())) > 1.0f - 1e-6f;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const float len = axis.magnitude();
  if (len < 1e-9f) return identity();
  const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  // Entries of R = Ry * Rx * Rz that isolate each angle.
  const double r02 = 2.0 * (x * z + w * y);
  const double r22 = 1.0 - 2.0 * (x * x + y * y);
  const double r10 = 2.0 * (x * y + w * z);
  const double r11 = 1.0 - 2.0 * (x * x + z * z);
  const double r12 = 2.0 * (y * z - w * x);
  const double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
  double pitch = std::atan2(-r12, cosPitch);
  double yaw, roll;
  // Float rounding in q leaves entries off by ~1e-7, so cos(pitch) below ~3e-4 is noise: yaw and roll read
  // from it would be arbitrary and no longer add up to the rotation.
  if (cosPitch > 3e-4) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // Gimbal lock: yaw and roll share an axis, so all of it goes to yaw.
    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r20 = 2.0 * (x * z - w * y);
    pitch = r12 < 0.0 ? 1.5707963267948966 : -1.5707963267948966;
    yaw = std::atan2(-r20, r00);
    roll = 0.0;
  }
  constexpr double toDeg = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(pitch * toDeg), WrapDegrees(yaw * toDeg), WrapDegrees(roll * toDeg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Up parallel to forward leaves the roll undefined; take the shortest turn from +z instead.
    return FromToRotation(Vector3::forward(), f);
  }
  r = r.normalized();
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    const Vector3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {  // shortest path
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  if (d > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // atan2 of the relative rotation keeps small angles precise, where acos of a dot near 1 does not.
  const Quaternion r = Inverse(a.normalized()) * b.normalized();
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion q = normalized();
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  if (s < 1e-7f) {
    angleDeg = 0.0f;
    axis = Vector3::right();
    return;
  }
  angleDeg = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
  axis = Vector3{q.x / s, q.y / s, q.z / s};
}

}  // namespace engine
