/*
 * Computes tyre grift as a cubic rise to the extremum and a smoothstep to the asymptote; Slope is
 * the exact derivative of Evaluate, so change both together.
 */
#include "engine/physics/wheel/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Keeps the rise and the fall from having zero width, which both functions divide by.
constexpr float kMinSlip = 1e-3f;
}

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip);
  if (!std::isfinite(s)) return std::isfinite(asymptoteValue) ? asymptoteValue : 0.0f;
  float es = std::max(extremumSlip, kMinSlip);
  if (s <= es) {
    float t = s / es;
    // Flat at t = 1, so it meets the fall without a kink; with the default curve slip 0.2 gives
    // 0.6875.
    return extremumValue * (1.5f * t - 0.5f * t * t * t);
  }
  float as = std::max(asymptoteSlip, es + kMinSlip);
  if (s >= as) return asymptoteValue;
  float t = (s - es) / (as - es);
  return extremumValue + (asymptoteValue - extremumValue) * (t * t * (3 - 2 * t));
}

float WheelFrictionCurve::Slope(float slip) const {
  float s = std::fabs(slip);
  if (!std::isfinite(s)) return 0;
  float es = std::max(extremumSlip, kMinSlip);
  if (s <= es) {
    float t = s / es;
    return extremumValue * 1.5f * (1 - t * t) / es;
  }
  float as = std::max(asymptoteSlip, es + kMinSlip);
  if (s >= as) return 0;
  float t = (s - es) / (as - es);
  return (asymptoteValue - extremumValue) * 6 * t * (1 - t) / (as - es);
}

}  // namespace engine
