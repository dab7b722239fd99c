/*
 * Drives the traffic demo from its UI: the traffic handlers look up the scene manager or its
 * spawner on each call and write straight into the settings found there, skipping the write when
 * either is missing. Start waits for the first cars, then Change picks one, whose inputs
 * LateUpdate copies to the sliders.
 */
#include "traffic/Demo/ZELM_Demo.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "traffic/Demo/ZELM_DemoCamera.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_Demo)

void ZELM_Demo::Awake() {
  if (!demoCamera_) demoCamera_ = world().FindObjectOfType<ZELM_DemoCamera>();
}

void ZELM_Demo::Start() { StartRoutine(WaitForTraffic()); }

engine::Routine ZELM_Demo::WaitForTraffic() {
  // Change needs a filled car list, and the manager may not be there yet, so both are tested.
  co_await engine::WaitUntil([] {
    ZELM_SceneManager* m = ZELM_SceneManager::Instance();
    return m && !m->allVehicles.empty();
  });
  Change();
  // Shows the current scale without raising the slider's change event, which could write it
  // straight back.
  if (engine::Slider* s = timeScaleSlider.get()) s->SetValueWithoutNotify(engine::Time::timeScale());
}

ZELM_TrafficSpawner* ZELM_Demo::Spawner() const {
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  return m ? m->spawner.get() : nullptr;
}

void ZELM_Demo::SetIntensity(engine::Slider* slider) {
  if (!slider) return;
  // The stress button shows only while the slider stands at its maximum.
  if (engine::SceneObject* b = stressButton.get()) b->SetActive(slider->value() >= slider->maxValue());
  if (ZELM_TrafficSpawner* s = Spawner()) s->maximumActiveVehicles = static_cast<int>(slider->value());
}

void ZELM_Demo::SetRadius(engine::Slider* slider) {
  // The cast drops the fraction: 87.9 becomes 87.
  if (ZELM_TrafficSpawner* s = Spawner(); s && slider)
    s->radius = static_cast<float>(static_cast<int>(slider->value()));
}

void ZELM_Demo::SetStressTest() {
  // Flips between two limits: 60 becomes 200, and the next call gives 20, not 60.
  if (ZELM_TrafficSpawner* s = Spawner()) s->maximumActiveVehicles = s->maximumActiveVehicles < 200 ? 200 : 20;
}

void ZELM_Demo::SetTimescale(engine::Slider* slider) {
  if (slider) engine::Time::SetTimeScale(slider->value());
}

void ZELM_Demo::SetDisableBehindCamera(engine::Toggle* toggle) {
  if (ZELM_TrafficSpawner* s = Spawner(); s && toggle) s->disableVehiclesBehindCamera = toggle->isOn();
}

void ZELM_Demo::SetSpawnBehindCamera(engine::Toggle* toggle) {
  if (ZELM_TrafficSpawner* s = Spawner(); s && toggle) s->dontSpawnBehindCamera = toggle->isOn();
}

void ZELM_Demo::SetOptimization(engine::Toggle* toggle) {
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  if (!m || !toggle) return;
  // Reaches only the cars listed now; one added later keeps its own value until the next call.
  for (const auto& v : m->allVehicles)
    if (v) v->optimization = toggle->isOn();
}

void ZELM_Demo::ResetScene() { world().LoadScene(world().activeScene().buildIndex()); }

void ZELM_Demo::Change() {
  if (!demoCamera_) demoCamera_ = world().FindObjectOfType<ZELM_DemoCamera>();
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  if (!m) return;
  const engine::Transform* followed = demoCamera_ ? demoCamera_->targetVehicle.get() : nullptr;
  std::vector<ZELM_CarController*> pick;
  // Leaving out the followed car makes each call switch to another; if that car is the only one,
  // the list is empty and the current view stays.
  for (const auto& v : m->allVehicles)
    if (v && &v->transform() != followed) pick.push_back(v.get());
  if (pick.empty()) return;
  // Range's upper end is exclusive: every listed car can be drawn and none past the end.
  ZELM_CarController* car = pick[static_cast<size_t>(random_.Range(0, static_cast<int>(pick.size())))];
  shownVehicle_ = car;
  if (demoCamera_) demoCamera_->SetTarget(&car->transform());
}

// With no car shown the three sliders fall to 0 instead of keeping the last car's inputs.
void ZELM_Demo::LateUpdate() {
  const ZELM_CarController* car = shownVehicle_.get();
  if (engine::Slider* s = throttle.get()) s->SetValueWithoutNotify(car ? car->throttleInput : 0);
  if (engine::Slider* s = brake.get()) s->SetValueWithoutNotify(car ? car->brakeInput : 0);
  if (engine::Slider* s = clutch.get()) s->SetValueWithoutNotify(car ? car->clutchInput : 0);
  if (engine::Text* t = trafficCounter.get()) {
    ZELM_SceneManager* m = ZELM_SceneManager::Instance();
    t->text = "Vehicles: " + std::to_string(m ? m->allVehicles.size() : 0);
  }
}
