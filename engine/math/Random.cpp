/*
 * Generates reproducible pseudo-random numbers, vectors and colours from a four-word state.
 * InitState fills the state from one seed, and every other result is derived from NextU64, which
 * advances it. The same seed and the same sequence of calls therefore repeat the same results,
 * while an added or reordered call shifts all later ones.
 */
#include "engine/math/Random.h"

namespace engine {

namespace {

// Advances `state` through the reference, so successive calls give different words.
uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1 to 63, since a shift by 64 is undefined.
constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(uint64_t seed) {
  // splitmix64 never yields four zero words, which would stall xoshiro.
  for (uint64_t& word : s_) word = SplitMix64(seed);
}

uint64_t Random::NextU64() {
  // The result and t both need the old s_[1], so they are taken before the state is mixed.
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::value() {
  // 24 bits fill a float mantissa exactly, so the result never rounds up to 1.
  return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening first keeps a span such as INT_MIN to INT_MAX from overflowing int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejecting the short top slice keeps every value equally likely.
  const uint64_t threshold = (0 - span) % span;
  // The threshold is 2^64 mod span. For a span of 10 it is 6, so draws 0 to 5 are repeated and the
  // remaining count divides evenly by 10.
  uint64_t r = NextU64();
  while (r < threshold) r = NextU64();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float u = static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);  // [0, 1] both ends included
  return minInclusive + (maxInclusive - minInclusive) * u;
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Points in the cube's corners are redrawn, so the number of draws varies. Braces fix the
    // order as x, y, z.
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    const float sqr = p.sqrMagnitude();
    // Points very near the centre are redrawn because dividing by a tiny length would magnify
    // rounding errors.
    if (sqr > 1e-8f) return p / std::sqrt(sqr);
  }
}

Color Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax) {
  const float h = Mathf::LerpUnclamped(hueMin, hueMax, value());
  const float s = Mathf::LerpUnclamped(satMin, satMax, value());
  const float v = Mathf::LerpUnclamped(valMin, valMax, value());
  return Color::HSVToRGB(h, s, v);
}

Random& Random::Shared() {
  // Built on first use with the default seed, so runs repeat unless the caller reseeds it.
  static Random shared;
  return shared;
}

}  // namespace engine
