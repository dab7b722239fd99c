#pragma once
// Spring and damper of a wheel's suspension, with the rest point along its travel.
#include "engine/core/Serialization.h"

namespace engine {

struct JointSpring {
  float spring = 35000;         ///< N/m
  float damper = 4500;          ///< N·s/m
  float targetPosition = 0.5f;  ///< rest point along the travel: 0 = fully extended, 1 = fully compressed
  CD_PLAIN_FIELDS(spring, damper, targetPosition)
};

}  // namespace engine
