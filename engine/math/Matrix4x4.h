#pragma once
// Column-major 4x4 matrix: m[column][row]; transforms column vectors (M * v).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // OpenGL clip space for a camera looking down -z; degenerate arguments (zero aspect, fov or depth range)
  // give the identity.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // View matrix of a camera at `eye` whose forward is +z of `rotation`; that forward maps to -z in view space.
  static Matrix4x4 View(Vector3 eye, Quaternion rotation);

  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  Matrix4x4 inverse() const;  // a singular matrix gives the zero matrix
  Matrix4x4 transpose() const;
  Vector3 MultiplyPoint(Vector3 p) const;     // with perspective divide (skipped when w is 0)
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine only
  Vector3 MultiplyVector(Vector3 v) const;    // direction, no translation
  Vector4 operator*(Vector4 v) const;
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
  const float* data() const { return &m[0][0]; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
