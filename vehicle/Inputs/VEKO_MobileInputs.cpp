/*
 * Shows the touch controls that fit the settings and merges their readings into values the input
 * manager can copy. Each Update first sets visibility, then gathers raw input, and clamps last, so
 * sums may leave their range in between. The reader is found through a cached static reference.
 */
#include "vehicle/Inputs/VEKO_MobileInputs.h"

#include "engine/core/World.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/UI/VEKO_UIController.h"
#include "vehicle/UI/VEKO_UI_Joystick.h"
#include "vehicle/UI/VEKO_UI_SteeringWheelController.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_MobileInputs)

namespace {
// Accepts a control that is not wired up, and calls SetActive only on a real change.
void Show(engine::Component* c, bool on) {
  if (!c) return;
  engine::SceneObject& o = c->sceneObject();
  if (o.activeSelf() != on) o.SetActive(on);
}
}  // namespace

engine::Ref<VEKO_MobileInputs>& VEKO_MobileInputs::instance() {
  static engine::Ref<VEKO_MobileInputs> cache;
  return cache;
}

VEKO_MobileInputs* VEKO_MobileInputs::Instance() {
  // Searches the world only while the cached reference is empty; without a world the result is
  // null.
  if (!instance()) {
    engine::World* w = engine::World::CurrentOrNull();
    instance().Reset(w ? w->FindObjectOfType<VEKO_MobileInputs>() : nullptr);
  }
  return instance().get();
}

void VEKO_MobileInputs::Update() {
  VEKO_Settings* settings = VEKOSettings();
  engine::SceneObject* canvas = mobileCanvas.get();
  // The values stay as they were on this path; the input manager's Update reads the keyboard
  // instead under the same setting.
  if (!settings || !settings->mobileControllerEnabled) {
    if (canvas && canvas->activeSelf()) canvas->SetActive(false);
    return;
  }
  if (canvas && !canvas->activeSelf()) canvas->SetActive(true);

  if (VEKO_SceneManager* registry = VEKSceneManager()) {
    if (VEKO_CarController* car = registry->activePlayerVehicle.get()) {
      VEKO_OtherAddons* addons = car->OtherAddonsManager();
      // The button shows only if the active player car has a Nos part. With no active car its
      // visibility is left alone.
      Show(nos.get(), addons && addons->Nos());
    }
  }

  using MC = VEKO_Settings::MobileController;
  const MC mode = settings->mobileController;
  Show(steeringWheel.get(), mode == MC::SteeringWheel);
  Show(joystick.get(), mode == MC::Joystick);
  Show(left.get(), mode == MC::TouchScreen);
  Show(right.get(), mode == MC::TouchScreen);
  engine::Accelerometer* accel = engine::Accelerometer::current();
  if (mode == MC::Gyro && accel && !accel->enabled()) engine::InputSystem::EnableDevice(*accel);

  if (throttle) throttleInput = throttle->input;
  // Steering is rebuilt every frame; summing onto last frame's value would creep without the arrows.
  steerInput = 0;
  if (right && left) steerInput = right->input - left->input;
  if (steeringWheel) steerInput += steeringWheel->input;
  if (joystick) steerInput += joystick->inputHorizontal();
  if (brake) brakeInput = brake->input;
  if (ebrake) ebrakeInput = ebrake->input;
  if (nos) nosInput = nos->input;
  // Boost also presses the throttle: 0.4 plus 1 gives 1.4, which the clamp below cuts to 1.
  throttleInput += nosInput;

  // Tilt is added before clamping: 0.3 at a sensitivity of 2 adds 0.6.
  if (mode == MC::Gyro && accel) steerInput += accel->acceleration().x * settings->gyroSensitivity;

  throttleInput = engine::Mathf::Clamp01(throttleInput);
  brakeInput = engine::Mathf::Clamp01(brakeInput);
  ebrakeInput = engine::Mathf::Clamp01(ebrakeInput);
  nosInput = engine::Mathf::Clamp01(nosInput);
  steerInput = engine::Mathf::Clamp(steerInput, -1.0f, 1.0f);
}
