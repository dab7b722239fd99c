#pragma once
// A wheel's ground contact of the last physics step.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;

struct WheelHit {
  Vector3 point;           ///< world contact point
  Vector3 normal;          ///< ground normal
  Vector3 forwardDir;      ///< tyre's rolling direction on the ground
  Vector3 sidewaysDir;     ///< normal × forwardDir
  float force = 0;         ///< suspension force, the tyre's load, N
  float forwardSlip = 0;   ///< negative while driving, positive while braking
  float sidewaysSlip = 0;  ///< slip angle in units of 15 degrees (0.4 = 6 degrees), the friction curves' scale
  Ref<Collider> collider;
};

}  // namespace engine
