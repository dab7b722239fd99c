#pragma once
// The tyre's grip against slip: a rise to the extremum, a fall to the asymptote, flat beyond.
#include "engine/core/Serialization.h"

namespace engine {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;  ///< multiplies the whole curve
  CD_PLAIN_FIELDS(extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness)

  // Force factor (times load) at |slip|, stiffness not applied.
  float Evaluate(float slip) const;
  // Slope of Evaluate at |slip|.
  float Slope(float slip) const;
};

}  // namespace engine
