/*
 * Implements the geometric vector operations: angles, limited steps, projection, reflection and
 * smoothed motion. Both vector types share one angle helper, and Slerp turns directions with the
 * axis rotation at the top. Nothing is kept between calls; the running velocity of SmoothDamp
 * lives with the caller.
 */
#include "engine/math/Vector.h"

namespace engine {

namespace {

// Angle between two vectors in degrees; acos is clamped because rounding can push the cosine past 1.
template <typename V>
float AngleBetween(V from, V to) {
  const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  // A vector of almost no length has no direction, so the angle is 0 and the division is skipped.
  if (denom < 1e-15f) return 0.0f;
  const float c = Mathf::Clamp(V::Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

// Rodrigues' rotation of v about a unit axis.
Vector3 RotateAbout(Vector3 v, Vector3 axis, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

}  // namespace

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  const Vector2 to = target - current;
  const float dist = to.magnitude();
  // The remaining distance caps the step. From (0, 0) towards (3, 4) with maxDelta 2, dist is 5
  // and the result is (1.2, 1.6).
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + to * (maxDelta / dist);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

float Vector2::Angle(Vector2 from, Vector2 to) { return AngleBetween(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return AngleBetween(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 to = target - current;
  const float dist = to.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + to * (maxDelta / dist);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return zero();
  // Dividing by the squared length lets onNormal have any length: (2, 3, 0) onto (0, 2, 0) gives 6
  // / 4 = 1.5, so (0, 3, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// normal must have unit length, as it is not normalized here.
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

float Vector3::Angle(Vector3 from, Vector3 to) { return AngleBetween(from, to); }

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return AngleBetween(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float ma = a.magnitude();
  const float mb = b.magnitude();
  if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 na = a / ma;
  const Vector3 nb = b / mb;
  const float length = ma + (mb - ma) * t;
  const float c = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  // Within about 0.8 degrees the cross product is too small to give a dependable axis, so the
  // directions are blended and renormalized.
  if (c > 0.9999f) return LerpUnclamped(na, nb, t).normalized() * length;
  Vector3 axis = Cross(na, nb);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis gives a valid half turn.
    axis = Cross(na, std::fabs(na.x) < 0.9f ? right() : up());
  }
  return RotateAbout(na, axis.normalized(), std::acos(c) * t) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // e approximates exp(-x): with smoothTime 0.5 and deltaTime 0.25, x is 1 and e is 1 / 2.715 =
  // 0.368.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vector3 originalTarget = target;
  // Shortening the gap limits the speed. target then moves to match it, so the real one is kept in
  // originalTarget for the overshoot test.
  const float maxChange = maxSpeed * smoothTime;
  Vector3 change = current - target;
  const float sqr = change.sqrMagnitude();
  if (sqr > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqr));
  target = current - change;

  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  Vector3 result = target + (change + temp) * e;

  // A positive dot means the result has passed the real target, so it stops there with no velocity
  // left over.
  if (Dot(originalTarget - current, result - originalTarget) > 0.0f) {
    result = originalTarget;
    velocity = zero();
  }
  return result;
}

}  // namespace engine
