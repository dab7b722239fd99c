#pragma once
// Option dropdown: the touch steering mode (TouchScreen, Gyro, SteeringWheel, Joystick).
#include "engine/ui/Dropdown.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_SetMobileController : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SetMobileController, VEKO_UIComponent)
  engine::Ref<engine::Dropdown> dropdown;
  CD_FIELDS(dropdown)
  void SetMobileController(int index);
  CD_METHODS(SetMobileController)
  void OnEnable() override;
};
