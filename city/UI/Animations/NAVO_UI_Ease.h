#pragma once
// The screens' smoothing step: a frame-rate independent approach on unscaled time, so it runs while paused.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace navo_ui {

inline float EaseFactor(float rate) { return std::clamp(engine::Time::unscaledDeltaTime() * rate, 0.0f, 1.0f); }
inline float Ease(float x, float target, float rate) { return x + (target - x) * EaseFactor(rate); }
inline engine::Vector3 Ease(engine::Vector3 x, engine::Vector3 target, float rate) {
  return x + (target - x) * EaseFactor(rate);
}
inline engine::Color Ease(engine::Color x, engine::Color target, float rate) {
  return engine::Color::Lerp(x, target, EaseFactor(rate));
}
// A stored scale or position of all zeros means "not taken yet".
inline bool IsZero(engine::Vector3 v) { return v.sqrMagnitude() < 1e-10f; }

}  // namespace navo_ui
