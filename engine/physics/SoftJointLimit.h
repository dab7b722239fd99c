#pragma once
// A joint limit: how far the joint may move on one axis.
#include "engine/core/Serialization.h"

namespace engine {

struct SoftJointLimit {
  float limit = 0;            ///< metres for the linear limit, degrees for angular ones
  float bounciness = 0;       ///< 0..1
  float contactDistance = 0;  ///< kept for callers
  CD_PLAIN_FIELDS(limit, bounciness, contactDistance)
};

}  // namespace engine
