/*
 * Guards changes to the current world's time settings: a refused value is logged and leaves the
 * old one standing, and an accepted fixed step is bounded before it is stored.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::Time {

TimeState& State() { return World::Current().time(); }

void SetTimeScale(float scale) {
  // NaN < 0 is false, so only the finite test stops a NaN; zero passes.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time scale {} refused: it must be a finite number of at least 0", scale);
    return;
  }
  State().timeScale = scale;
}

void SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("Fixed time step {} refused: it must be positive", seconds);
    return;
  }
  State().fixedDeltaTime = SaneFixedDeltaTime(seconds);
}

float SaneFixedDeltaTime(float seconds) {
  if (seconds >= kMinFixedDeltaTime && seconds <= kMaxFixedDeltaTime) return seconds;
  // Clamping can't order a NaN, so non-finite input is replaced first: infinity gives 0.02, while
  // 5 gives 1.
  const float sane =
      !std::isfinite(seconds) || seconds <= 0 ? 0.02f : std::clamp(seconds, kMinFixedDeltaTime, kMaxFixedDeltaTime);
  Log::Warning("Fixed time step {} s is outside {}..{} s; {} s is used", seconds, kMinFixedDeltaTime,
               kMaxFixedDeltaTime, sane);
  return sane;
}

}  // namespace engine::Time
