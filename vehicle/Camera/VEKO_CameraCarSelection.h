#pragma once
// A slow auto-orbit camera for the car-selection screen, at a fixed pitch.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_CameraCarSelection : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CameraCarSelection, VEKO_GenericComponent)

  engine::Ref<engine::Transform> target;
  float distance = 5;  ///< m
  float speed = 25;    ///< half of it in degrees/s
  float angle = 10;    ///< pitch, degrees
  float orbitYaw = 0;  ///< degrees

  CD_FIELDS(target, distance, speed, angle)

  void OnEnable() override;
  void LateUpdate() override;
};
