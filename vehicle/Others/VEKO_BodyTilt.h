#pragma once
// The body-tilt add-on: rolls the visible body a few degrees against the wheels' sideways slip by turning an
// anchor at the centre of mass that the body parts follow; the physics body is not tilted.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Others/VEKO_BodyTilt_Anchor.h"

class VEKO_BodyTilt : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_BodyTilt, VEKO_Component)

  static constexpr float kSlipToRoll = -2;    ///< degrees of roll per unit of mean sideways slip
  static constexpr float kSmoothingRate = 5;  ///< 1/s, how fast the anchor turns towards the target

  engine::Ref<VEKO_BodyTilt_Anchor> anchor;
  engine::Vector2 tiltAngles;  ///< x roll, y pitch, degrees
  engine::Quaternion targetRotation = engine::Quaternion::identity();
  float maxTiltAngle = 2;    ///< degrees
  float tiltMultiplier = 1;  ///< roll gain
  float averageSidewaysSlip = 0;

  CD_FIELDS(anchor, maxTiltAngle, tiltMultiplier)

  // Found below the component or created there; follows the car's centre-of-mass marker.
  VEKO_BodyTilt_Anchor* Anchor();
  void Reload();

  void FixedUpdate() override;
  void Update() override;
};
