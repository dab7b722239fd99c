/*
 * Update copies the sliders into one input set, picks the target car and, while overriding is on,
 * hands the set to that car's input part. The status text then reports the override flag of the
 * part itself, not this component's own switch.
 */
#include "vehicle/UI/VEKO_UI_OverrideVehicleExample.h"

#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_UI_OverrideVehicleExample)

namespace {
// An unassigned slider reads as 0, so a scene may leave some of them out.
float Value(const engine::Ref<engine::Slider>& s) { return s ? s->value() : 0.0f; }
}  // namespace

void VEKO_UI_OverrideVehicleExample::Update() {
  newInputs->throttleInput = Value(throttle);
  newInputs->brakeInput = Value(brake);
  newInputs->steerInput = Value(steering);
  newInputs->handbrakeInput = Value(handbrake);
  newInputs->nosInput = Value(nos);
  if (takePlayerVehicle) {
    VEKO_SceneManager* registry = VEKSceneManager();
    // Without a player vehicle the target becomes null, and the steps below then skip the car.
    targetVehicle.Reset(registry ? registry->activePlayerVehicle.get() : nullptr);
  }
  if (overrideEnabled) Override();
  VEKO_CarController* car = targetVehicle.get();
  VEKO_Input* in = car ? car->Inputs() : nullptr;
  // "Disabled" means there is no car or input part to ask; "False" means the part exists but is
  // not overridden.
  if (engine::Text* t = statusText.get())
    t->text = !in ? "Status: Disabled" : std::string("Status: ") + (in->overridePlayerInputs ? "Enabled" : "False");
}

void VEKO_UI_OverrideVehicleExample::Override() {
  VEKO_CarController* car = targetVehicle.get();
  if (VEKO_Input* in = car ? car->Inputs() : nullptr) in->OverrideInputs(newInputs);
}

void VEKO_UI_OverrideVehicleExample::EnableOverride() {
  overrideEnabled = true;
  // Applies the override at once instead of waiting for the next Update.
  Override();
}

void VEKO_UI_OverrideVehicleExample::DisableOverride() {
  // Must be cleared as well as the car's own override, or the next Update would switch the
  // override on again.
  overrideEnabled = false;
  VEKO_CarController* car = targetVehicle.get();
  if (VEKO_Input* in = car ? car->Inputs() : nullptr) in->DisableOverrideInputs();
}
