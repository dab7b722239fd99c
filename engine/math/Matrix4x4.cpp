/*
 * Builds, combines, inverts and applies 4x4 transforms stored by column. Each builder starts from
 * a default matrix, which is the identity, and overwrites only the entries it needs. Products
 * apply the right-hand factor first, and View relies on that order. The translation sits in column
 * 3, so the Multiply functions differ mainly in whether they use that column and the bottom row.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      // Entry (row, c) is row `row` of a times column c of b. With column vectors, a * b therefore
      // applies b first and a second.
      for (int k = 0; k < 4; ++k) s += a.m[k][row] * b.m[c][k];
      r.m[c][row] = s;
    }
  }
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

// Going through TRS means a drifted quaternion is renormalised here too.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Rotations are kept unit where they are set; renormalise (a square root and a division) only when one drifted.
  const float n2 =
      rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
  // n2 is the squared length, so the tolerance applies to that and not to the length. Without the
  // correction, a drifted quaternion would add scale and shear to the matrix.
  const Quaternion q = std::fabs(n2 - 1) < 1e-5f ? rotation : rotation.normalized();
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  // Columns 0 to 2 are the rotated x, y and z axes, each multiplied by its own scale factor. A
  // point is therefore scaled first, then rotated, then moved by column 3.
  r.m[0][0] = (1 - 2 * (y * y + z * z)) * scale.x;
  r.m[0][1] = 2 * (x * y + w * z) * scale.x;
  r.m[0][2] = 2 * (x * z - w * y) * scale.x;
  r.m[1][0] = 2 * (x * y - w * z) * scale.y;
  r.m[1][1] = (1 - 2 * (x * x + z * z)) * scale.y;
  r.m[1][2] = 2 * (y * z + w * x) * scale.y;
  r.m[2][0] = 2 * (x * z + w * y) * scale.z;
  r.m[2][1] = 2 * (y * z - w * x) * scale.z;
  r.m[2][2] = (1 - 2 * (x * x + y * y)) * scale.z;
  r.m[3][0] = position.x;
  r.m[3][1] = position.y;
  r.m[3][2] = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  const float tanHalf = std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // These cases would divide by zero or spread NaN through the matrix. The isfinite test also
  // catches a NaN field of view.
  if (aspect == 0.0f || zNear == zFar || tanHalf == 0.0f || !std::isfinite(tanHalf)) return identity();
  const float f = 1.0f / tanHalf;
  Matrix4x4 r;
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  // Together with the -1 below, which copies -z into w, these terms map the near plane to -1 and
  // the far plane to 1 after the divide. With zNear 1 and zFar 3 they are -2 and -3: z = -1 gives
  // -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  r.m[2][2] = (zFar + zNear) / (zNear - zFar);
  r.m[2][3] = -1.0f;
  r.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
  // The default matrix has 1 here, which would add a constant to w and spoil the divide by depth.
  r.m[3][3] = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  if (left == right || bottom == top || zNear == zFar) return identity();
  Matrix4x4 r;
  r.m[0][0] = 2.0f / (right - left);
  r.m[1][1] = 2.0f / (top - bottom);
  r.m[2][2] = -2.0f / (zFar - zNear);
  // The offset moves the centre of the box to zero. With left 0 and right 10 the scale is 0.2 and
  // the offset -1, so x = 0 lands on -1 and x = 10 on 1.
  r.m[3][0] = -(right + left) / (right - left);
  r.m[3][1] = -(top + bottom) / (top - bottom);
  r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::View(Vector3 eye, Quaternion rotation) {
  // The camera looks along +z in the world but clip space expects -z, hence the z flip after the inverse.
  const Quaternion inv = Quaternion::Inverse(rotation.normalized());
  // The move must come first so that the rotation turns the world about the eye. An unrotated
  // camera at z = -5 sees the origin at z = 5, which the flip turns into -5.
  const Matrix4x4 worldToCamera = Rotate(inv) * Translate(-eye);
  return Scale({1.0f, 1.0f, -1.0f}) * worldToCamera;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion in double: float loses too much on matrices with large translations.
  double a[16];
  // Flattens column by column, so a[4 * c + row] holds m[c][row]. The result is written back in
  // the same layout.
  for (int i = 0; i < 16; ++i) a[i] = static_cast<double>((&m[0][0])[i]);
  double inv[16];
  // inv receives the adjugate, that is, the signed 3x3 cofactors already transposed. Only the
  // division by the determinant is left for later.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];

  // Expands along one line of the matrix, reusing cofactors computed above instead of evaluating
  // new ones.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // Only an exact zero or a non-finite determinant counts as singular. A nearly singular matrix is
  // still inverted and can give very large entries.
  if (det == 0.0 || !std::isfinite(det)) {
    // r was constructed as the identity, so it has to be cleared explicitly.
    for (auto& col : r.m)
      for (float& v : col) v = 0.0f;
    return r;
  }
  // Dividing in double and narrowing last keeps the extra precision up to the final step.
  for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = static_cast<float>(inv[i] / det);
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  Vector4 r;
  for (int row = 0; row < 4; ++row) r[row] = m[0][row] * v.x + m[1][row] * v.y + m[2][row] * v.z + m[3][row] * v.w;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  // A point on the projection's eye plane has no finite image; hand back the undivided value instead of inf.
  if (r.w == 0.0f) return r.xyz();
  // An affine matrix leaves w at 1, so the division matters only for projections.
  return r.xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // Ignores the bottom row and saves the divide, so a projection matrix would give its undivided
  // result here.
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // Leaving out column 3 treats v as having w = 0. Rotation and scale still apply, so the length
  // can change.
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

}  // namespace engine
