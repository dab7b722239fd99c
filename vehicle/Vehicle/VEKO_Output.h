#pragma once
// The torque record handed from one drivetrain stage to the next.
#include "engine/core/Serialization.h"

struct VEKO_Output {
  float NM = 0;  ///< torque, N·m
  CD_PLAIN_FIELDS(NM)
};
