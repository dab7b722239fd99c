#pragma once
// Seedable random source; one per world keeps runs reproducible.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { InitState(seed); }
  void InitState(uint64_t seed);
  float value();                                        // [0, 1)
  int Range(int minInclusive, int maxExclusive);        // returns min when the range is empty
  float Range(float minInclusive, float maxInclusive);  // both ends can come out
  Vector3 insideUnitSphere();
  Vector2 insideUnitCircle();
  Vector3 onUnitSphere();
  Color ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1, float valMin = 0,
                 float valMax = 1);
  uint64_t NextU64();

  // The process-wide source used by game code that has no world at hand. Main thread only: the state is not
  // guarded, so worker threads must own their own Random.
  static Random& Shared();

 private:
  uint64_t s_[4] = {};
};

}  // namespace engine
