/*
 * Offers stateless inline helpers for clamping, interpolation, wrapping and rounding, plus
 * smoothing functions that update a caller's velocity by reference. The angle helpers build on
 * each other: Repeat wraps a value, DeltaAngle makes the wrapped difference signed, and
 * MoveTowardsAngle steps along it.
 */
#pragma once
// Scalar helpers with the rounding and angle conventions the game code expects.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float MoveTowards(float current, float target, float maxDelta) {
  // Snapping within maxDelta prevents an overshoot. A negative maxDelta never snaps and moves away
  // from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // floor carries negative input upwards, where truncation would not: Repeat(-30, 360) is -30 +
  // 360 = 330.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
  // A full cycle runs there and back, hence the doubled length: PingPong(5, 3) gives 3 - |5 - 3| =
  // 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aiming at current + delta rather than target lets the step cross the seam: 350 towards 10 by 5
  // gives 355. The result is not wrapped.
  return MoveTowards(current, current + delta, maxDelta);
}
inline bool Approximately(float a, float b) {
  // The relative tolerance vanishes near zero, so the Epsilon term keeps a floor under it.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Rounds halves to the even neighbour (banker's rounding), as the game's number display does.
inline float Round(float v) { return std::nearbyint(v); }
// The rounded value must fit an int, otherwise the cast is undefined.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline bool IsFinite(float v) { return std::isfinite(v); }

// Spring-damper smoothing towards target; `velocity` is kept by the caller between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine::Mathf
