/*
 * Ties the panel's widgets to one shown car. Change chooses the car, shownVehicle_ refers to it,
 * and LateUpdate reads it back for the sliders and refreshes the counter. The widget references
 * may be left unset, as each is tested before use.
 */
#pragma once
// The traffic demo's control panel: shows one car's inputs and the traffic count, and changes the spawner's
// settings, the time scale and the cars' detail switch.
#include "engine/core/Component.h"
#include "engine/math/Random.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
class ZELM_CarController;
class ZELM_DemoCamera;
class ZELM_TrafficSpawner;

class ZELM_Demo : public engine::Component {
 public:
  CD_COMPONENT(ZELM_Demo, engine::Component)

  engine::Ref<engine::SceneObject> stressButton;
  engine::Ref<engine::Text> trafficCounter;
  engine::Ref<engine::Slider> throttle, brake, clutch, timeScaleSlider;
  CD_FIELDS(stressButton, trafficCounter, throttle, brake, clutch, timeScaleSlider)

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void SetIntensity(engine::Slider* slider);
  void SetRadius(engine::Slider* slider);
  void SetStressTest();
  void SetTimescale(engine::Slider* slider);
  void SetDisableBehindCamera(engine::Toggle* toggle);
  void SetSpawnBehindCamera(engine::Toggle* toggle);
  void SetOptimization(engine::Toggle* toggle);
  void ResetScene();
  void Change();
  // Null before Change first picks a car, so callers must check.
  ZELM_CarController* shownVehicle() const { return shownVehicle_.get(); }
  // Returned by reference, so a caller can alter the very generator Change draws from.
  engine::Random& random() { return random_; }

 private:
  engine::Routine WaitForTraffic();
  ZELM_TrafficSpawner* Spawner() const;

  engine::Ref<ZELM_CarController> shownVehicle_;
  // Looked up in Awake, and again in Change while still empty.
  engine::Ref<ZELM_DemoCamera> demoCamera_;
  engine::Random random_;
};
