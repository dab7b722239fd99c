#pragma once
// An on-screen steering wheel turned with one finger, giving a steering value in steps of 0.01.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_SteeringWheelController : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SteeringWheelController, VEKO_UIComponent)

  engine::Ref<engine::Image> steeringWheelTexture;
  float input = 0;                              ///< -1..1 in steps of 0.01
  float steeringWheelAngle = 0;                 ///< degrees, positive clockwise
  float steeringWheelMaximumsteerAngle = 270;   ///< degrees for full steering
  float steeringWheelResetPosSpeed = 20;        ///< x100 degrees per second back to the centre
  float steeringWheelCenterDeadZoneRadius = 5;  ///< pixels
  engine::Ref<engine::RectTransform> steeringWheelRect;
  engine::Ref<engine::CanvasGroup> steeringWheelCanvasGroup;
  float steeringWheelTempAngle = 0;  ///< touch bearing of the previous frame, degrees
  float steeringWheelNewAngle = 0;   ///< touch bearing of this frame, degrees
  bool steeringWheelPressed = false;
  engine::Vector2 steeringWheelCenter;
  engine::Vector2 steeringWheelTouchPos;
  engine::Ref<engine::EventTrigger> eventTrigger;

  CD_FIELDS(steeringWheelMaximumsteerAngle, steeringWheelResetPosSpeed, steeringWheelCenterDeadZoneRadius)

  float GetSteeringWheelInput() const;
  bool IsPressed() const { return steeringWheelPressed; }
  void SteeringWheelInit();
  void SteeringWheelEventsInit();
  void SteeringWheelControlling();

  void Awake() override { SteeringWheelInit(); }
  void OnEnable() override { Release(); }
  void OnDisable() override { Release(); }
  void LateUpdate() override;

 private:
  void Release();
  float Bearing(engine::Vector2 touch) const;
};
