#pragma once
// The body-tilt add-on: leans the visual body with the car's motion around a tilt anchor.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_BodyTilt : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_BodyTilt, VEKO_Component)

  engine::Ref<engine::Transform> tiltAnchor;
  float rollAngle = 0;   ///< degrees
  float pitchAngle = 0;  ///< degrees

  CD_FIELDS(tiltAnchor)

  void Reload();
};
