#pragma once
// The menu showroom's camera: circles slowly around the shown car and turns with the player's drags.
#include "city/Base/ANAVO_Component.h"
#include "engine/math/Vector.h"

class NAVO_Camera_Orbit : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Camera_Orbit, ANAVO_Component)

  bool autoOrbit = true;                    ///< circling by itself
  float idleTimer = 0;                      ///< seconds left before circling resumes after a drag
  engine::Ref<engine::SceneObject> target;  ///< what the camera looks at (the showroom spawn point)
  float distance = 7.5f;                    ///< metres from the target
  float xSpeed = 150;                       ///< horizontal drag and circling speed
  float ySpeed = 100;                       ///< vertical drag speed
  float orbitSpeed = 0.05f;                 ///< factor of xSpeed for the automatic circling
  float yMinLimit = 10;                     ///< lowest pitch, degrees
  float yMaxLimit = 45;                     ///< highest pitch, degrees
  engine::Vector3 offset{0, -0.45f, 0};     ///< metres, world axes, added to the camera position
  float targetYaw = 0;                      ///< wanted yaw, degrees
  float targetPitch = 0;                    ///< wanted pitch, degrees
  float smoothYaw = 0;                      ///< shown yaw, degrees, easing towards targetYaw
  float smoothPitch = 0;                    ///< shown pitch, degrees

  CD_FIELDS(autoOrbit, target, distance, xSpeed, ySpeed, orbitSpeed, yMinLimit, yMaxLimit, offset)

  static constexpr float kResumeAfterDrag = 1.5f;  ///< seconds

  // Wraps once into -360..360, then clamps to min..max.
  static float ClampAngle(float angle, float min, float max);

  void OnEnable() override;
  void LateUpdate() override;
  // Design time: aims at the first spawn point and narrows the lens.
  void Reset() override;
};
