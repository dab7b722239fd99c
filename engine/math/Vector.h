/*
 * Defines small value types for vectors of floats and ints, whose components start at zero.
 * Arithmetic works component by component in inline free functions that return new values, and the
 * compound assignments are built on these, so a change to one reaches both. The longer geometric
 * operations are only declared here. Float equality is a closeness test, while the int types
 * compare exactly.
 */
#pragma once
// Plain float vectors in the game's coordinates: x right, y up, z forward.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  // An index other than 0 gives y; there is no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A length of 1e-5 or less, or a NaN length, gives the zero vector, so callers cannot count on a
  // unit result when the input may be tiny.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  // t is held to 0..1, so the result stays on the segment between a and b.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static float Angle(Vector2 from, Vector2 to);
  static float SignedAngle(Vector2 from, Vector2 to);
};

inline constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
inline constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
// Equality is approximate, as game code compares positions it computed.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }

struct Vector3 {
  // The order of x, y and z matters: NavMeshAgent::ResetPath passes the address of x where Detour
  // reads three floats in a row.
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
  // Explicit, so a 2D value does not turn into a 3D one unnoticed. y stays the height; it is not
  // laid onto the ground plane.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  // Drops z, so a position on the ground loses its forward part.
  explicit operator Vector2() const { return {x, y}; }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  void Normalize() { *this = normalized(); }
  // One infinite or NaN component is enough to make this false; NavMeshAgent refuses such a
  // destination before storing it.
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments matters: right with up gives forward, (1,0,0) x (0,1,0) = (0,0,1),
  // and swapping them flips the sign. Parallel inputs give zero, a case Slerp has to handle before
  // it can use the result as an axis.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // A t outside 0..1 extrapolates: from 0 to 10 with t = 1.5 gives 15.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // fmin/fmax as the C library gives them here (a NaN loses, a tie gives `b`, so -0 and +0 come out as
  // before), inline: these run on every bounds update and the library call costs more than the compare.
  static float MinOf(float a, float b) { return a < b ? a : (b != b ? a : b); }
  // With a NaN in a, both tests are false and b is returned; with a NaN in b, b != b is true and a
  // is returned. This relies on strict NaN comparison, which fast-math compiler options would
  // break.
  static float MaxOf(float a, float b) { return a > b ? a : (b != b ? a : b); }
  // Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
  // 0).
  static Vector3 Min(Vector3 a, Vector3 b) { return {MinOf(a.x, b.x), MinOf(a.y, b.y), MinOf(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {MaxOf(a.x, b.x), MaxOf(a.y, b.y), MaxOf(a.z, b.z)}; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  // Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees from `from` to `to`, signed by the turn's sense about `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Turns the direction while the length changes linearly: halfway from (2, 0, 0) to (0, 4, 0) is
  // 45 degrees at length 3, about (2.12, 2.12, 0). If either input is shorter than 1e-6, it falls
  // back to a straight blend.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // velocity is both input and output: keep one for each smoothed value and pass it back unchanged
  // on the next call, or the motion loses its momentum. An infinite maxSpeed lifts the speed
  // limit.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
};

inline constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
// The divisor is not checked, and zero gives infinities or NaN, so Slerp tests the lengths before
// it divides by them.
inline constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
// A squared distance below 1e-10 means closer than 1e-5. Closeness does not chain: a == b and b ==
// c can hold while a and c differ, so it does not suit hashing. A vector with a NaN component is
// unequal even to itself.
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  // Drops w without dividing by it.
  Vector3 xyz() const { return {x, y, z}; }
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};
inline constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// The four differences count together, w as much as the others, against the same 1e-5 distance.
inline bool operator==(Vector4 a, Vector4 b) {
  Vector4 d = a - b;
  return Vector4::Dot(d, d) < 1e-10f;
}

// Whole numbers compare exactly, so equality here does chain, unlike in the float vectors.
struct Vector2Int {
  int x = 0, y = 0;
  friend bool operator==(Vector2Int, Vector2Int) = default;
};
struct Vector3Int {
  int x = 0, y = 0, z = 0;
  friend bool operator==(Vector3Int, Vector3Int) = default;
};

}  // namespace engine
