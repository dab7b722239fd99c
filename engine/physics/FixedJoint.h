#pragma once
// A joint that holds two bodies (or a body and the world) in their relative pose.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
 public:
  CD_COMPONENT(FixedJoint, Joint)
  FixedJoint() = default;
};

}  // namespace engine
