/*
 * Pins the conventions of the rotation and matrix types: which way positive angles turn, the order
 * of Euler angles, column-major storage and the clip space of the projections. Rotations are
 * compared by the angle between them, because a quaternion and its negation describe the same
 * turn. The matrix tests build on the quaternion ones, since they pass rotations into transforms
 * and views. Degenerate inputs such as zero vectors, singular matrices and empty view volumes are
 * included and must give defined, finite results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

void ExpectVec(Vector3 expected, Vector3 actual, float tol = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// Compares by angle and not by component, so q and -q pass as equal. The limit is in degrees.
void ExpectSameRotation(Quaternion expected, Quaternion actual, float degrees = 1e-2f) {
  EXPECT_LT(Quaternion::Angle(expected, actual), degrees)
      << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ") got ("
      << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

}  // namespace

TEST(Quaternion, PositiveYawTurnsForwardToRight) {
  ExpectVec(Vector3::right(), Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward());
  ExpectVec(Vector3::right(), Quaternion::Euler(0, 90, 0) * Vector3::forward());
  // +90 about x tips forward down; +90 about z turns right to up.
  ExpectVec(Vector3::down(), Quaternion::Euler(90, 0, 0) * Vector3::forward());
  ExpectVec(Vector3::up(), Quaternion::Euler(0, 0, 90) * Vector3::right());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Quaternion qx = Quaternion::AngleAxis(30, Vector3::right());
  const Quaternion qy = Quaternion::AngleAxis(45, Vector3::up());
  const Quaternion qz = Quaternion::AngleAxis(60, Vector3::forward());
  // In a product the rightmost factor acts first, so this turns about z, then x, then y.
  ExpectSameRotation(qy * qx * qz, Quaternion::Euler(30, 45, 60), 1e-3f);
  // Any other order gives a different rotation, so the test above pins the order.
  EXPECT_GT(Quaternion::Angle(qz * qx * qy, Quaternion::Euler(30, 45, 60)), 1.0f);

  const Vector3 v{0.3f, -0.5f, 0.8f};
  // Applies the three turns one at a time to a vector, which checks the order without relying on
  // quaternion multiplication.
  ExpectVec(qy * (qx * (qz * v)), Quaternion::Euler(30, 45, 60) * v);
}

TEST(Quaternion, EulerAnglesRoundTripInRange) {
  const std::vector<Vector3> cases = {{30, 45, 60},     {-30, -45, -60}, {0, 0, 0},         {89, 10, 20},
                                      {-89, 170, -170}, {10, 359, 1},    {45, 180, 90},     {0, -90, 0},
                                      {70, 720, 5},     {89.9f, 20, 30}, {-89.9f, 200, -45}};
  // The pitch stays short of 90 degrees either way, so the three angles are unique and can be
  // compared one by one. DeltaAngle ignores whole turns: -30 comes back as 330, and 720 as 0.
  for (const Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
      EXPECT_NEAR(0.0f, Mathf::DeltaAngle(e[i], back[i]), 5e-3f);  // float limits near the poles
    }
  }
}

TEST(Quaternion, EulerAnglesDescribeTheSameRotationAtGimbalLock) {
  // At a pitch of 90 or -90 (270 is the same), yaw and roll turn about the same axis, so many
  // triples describe one rotation. The test therefore compares the rotations and not the angles.
  for (const Vector3 e : std::vector<Vector3>{{90, 30, 40}, {-90, 10, 70}, {270, 0, 15}}) {
    const Quaternion q = Quaternion::Euler(e);
    const Vector3 back = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectSameRotation(q, Quaternion::Euler(back), 0.05f);
  }
  // A tiny negative angle must not come back as 360.
  const Vector3 small = Quaternion::Euler(0, -1e-6f, 0).eulerAngles();
  // Adding 360 to so small a negative number rounds to exactly 360 in float, which would fall
  // outside the range.
  EXPECT_LT(small.y, 360.0f);
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
  // Directions of different lengths, none parallel to up, with the last one almost straight down,
  // where the sideways axis is hardest to determine.
  const std::vector<Vector3> dirs = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.01f}};
  for (const Vector3 d : dirs) {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    const Quaternion q = Quaternion::LookRotation(d);
    ExpectVec(d.normalized(), q * Vector3::forward());
    // Right stays horizontal and up has no downward tilt: no roll.
    EXPECT_NEAR(0.0f, (q * Vector3::right()).y, 1e-4f);
    EXPECT_GE((q * Vector3::up()).y, -1e-4f);
  }
  ExpectSameRotation(Quaternion::Euler(0, 90, 0), Quaternion::LookRotation(Vector3::right()));
  // An explicit up vector sets the roll: looking forward with right as up turns the object's own
  // up to the right.
  ExpectVec(Vector3::right(), Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up());
  // Degenerate inputs stay valid rotations.
  ExpectSameRotation(Quaternion::identity(), Quaternion::LookRotation(Vector3::zero()));
  // Here the direction is parallel to the default up, so up cannot fix the roll; the forward axis
  // must still point the right way.
  ExpectVec(Vector3::up(), Quaternion::LookRotation(Vector3::up()) * Vector3::forward());
}

TEST(Quaternion, FromToRotationIncludingOppositeVectors) {
  // For opposite vectors the cross product is zero and gives no axis, so one has to be chosen. The
  // pair with (-2, 0, 0) also shows that length does not matter.
  const std::vector<std::pair<Vector3, Vector3>> cases = {{{1, 0, 0}, {0, 1, 0}},
                                                          {{0, 0, 1}, {0, 0, 1}},
                                                          {{0, 0, 1}, {0, 0, -1}},
                                                          {{1, 0, 0}, {-2, 0, 0}},
                                                          {{1, 2, 3}, {-3, 1, 0.5f}}};
  for (auto [from, to] : cases) {
    ExpectVec(to.normalized(), Quaternion::FromToRotation(from, to) * from.normalized());
  }
}

TEST(Quaternion, InterpolationTakesShortestPathAndClamps) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 350, 0);
  // 10 and 350 degrees are 20 apart by way of 0, so the midpoint is 0 and not 180.
  ExpectSameRotation(Quaternion::Euler(0, 0, 0), Quaternion::Slerp(a, b, 0.5f));
  ExpectSameRotation(Quaternion::Euler(0, 0, 0), Quaternion::Lerp(a, b, 0.5f));
  // Same rotation given with the opposite sign still interpolates the short way.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // A quarter of the 20 degree way from 10 towards 350 is 5.
  ExpectSameRotation(Quaternion::Euler(0, 5, 0), Quaternion::Slerp(a, negB, 0.25f));
  // Lerp and Slerp clamp the factor to 0..1, so 2 gives the end and -1 the start. SlerpUnclamped
  // below carries on past the end, from 60 to 120 degrees.
  ExpectSameRotation(b, Quaternion::Slerp(a, b, 2.0f));
  ExpectSameRotation(a, Quaternion::Lerp(a, b, -1.0f));
  ExpectSameRotation(Quaternion::Euler(0, 60, 0), Quaternion::Slerp({}, Quaternion::Euler(0, 120, 0), 0.5f));
  ExpectSameRotation(Quaternion::Euler(0, 120, 0), Quaternion::SlerpUnclamped({}, Quaternion::Euler(0, 60, 0), 2.0f));
}

TEST(Quaternion, AngleInverseAndRotateTowards) {
  EXPECT_NEAR(90.0f, Quaternion::Angle({}, Quaternion::Euler(0, 90, 0)), 1e-3f);
  EXPECT_NEAR(0.0f, Quaternion::Angle(Quaternion::Euler(0, 90, 0), Quaternion::Euler(0, 90.0001f, 0)), 1e-3f);
  // The cosine of half this angle is within about 4e-7 of 1, only a few float steps, so an angle
  // taken from the cosine alone would be coarse.
  EXPECT_NEAR(0.1f, Quaternion::Angle({}, Quaternion::Euler(0.1f, 0, 0)), 1e-3f);  // small angles stay precise
  EXPECT_NEAR(20.0f, Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 1e-3f);

  const Quaternion q = Quaternion::Euler(20, 30, 40);
  ExpectSameRotation({}, Quaternion::Inverse(q) * q, 1e-3f);
  // A zero quaternion has no inverse, and the result is expected to be the identity.
  ExpectSameRotation({}, Quaternion::Inverse(Quaternion{0, 0, 0, 0}));

  const Quaternion target = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Euler(0, 30, 0), Quaternion::RotateTowards({}, target, 30));
  // A step larger than the remaining 90 degrees stops at the target and does not overshoot.
  ExpectSameRotation(target, Quaternion::RotateTowards({}, target, 200));

  float angle;
  Vector3 axis;
  // The axis has length 2 on purpose: it is normalised on the way in and comes back as a unit
  // vector.
  Quaternion::AngleAxis(75, {0, 2, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(75.0f, angle, 1e-3f);
  ExpectVec(Vector3::up(), axis);
  // Equality accepts the negated quaternion too, as it is the same rotation.
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_FALSE(q == Quaternion::identity());
}

TEST(Matrix4x4, TrsTransformsPointsAndVectors) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Step by step: (0, 0, 1) scales to (0, 0, 2), the yaw turns it to (2, 0, 0), and the
  // translation gives (3, 2, 3).
  ExpectVec({3, 2, 3}, m.MultiplyPoint3x4({0, 0, 1}));  // scaled, turned to +x, moved
  ExpectVec({3, 2, 3}, m.MultiplyPoint({0, 0, 1}));
  ExpectVec({2, 0, 0}, m.MultiplyVector({0, 0, 1}));  // no translation
  ExpectVec({1, 2, 3}, m.GetPosition());
  // The rightmost matrix acts first, so this scales, then rotates, then translates, as TRS does.
  const Matrix4x4 composed =
      Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) * Matrix4x4::Scale({2, 2, 2});
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(m.m[c][r], composed.m[c][r], 1e-5f);
  // The array is indexed by column and then row, at() by row and then column. Both name the y
  // translation here.
  EXPECT_EQ(m.m[3][1], m.at(1, 3));  // column-major storage
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
  // Projections are included because their bottom row is not (0, 0, 0, 1), so a shortcut for plain
  // transforms would fail on them.
  const std::vector<Matrix4x4> cases = {
      Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 0.5f}),
      Matrix4x4::TRS({-500, 20, 1200}, Quaternion::Euler(0, 170, 0), {1, 1, 1}),
      Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000),
      Matrix4x4::Ortho(-2, 3, -1, 4, 0.1f, 50),
  };
  for (const Matrix4x4& m : cases) {
    const Matrix4x4 p = m * m.inverse();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(c == r ? 1.0f : 0.0f, p.m[c][r], 1e-4f) << c << "," << r;
  }
  // Flattening y makes the determinant 0, so there is no inverse; the result is the zero matrix,
  // without inf or NaN.
  const Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1}).inverse();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(0.0f, singular.m[c][r]);
}

TEST(Matrix4x4, CameraSeesPointsInFrontInsideClipSpace) {
  // Camera 5 m behind the origin, looking along +z.
  const Matrix4x4 view = Matrix4x4::View({0, 1, -5}, Quaternion::identity());
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100);
  // The origin lies 5 in front of the camera and 1 below it, hence (0, -1, -5).
  ExpectVec({0, -1, -5}, view.MultiplyPoint({0, 0, 0}));  // forward maps to -z in view space

  const Vector4 inFront = proj * (view * Vector4(0.5f, 1.2f, 0, 1));
  // The sign of w tells front from behind, so it has to be checked before dividing: a point behind
  // the camera could otherwise land inside the range as well.
  ASSERT_GT(inFront.w, 0.0f);
  for (float ndc : {inFront.x / inFront.w, inFront.y / inFront.w, inFront.z / inFront.w}) {
    EXPECT_GT(ndc, -1.0f);
    EXPECT_LT(ndc, 1.0f);
  }
  EXPECT_LT((proj * (view * Vector4(0, 1, -10, 1))).w, 0.0f);  // behind the camera
  // The near plane maps to depth -1 and the far plane to 1.
  EXPECT_NEAR(-1.0f, proj.MultiplyPoint({0, 0, -0.3f}).z, 1e-4f);
  EXPECT_NEAR(1.0f, proj.MultiplyPoint({0, 0, -100}).z, 1e-3f);

  // A camera turned to face +x sees a point on +x straight ahead.
  const Matrix4x4 turned = Matrix4x4::View({0, 0, 0}, Quaternion::Euler(0, 90, 0));
  ExpectVec({0, 0, -7}, turned.MultiplyPoint({7, 0, 0}));

  const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  // Pixel bounds map corner to corner: (0, 0) goes to (-1, -1) and (800, 600) to (1, 1).
  ExpectVec({-1, -1, 0}, ortho.MultiplyPoint({0, 0, 0}));
  ExpectVec({1, 1, 0}, ortho.MultiplyPoint({800, 600, 0}));
}

TEST(Matrix4x4, DegenerateProjectionsStayFinite) {
  // Each of these makes a divisor zero: no aspect, near equal to far, no field of view, and left
  // equal to right.
  for (const Matrix4x4& m : {Matrix4x4::Perspective(60, 0, 0.3f, 100), Matrix4x4::Perspective(60, 1, 1, 1),
                             Matrix4x4::Perspective(0, 1, 0.3f, 100), Matrix4x4::Ortho(1, 1, 0, 1, 0, 1)}) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m.m[c][r]));
  }
  // A point on the eye plane has w = 0; the divide is skipped rather than producing inf.
  EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 0.3f, 100).MultiplyPoint({1, 1, 0}).isFinite());
}
