#pragma once
// The touch-controller reader: shows the controls of the chosen steering mode and combines them into five values.
#include "engine/core/SceneObject.h"
#include "vehicle/Base/VEKO_GenericComponent.h"
#include "vehicle/UI/VEKO_UIController.h"
#include "vehicle/UI/VEKO_UI_Joystick.h"
#include "vehicle/UI/VEKO_UI_SteeringWheelController.h"

class VEKO_MobileInputs : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_MobileInputs, VEKO_GenericComponent)

  engine::Ref<engine::SceneObject> mobileCanvas;  ///< holds every touch control
  engine::Ref<VEKO_UIController> throttle, brake, left, right, ebrake, nos;
  engine::Ref<VEKO_UI_SteeringWheelController> steeringWheel;
  engine::Ref<VEKO_UI_Joystick> joystick;
  float throttleInput = 0;  ///< 0..1
  float steerInput = 0;     ///< -1..1
  float brakeInput = 0;     ///< 0..1
  float ebrakeInput = 0;    ///< 0..1
  float nosInput = 0;       ///< 0..1

  CD_FIELDS(mobileCanvas, throttle, brake, left, right, ebrake, nos, steeringWheel, joystick)

  // The scene's reader, found on first use; nullptr when the scene has none.
  static VEKO_MobileInputs* Instance();
  static VEKO_MobileInputs* Current() { return Instance(); }

  void Update() override;

 private:
  static engine::Ref<VEKO_MobileInputs>& instance();
};
