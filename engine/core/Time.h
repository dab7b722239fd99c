#pragma once
// Frame and fixed-step time of the current world.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;  // scaled seconds since start (the fixed-step time inside a fixed step)
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  float deltaTime = 0;  // scaled; the fixed step inside a fixed step
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps one slow frame may run
  float smoothDeltaTime = 0;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedTimeStep = false;
};

namespace Time {
// The fixed step is kept within these bounds: a smaller one would run without end in one frame.
inline constexpr float kMinFixedDeltaTime = 1e-4f;
inline constexpr float kMaxFixedDeltaTime = 1.0f;
// However far behind the fixed steps fall, one frame runs at most this many; the rest is dropped.
inline constexpr int kMaxFixedStepsPerFrame = 1000;

TimeState& State();  // of the current world
inline float deltaTime() { return State().deltaTime; }
inline float unscaledDeltaTime() { return State().unscaledDeltaTime; }
inline float fixedDeltaTime() { return State().fixedDeltaTime; }
inline float time() { return static_cast<float>(State().time); }
inline float unscaledTime() { return static_cast<float>(State().unscaledTime); }
inline float fixedTime() { return static_cast<float>(State().fixedTime); }
inline float realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
inline float timeScale() { return State().timeScale; }
inline int64_t frameCount() { return State().frameCount; }
inline bool inFixedTimeStep() { return State().inFixedTimeStep; }
void SetTimeScale(float scale);  // negative or NaN scales are refused with a log line
// Must be positive; a step outside kMinFixedDeltaTime..kMaxFixedDeltaTime is clamped with a warning.
void SetFixedDeltaTime(float seconds);
// `seconds` brought into the fixed-step bounds (a warning when it had to change); not positive -> 0.02.
float SaneFixedDeltaTime(float seconds);
inline void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
}  // namespace Time

}  // namespace engine
