/*
 * Declares the example's sliders, its target car and the input set that carries the slider values
 * to that car.
 */
#pragma once
// The input-override example: sliders drive the player car through its input part's override.
#include <memory>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"

class VEKO_CarController;

class VEKO_UI_OverrideVehicleExample : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_OverrideVehicleExample, VEKO_UIComponent)

  engine::Ref<VEKO_CarController> targetVehicle;
  // While true, Update replaces targetVehicle on each run, so a car assigned by hand stays only
  // when this is false.
  bool takePlayerVehicle = true;
  // Created with the component and refilled in place; Update writes through it without a check, so
  // it must not be null.
  std::shared_ptr<VEKO_Inputs> newInputs = std::make_shared<VEKO_Inputs>();
  bool overrideEnabled = false;
  engine::Ref<engine::Slider> throttle, brake, steering, handbrake, nos;
  engine::Ref<engine::Text> statusText;

  CD_FIELDS(targetVehicle, takePlayerVehicle, throttle, brake, steering, handbrake, nos, statusText)

  void EnableOverride();
  void DisableOverride();
  CD_METHODS(EnableOverride, DisableOverride)

  void Update() override;

 private:
  void Override();
};
