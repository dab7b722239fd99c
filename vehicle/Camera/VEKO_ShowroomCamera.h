#pragma once
// The customization screen's camera: orbits a car, turning by itself and by pointer drags, with eased moves
// that run on real time so they work while the game is paused.
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_ShowroomCamera : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_ShowroomCamera, VEKO_GenericComponent)

  static constexpr float kDragScale = 0.02f;  ///< degrees per pixel per unit of dragSpeed
  static constexpr float kEaseRate = 10;      ///< 1/s

  engine::Ref<engine::Transform> target;
  float distance = 8;         ///< m
  bool orbitingNow = true;    ///< turns by itself
  float orbitSpeed = 5;       ///< degrees/s
  bool smooth = true;         ///< eases towards the orbit pose
  float minY = 5, maxY = 35;  ///< pitch limits, degrees
  float dragSpeed = 10;
  float orbitX = 0;  ///< yaw, degrees
  float orbitY = 0;  ///< pitch, degrees

  CD_FIELDS(target, distance, orbitingNow, orbitSpeed, smooth, minY, maxY, dragSpeed, orbitX, orbitY)

  void OnDrag(const engine::PointerEventData& eventData);
  void ToggleAutoRotation(bool state) { orbitingNow = state; }
  static float ClampAngle(float angle, float min, float max);

  CD_METHODS(ToggleAutoRotation)

  void Update() override;
  void LateUpdate() override;
};
