/*
 * Checks the engine's scalar, vector, bounds, rect and colour maths against hand-picked inputs and
 * expected results. Several tests loop over a table of cases and add the row's inputs to any
 * failure message. In the SmoothDamp tests the velocity goes in by reference and is rewritten by
 * the call, so a step depends on the one before it and the variable is reset between scenarios.
 * The scalar SmoothDamp is pinned to numbers first, and the vector form is then compared with it.
 * Computed floats are compared within a tolerance, while snapping onto a target is checked
 * exactly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis by itself, so large coordinates need a wider
// one. Passing 0 demands exact values.
void ExpectVec(Vector3 expected, Vector3 actual, float tol = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

}  // namespace

TEST(Mathf, WrapsAndMeasuresAngles) {
  struct Case {
    float a, b, repeat, pingPong, delta;
  };
  // a = t / current angle, b = length / target angle
  const std::vector<Case> cases = {
      {370, 360, 10, 350, -10},  // Repeat(370,360); PingPong(370,360); DeltaAngle(370,360)
      {-10, 360, 350, 10, 10},
      {5, 3, 2, 1, -2},
      {0, 180, 0, 0, 180},  // a half turn reads as +180, never -180
  };
  // Row two traced: -10 wraps into [0, 360) as 350, the ping-pong wave mirrors it to 10, and the
  // turn from -10 to 360 is 370, which shortens to 10. In row three, 5 on a wave of length 3 has
  // gone up to 3 and come back 2, giving 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_NEAR(c.repeat, Mathf::Repeat(c.a, c.b), 1e-4f);
    EXPECT_NEAR(c.pingPong, Mathf::PingPong(c.a, c.b), 1e-4f);
    EXPECT_NEAR(c.delta, Mathf::DeltaAngle(c.a, c.b), 1e-4f);
  }
  // The plain difference is -340; the short way crosses 0 and is +20.
  EXPECT_NEAR(20.0f, Mathf::DeltaAngle(350, 10), 1e-4f);
  EXPECT_NEAR(-20.0f, Mathf::DeltaAngle(10, 350), 1e-4f);
  // Towards 350 from 10 goes down through 0, not up through 180.
  EXPECT_NEAR(5.0f, Mathf::MoveTowardsAngle(10, 350, 5), 1e-4f);
  // Only 5 degrees remain and the step is 10, so the result must stop on the target and not run on
  // to 345.
  EXPECT_FLOAT_EQ(350.0f, Mathf::MoveTowardsAngle(355, 350, 10));
}

TEST(Mathf, RoundsHalvesToEven) {
  // Halves go to the even neighbour: 1.5 and 2.5 both give 2. For -0.5 the expected 0 also matches
  // a negative zero, since the two compare equal.
  const std::vector<std::pair<float, float>> cases = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},
                                                      {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(out, Mathf::Round(in)) << in;
    EXPECT_EQ(static_cast<int>(out), Mathf::RoundToInt(in)) << in;
  }
}

TEST(Mathf, ApproximatelyToleratesRoundingOnly) {
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  // Floats near one million lie 0.0625 apart, so adding 0.05 lands on the next float up. The
  // tolerance has to grow with the values: this gap passes, while 0.001 next to 1 is refused
  // below.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.05f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
}

// Expected values computed by hand from the smoothing formula.
TEST(SmoothDamp, MatchesCriticallyDampedStep) {
  struct Case {
    float current, target, velocity, smoothTime, maxSpeed, dt, result, newVelocity;
  };
  const float inf = Mathf::Infinity;
  const std::vector<Case> cases = {
      {0, 10, 0, 1, inf, 0.1f, 0.1726341f, 3.2757886f},
      {5, -3, 2, 0.5f, inf, 0.02f, 5.0133508f, -0.6647019f},      // moving away first, turning back
      {1000, 6000, 0, 0.3f, inf, 0.02f, 1039.7855f, 3890.3643f},  // engine-speed sized numbers
      {0, 100, 0, 1, 5, 0.1f, 0.0863170f, 1.6378943f},            // max speed clamps the change to 5
  };
  // The last row ends at exactly half of the first: the speed limit of 5 over a smooth time of 1
  // cuts the distance from 100 to 5, against 10 in the first row.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    float v = c.velocity;
    const float r = Mathf::SmoothDamp(c.current, c.target, v, c.smoothTime, c.maxSpeed, c.dt);
    // The tolerance is relative with a small absolute floor: about 0.01 for the result near 1040,
    // about 0.00001 for the one near 0.086.
    EXPECT_NEAR(c.result, r, std::abs(c.result) * 1e-5f + 1e-5f);
    EXPECT_NEAR(c.newVelocity, v, std::abs(c.newVelocity) * 1e-5f + 1e-5f);
  }
}

TEST(SmoothDamp, SnapsToTargetAndStopsWhenItWouldOvershoot) {
  float v = 50;
  // The last argument here is the time step. By the formula that yields the table above, a speed
  // of 50 would carry 9.9 to about 14 in this step, so the result is put on the target and the
  // velocity cleared. A velocity left over would push the next step past it.
  EXPECT_EQ(10.0f, Mathf::SmoothDamp(9.9f, 10, v, 1, 0.1f));
  EXPECT_EQ(0.0f, v);

  // The same from the negative side, where overshooting means falling below the target.
  v = -50;
  EXPECT_EQ(-10.0f, Mathf::SmoothDamp(-9.9f, -10, v, 1, 0.1f));
  EXPECT_EQ(0.0f, v);

  // At rest on the target it stays there without a drift.
  v = 0;
  EXPECT_EQ(3.0f, Mathf::SmoothDamp(3, 3, v, 0.2f, 0.02f));
  EXPECT_EQ(0.0f, v);
}

TEST(SmoothDamp, ConvergesWithoutOvershootAndRespectsMaxSpeed) {
  float x = 0, v = 0;
  float prev = x;
  // 500 steps of 0.02 make 10 seconds. At no more than about 20 per second the distance of 100
  // takes some 5 of them, and the rest is left for settling.
  for (int i = 0; i < 500; ++i) {
    x = Mathf::SmoothDamp(x, 100, v, 0.5f, 20, 0.02f);
    ASSERT_LE(x, 100.0f);
    // Equality is allowed because the steps shrink to nothing near the target.
    ASSERT_GE(x, prev);
    // The speed limit works on the change per smooth time; allow the spring's own ramp above it.
    ASSERT_LE((x - prev) / 0.02f, 20.0f * 1.05f);
    prev = x;
  }
  EXPECT_NEAR(100.0f, x, 0.5f);
}

TEST(SmoothDamp, ZeroSmoothTimeAndZeroStepStayFinite) {
  float v = 0;
  // A smooth time of zero used as a divisor would turn the result into infinity or NaN, and the
  // stored velocity would carry that into later steps.
  const float r = Mathf::SmoothDamp(0, 1, v, 0, 0.02f);
  EXPECT_TRUE(std::isfinite(r));
  EXPECT_TRUE(std::isfinite(v));
  v = 1;
  // With no time passing the value stays exactly where it is, even though the velocity is not
  // zero.
  EXPECT_EQ(2.0f, Mathf::SmoothDamp(2, 5, v, 0.3f, 0.0f));
}

TEST(SmoothDamp, AngleTakesTheShortWayRound) {
  float v = 0;
  float a = 350;
  for (int i = 0; i < 200; ++i) a = Mathf::SmoothDampAngle(a, 10, v, 0.1f, Mathf::Infinity, 0.02f);
  // The angle is not wrapped on the way and settles near 370, so it is compared with 10 as a turn,
  // not as a number.
  EXPECT_NEAR(0.0f, Mathf::DeltaAngle(a, 10), 1e-3f);
  EXPECT_GT(a, 350.0f);  // went up through 360, not down through 180

  v = 0;
  // The very first step must already head upwards; the loop above only shows where it ends.
  const float first = Mathf::SmoothDampAngle(350, 10, v, 0.1f, Mathf::Infinity, 0.02f);
  EXPECT_GT(first, 350.0f);
}

TEST(SmoothDamp, VectorFollowsScalarOnAnAxisAndSnapsOnOvershoot) {
  Vector3 vel;
  float sv = 0;
  // With movement along z only, the vector form must reduce to the scalar one, in both position
  // and velocity.
  const Vector3 r = Vector3::SmoothDamp({0, 0, 0}, {0, 0, 10}, vel, 1, Mathf::Infinity, 0.1f);
  const float s = Mathf::SmoothDamp(0, 10, sv, 1, Mathf::Infinity, 0.1f);
  ExpectVec({0, 0, s}, r, 1e-5f);
  EXPECT_NEAR(sv, vel.z, 1e-5f);

  // The change is clamped by length, not per axis.
  vel = {};
  // The offset (300, 0, 400) has length 500 and direction (0.6, 0, 0.8). Clamping each axis to 5
  // would give equal x and z and bend the path, so the expected value is the scalar result along
  // that direction.
  const Vector3 clamped = Vector3::SmoothDamp({0, 0, 0}, {300, 0, 400}, vel, 1, 5, 0.1f);
  float cv = 0;
  const float along = Mathf::SmoothDamp(0, 500, cv, 1, 5, 0.1f);
  ExpectVec(Vector3{0.6f, 0, 0.8f} * along, clamped, 1e-5f);

  vel = {0, 0, 50};
  const Vector3 snapped = Vector3::SmoothDamp({1, 2, 9.9f}, {1, 2, 10}, vel, 1, Mathf::Infinity, 0.1f);
  // Both checks use tolerance 0: the snap has to hit the target exactly and leave no velocity on
  // any axis.
  ExpectVec({1, 2, 10}, snapped, 0);
  ExpectVec({}, vel, 0);
}

TEST(Vector3, HelpersFollowGameAxes) {
  EXPECT_NEAR(90.0f, Vector3::Angle(Vector3::forward(), Vector3::right()), 1e-4f);
  // A zero vector has no direction; the angle is defined as 0 instead of NaN.
  EXPECT_EQ(0.0f, Vector3::Angle(Vector3::zero(), Vector3::right()));
  // The tolerance is wide because acos is steep near 1: a cosine one float step below 1 already
  // reads as about 0.02 degrees.
  EXPECT_NEAR(0.0f, Vector3::Angle({1, 1, 1}, Vector3{1, 1, 1} * 3.0f), 0.05f);  // acos stays clamped
  EXPECT_NEAR(180.0f, Vector3::Angle(Vector3::up(), Vector3::down()), 1e-4f);
  // Turning from forward to right is +90 about up, as a +90 yaw turns +z into +x.
  EXPECT_NEAR(90.0f, Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 1e-4f);
  EXPECT_NEAR(-90.0f, Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), 1e-4f);

  // The normal need not be unit length: the dot product 21 over the squared length 49, times 7,
  // gives 3. A zero normal, two lines down, projects to zero.
  ExpectVec({0, 0, 3}, Vector3::Project({2, 5, 3}, {0, 0, 7}));
  ExpectVec({2, 5, 0}, Vector3::ProjectOnPlane({2, 5, 3}, {0, 0, 7}));
  ExpectVec({}, Vector3::Project({2, 5, 3}, {}));
  ExpectVec({1, 1, 0}, Vector3::Reflect({1, -1, 0}, Vector3::up()));
  ExpectVec({0, 0, 2}, Vector3::MoveTowards({}, {0, 0, 10}, 2));
  ExpectVec({0, 0, 10}, Vector3::MoveTowards({}, {0, 0, 10}, 20));
  ExpectVec({3, 4, 0}, Vector3::ClampMagnitude({6, 8, 0}, 5));
  ExpectVec({1, 0, 0}, Vector3::ClampMagnitude({1, 0, 0}, 5));
  // Length and direction are blended separately: halfway between lengths 2 and 4 is 3, at 45
  // degrees.
  const Vector3 mid = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
  EXPECT_NEAR(3.0f, mid.magnitude(), 1e-4f);
  EXPECT_NEAR(45.0f, Vector3::Angle(mid, Vector3::right()), 1e-3f);
  // Opposite vectors leave the plane of the turn open, so only the length and the angle are
  // checked, not which side it passes.
  const Vector3 half = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);  // opposite: still a unit turn
  EXPECT_NEAR(1.0f, half.magnitude(), 1e-4f);
  EXPECT_NEAR(90.0f, Vector3::Angle(half, Vector3::right()), 1e-3f);
}

TEST(Vector3, MinAndMaxGiveWhatTheCLibraryGives) {
  // Bounds are grown by these; a NaN must lose and a tie keep the first, exactly as fmin/fmax do.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = Mathf::Infinity;
  // Through pointers, so the compiler cannot fold the library's answer into one of its own.
  float (*volatile libMin)(float, float) = ::fminf;
  float (*volatile libMax)(float, float) = ::fmaxf;
  const float cases[][2] = {{1, 2}, {2, 1}, {-3, -3}, {0.0f, -0.0f}, {-0.0f, 0.0f}, {nan, 1},
                            {1, nan}, {nan, nan}, {-inf, 5}, {inf, -inf}, {1e-40f, -1e-40f}};
  for (const auto& c : cases) {
    // Each pair is tried three ways: as given, swapped, and negated. The swap shows whether the
    // order of the arguments matters for NaN and for zeros of opposite sign.
    const Vector3 a{c[0], c[1], -c[0]}, b{c[1], c[0], -c[1]};
    const Vector3 mn = Vector3::Min(a, b), mx = Vector3::Max(a, b);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << c[0] << " vs " << c[1] << " axis " << k);
      const float lo = libMin(a[k], b[k]), hi = libMax(a[k], b[k]);
      EXPECT_EQ(std::isnan(lo), std::isnan(mn[k]));
      EXPECT_EQ(std::isnan(hi), std::isnan(mx[k]));
      // NaN results are compared only as being NaN, since their bit patterns may differ.
      if (!std::isnan(lo)) {
        // Comparing bits tells -0 from +0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(lo), std::bit_cast<uint32_t>(mn[k]));
      }
      if (!std::isnan(hi)) {
        EXPECT_EQ(std::bit_cast<uint32_t>(hi), std::bit_cast<uint32_t>(mx[k]));
      }
    }
  }
}

TEST(Vector2, AnglesAreCounterClockwisePositive) {
  EXPECT_NEAR(90.0f, Vector2::Angle({1, 0}, {0, 1}), 1e-4f);
  EXPECT_NEAR(90.0f, Vector2::SignedAngle({1, 0}, {0, 1}), 1e-4f);
  EXPECT_NEAR(-90.0f, Vector2::SignedAngle({1, 0}, {0, -1}), 1e-4f);
  EXPECT_EQ(0.0f, Vector2::Angle({}, {0, 1}));
  EXPECT_EQ(Vector2(3, 4), Vector2::ClampMagnitude({6, 8}, 5));
  EXPECT_EQ(Vector2(0, 1), Vector2::MoveTowards({0, 0}, {0, 5}, 1));
}

TEST(Bounds, EncapsulatesContainsAndMeasures) {
  // The constructor takes centre and full size, so this box runs from -1 to 1.
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));  // faces count as inside
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  b.Encapsulate(Vector3{3, 0, 0});
  ExpectVec({-1, -1, -1}, b.min());
  ExpectVec({3, 1, 1}, b.max());
  // This box spans 4.5 to 5.5 in y, so only the top of the bounds moves.
  b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
  ExpectVec({3, 5.5f, 1}, b.max());
  b.Expand(2);  // adds to the size, one on each side
  ExpectVec({-2, -2, -2}, b.min());

  Bounds c;
  c.SetMinMax({0, 0, 0}, {2, 4, 6});
  ExpectVec({1, 2, 3}, c.center);
  ExpectVec({1, 2, 3}, c.extents);
  ExpectVec({1, 1, 1}, c.ClosestPoint({1, 1, 1}));  // inside: the point itself
  ExpectVec({2, 1, 6}, c.ClosestPoint({5, 1, 9}));
  // The nearest point is (2, 1, 6), so the offset is (3, 0, 3) and the squared distance 18.
  EXPECT_NEAR(9.0f + 9.0f, c.SqrDistance({5, 1, 9}), 1e-4f);
  EXPECT_EQ(0.0f, c.SqrDistance({1, 1, 1}));
  EXPECT_TRUE(c.Intersects(Bounds({3, 2, 3}, {2, 2, 2})));  // touching faces
  EXPECT_FALSE(c.Intersects(Bounds({3.5f, 2, 3}, {2, 2, 2})));
}

TEST(Rect, ContainsIsHalfOpen) {
  // Position and size: x covers 10 up to 110 and y 20 up to 70, with the upper ends left out.
  // Rects laid side by side therefore never share a point.
  const Rect r(10, 20, 100, 50);
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({109.9f, 69.9f}));
  EXPECT_FALSE(r.Contains({110, 30}));
  EXPECT_FALSE(r.Contains({50, 70}));
  EXPECT_FALSE(r.Contains({9.9f, 30}));
  EXPECT_TRUE(r.Overlaps(Rect(100, 60, 20, 20)));
  EXPECT_FALSE(r.Overlaps(Rect(110, 20, 10, 10)));  // edges only touch
  // The last two arguments are the far corner, not a size.
  EXPECT_EQ(Rect(1, 2, 3, 4), Rect::MinMaxRect(1, 2, 4, 6));
}

TEST(Color, HsvRoundTripsAndWrapsHue) {
  struct Case {
    float h, s, v;
    Color rgb;
  };
  const std::vector<Case> cases = {
      {0, 1, 1, Color::red()},
      {1.0f / 3, 1, 1, Color::green()},
      {2.0f / 3, 1, 1, Color::blue()},
      {1.0f / 6, 1, 1, {1, 1, 0, 1}},
      {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1}},
      {0, 0, 0.25f, {0.25f, 0.25f, 0.25f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
    const Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(c.rgb.r, rgb.r, 1e-5f);
    EXPECT_NEAR(c.rgb.g, rgb.g, 1e-5f);
    EXPECT_NEAR(c.rgb.b, rgb.b, 1e-5f);
    EXPECT_EQ(1.0f, rgb.a);
    float h, s, v;
    // Converting back must return the row's own numbers. Grey has no hue of its own, so its row
    // uses 0, the value the conversion reports.
    Color::RGBToHSV(rgb, h, s, v);
    EXPECT_NEAR(c.h, h, 1e-5f);
    EXPECT_NEAR(c.s, s, 1e-5f);
    EXPECT_NEAR(c.v, v, 1e-5f);
  }
  // Hue 1 is the same red as hue 0 and would come back as 0, so it is kept out of the round-trip
  // table.
  EXPECT_EQ(Color::red(), Color::HSVToRGB(1, 1, 1));
}

TEST(Color, ParsesHtmlAndPacksBytes) {
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
  EXPECT_EQ(Color(1, 128 / 255.0f, 0, 1), c);
  ASSERT_TRUE(Color::TryParseHtml("#00ff0080", c));
  EXPECT_NEAR(128 / 255.0f, c.a, 1e-6f);
  // A failed parse must leave the output alone, so the last good colour is compared after each bad
  // string.
  const Color kept = c;
  for (const char* bad : {"FF8000", "#FF800", "#GG0000", "#FF80001", "", "#"}) {
    EXPECT_FALSE(Color::TryParseHtml(bad, c)) << bad;
    EXPECT_EQ(kept, c);
  }
  EXPECT_FALSE(Color::TryParseHtml(nullptr, c));

  EXPECT_EQ(0xFF8000FFu, Color(1, 128 / 255.0f, 0, 1).ToRGBA8());
  EXPECT_EQ(0xFF0000FFu, Color(2, -1, 0, 1.5f).ToRGBA8());  // clamped
  EXPECT_EQ(0x80000000u, Color(0.5f, 0, 0, 0).ToRGBA8());   // 127.5 rounds up
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color::Lerp(Color::black(), Color::white(), 0.5f));
  // The blend factor is clamped to 1, so 3 does not shoot past white.
  EXPECT_EQ(Color::white(), Color::Lerp(Color::black(), Color::white(), 3));
  EXPECT_FALSE(Color(0.5f, 0, 0, 1) == Color(0.51f, 0, 0, 1));
}
