/*
 * Checks keyframe curves and the seeded random generator against values worked out by hand or
 * pinned. The curve tests cover evaluation inside, between and outside the keys, then editing,
 * where the keys must stay sorted by time with no two at the same time. The random tests cover
 * repeatability for a seed first, and then the bounds and spread of the values drawn from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Random.h"

using namespace engine;

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(0.0f, AnimationCurve().Evaluate(3));
  // A key is written as time, value, in tangent, out tangent. With a single key there is no
  // segment, so the tangents of 5 have no effect.
  const AnimationCurve one({{2, 7, 5, 5}});
  for (float t : {-10.0f, 2.0f, 100.0f}) EXPECT_EQ(7.0f, one.Evaluate(t));
}

TEST(AnimationCurve, HoldsEndValuesOutsideTheKeys) {
  const AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 30);
  EXPECT_EQ(10.0f, c.Evaluate(-5));
  EXPECT_EQ(10.0f, c.Evaluate(1));
  EXPECT_EQ(30.0f, c.Evaluate(3));
  EXPECT_EQ(30.0f, c.Evaluate(1e9f));
  // A NaN time compares false with everything, so it needs a defined result; here that is the
  // first key's value.
  EXPECT_EQ(10.0f, c.Evaluate(std::nanf("")));
}

TEST(AnimationCurve, EvaluatesCubicHermiteSegments) {
  struct Case {
    std::vector<Keyframe> keys;
    float time, value;
  };
  // In the fifth row, time 0.5 is a quarter of the 2 s segment. The out tangent adds 0.140625 * 2
  // * 1 = 0.28125 and the in tangent adds -0.046875 * 2 * -1 = 0.09375, together 0.375.
  const std::vector<Case> cases = {
      {AnimationCurve::Linear(0, 0, 2, 10).keys(), 0.5f, 2.5f},
      {AnimationCurve::Linear(0, 0, 2, 10).keys(), 1.5f, 7.5f},
      {{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},  // flat tangents: smoothstep 3s^2 - 2s^3
      {{{0, 0, 0, 1}, {2, 0, -1, 0}}, 1.0f, 0.5f},      // tangents are slopes, scaled by the 2 s segment
      {{{0, 0, 0, 1}, {2, 0, -1, 0}}, 0.5f, 0.375f},
      {{{0, 5, 0, 0}, {1, 6, 0, 0}, {3, 2, 0, 0}}, 2.0f, 4.0f},  // middle of the second segment
      {{{3, 2, 0, 0}, {0, 5, 0, 0}, {1, 6, 0, 0}}, 2.0f, 4.0f},  // keys given out of order are sorted
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.value, AnimationCurve(c.keys).Evaluate(c.time), 1e-5f) << c.time;
  }
  EXPECT_NEAR(0.5f, AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.5f), 1e-6f);
  EXPECT_NEAR(0.028f, AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.1f), 1e-6f);
  for (float t : {-1.0f, 0.0f, 0.5f, 9.0f}) EXPECT_EQ(4.0f, AnimationCurve::Constant(0, 1, 4).Evaluate(t));
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
  const float inf = Mathf::Infinity;
  // An infinite tangent on either side of a segment turns it into a step: the left value holds
  // right up to the next key's time.
  const AnimationCurve out({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(1.0f, out.Evaluate(0.99f));
  EXPECT_EQ(5.0f, out.Evaluate(1.0f));
  const AnimationCurve in({{0, 1, 0, 0}, {1, 5, inf, 0}});
  EXPECT_EQ(1.0f, in.Evaluate(0.5f));
}

TEST(AnimationCurve, EditingKeepsKeysSorted) {
  AnimationCurve c;
  // AddKey returns the index where the key ended up after sorting, or -1 if its time is taken.
  EXPECT_EQ(0, c.AddKey(1, 10));
  EXPECT_EQ(0, c.AddKey(0, 0));
  EXPECT_EQ(2, c.AddKey(2, 20));
  EXPECT_EQ(-1, c.AddKey(1, 99));  // the time is taken
  ASSERT_EQ(3, c.length());
  EXPECT_EQ(10.0f, c[1].value);

  // Moving a key can change its index: the key at time 0 goes to time 5, so the order becomes 1,
  // 2, 5 and it is now the last.
  c.MoveKey(0, {5, 50, 0, 0});
  ASSERT_EQ(3, c.length());
  EXPECT_EQ(1.0f, c[0].time);
  EXPECT_EQ(5.0f, c[2].time);
  c.MoveKey(0, {2, 0, 0, 0});  // onto another key: ignored
  EXPECT_EQ(1.0f, c[0].time);
  EXPECT_EQ(10.0f, c[0].value);

  // Indices outside the keys are ignored, so the length stays 3.
  c.RemoveKey(7);
  c.RemoveKey(-1);
  EXPECT_EQ(3, c.length());
  c.RemoveKey(1);
  ASSERT_EQ(2, c.length());
  EXPECT_EQ(5.0f, c[1].time);
}

TEST(AnimationCurve, SmoothTangentsFollowNeighbourSlopes) {
  AnimationCurve c({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 6, 0, 0}});
  c.SmoothTangents(1, 0);
  EXPECT_NEAR(3.0f, c[1].inTangent, 1e-6f);  // mean of slopes 2 and 4
  EXPECT_NEAR(3.0f, c[1].outTangent, 1e-6f);
  c.SmoothTangents(1, 1);
  // With a second argument of 1 the tangent comes out flat, where 0 gave the plain mean.
  EXPECT_EQ(0.0f, c[1].outTangent);
  c.SmoothTangents(0, 0);
  // The first key has one neighbour, so its tangent is that single slope of 2.
  EXPECT_NEAR(2.0f, c[0].outTangent, 1e-6f);
  c.SmoothTangents(9, 0);  // ignored
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<uint64_t> sa, sb, sc;
  for (int i = 0; i < 8; ++i) {
    sa.push_back(a.NextU64());
    sb.push_back(b.NextU64());
    sc.push_back(c.NextU64());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  a.InitState(42);
  EXPECT_EQ(sa.front(), a.NextU64());
}

// Pinned outputs keep stored seeds replaying the same way across builds (xoshiro256** fed by splitmix64).
TEST(Random, MatchesReferenceGenerator) {
  // Zero is a usable seed: the generator would be stuck on an all-zero state, but splitmix64
  // spreads the seed into a state that is not.
  Random zero(0);
  EXPECT_EQ(0x99ec5f36cb75f2b4ull, zero.NextU64());
  EXPECT_EQ(0xbf6e1f784956452aull, zero.NextU64());
  EXPECT_EQ(0x1a5f849d4933e6e0ull, zero.NextU64());
  Random other(12345);
  EXPECT_EQ(0xbe6a36374160d49bull, other.NextU64());
}

TEST(Random, RangesStayInBounds) {
  Random r(7);
  std::set<int> seen;
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    // The integer range leaves out its upper end, so -2 to 3 yields the five values -2 to 2
    // counted below. The float range may return its upper end.
    const int n = r.Range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
    seen.insert(n);
    const float f = r.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    const float u = r.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    sum += u;
  }
  EXPECT_EQ(5u, seen.size());
  EXPECT_NEAR(0.5, sum / 20000, 0.01);
  EXPECT_EQ(5, r.Range(5, 5));
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(5, r.Range(5, 3));
  for (int i = 0; i < 100; ++i) {
    // The width of this range does not fit in an int, so it would expose a signed overflow in the
    // calculation.
    const int wide = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(4.0f, r.Range(4.0f, 4.0f));
}

TEST(Random, GeometricSamplesAndColours) {
  Random r(99);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(1.0f, r.onUnitSphere().magnitude(), 1e-5f);
  }
  for (int i = 0; i < 200; ++i) {
    const Color c = r.ColorHSV(0, 1, 1, 1, 1, 1);  // fully saturated and bright
    ASSERT_EQ(1.0f, c.a);
    // At full saturation and brightness the largest channel is 1 and the smallest 0, whatever hue
    // is drawn.
    ASSERT_NEAR(1.0f, std::max({c.r, c.g, c.b}), 1e-5f);
    ASSERT_NEAR(0.0f, std::min({c.r, c.g, c.b}), 1e-5f);
  }
  EXPECT_EQ(&Random::Shared(), &Random::Shared());
}
