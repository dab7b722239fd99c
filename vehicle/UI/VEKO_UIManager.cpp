/*
 * Copies the active player car's state into the dashboard's images, texts and objects on each
 * LateUpdate. The car is pulled afresh from the scene registry, while the options command arrives
 * through an event subscription held between OnEnable and OnDisable. Widget references may be
 * empty: the small helpers skip those, so a layout can leave widgets out. When there is no player
 * car, the refresh stops before the readouts.
 */
#include "vehicle/UI/VEKO_UIManager.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_InputManager.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_FuelTank.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_Recorder.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/UI/VEKO_NumberText.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

CD_REGISTER(VEKO_UIManager)

namespace {

// Calls SetActive only when the state differs, so the per-frame callers don't switch an object
// that is already right.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get(); s && s->activeSelf() != on) s->SetActive(on);
}

// Off is black at 0.2 alpha, so an inactive icon is dimmed, not hidden.
void ShowState(const engine::Ref<engine::Image>& img, bool on) {
  if (engine::Image* i = img.get()) i->color = on ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0.2f};
}

void SetText(const engine::Ref<engine::Text>& t, std::string s) {
  if (engine::Text* x = t.get()) x->text = std::move(s);
}

}  // namespace

// Sets the needle to its rest angle plus multiplierRotation times the input. With the default
// -0.0245, an input of 4000 moves it by -98 and fills the image to 0.4.
void VEKO_UIManager::SpeedOMeter::Operate(float input) {
  engine::SceneObject* n = needle.get();
  if (!n) return;
  engine::Vector3 e = n->transform().localEulerAngles();
  const int axis = static_cast<int>(turnAxis);
  float& angle = axis == 0 ? e.x : (axis == 1 ? e.y : e.z);
  // The rest angle is read on the first call only; reading it again would add each turn to the one
  // before.
  if (!captured_) {
    needleDefaultAngle = angle;
    captured_ = true;
  }
  needleInput = input;
  needleAngle = needleDefaultAngle + multiplierRotation * input;
  angle = needleAngle;
  n->transform().SetLocalEulerAngles(e);
  if (engine::Image* fill = DRPImgfill.get()) fill->SetFillAmount(input / 10000);
}

engine::Ref<VEKO_UIManager>& VEKO_UIManager::instance() {
  static engine::Ref<VEKO_UIManager> cache;
  return cache;
}

// Searches the world only while the cached reference is empty; a failed search is not remembered,
// so the next call tries again.
VEKO_UIManager* VEKO_UIManager::Instance() {
  if (!instance()) {
    engine::World* w = engine::World::CurrentOrNull();
    instance().Reset(w ? w->FindObjectOfType<VEKO_UIManager>() : nullptr);
  }
  return instance().get();
}

void VEKO_UIManager::UpdateSpeedDial(float value, float Maxvalue) {
  engine::Image* img = speedPercentage.get();
  if (!img) return;
  // A car whose top speed is not known yet (0) shows an empty dial instead of dividing by zero.
  img->SetFillAmount(Maxvalue > 0 ? std::fabs(value) / Maxvalue : 0);
}

// Closing the settings also closes the customization panel; opening them leaves that panel as it
// is.
void VEKO_UIManager::VEKO_InputManager_OnOptions() {
  engine::SceneObject* s = settings.get();
  if (!s) return;
  s->SetActive(!s->activeSelf());
  if (!s->activeSelf()) SetActive(customization, false);
}

void VEKO_UIManager::Awake() {
  // The receivers are switched only when both exist, so a scene with one keeps it as it is.
  // Without a settings object the new one is chosen.
  if (oldEventReceiver && newEventReceiver) {
    VEKO_Settings* s = VEKOSettings();
    const bool actions = s ? s->useNewInputSystem : true;
    SetActive(newEventReceiver, actions);
    SetActive(oldEventReceiver, !actions);
  }
  if (spawnVehicles) {
    SetActive(spawnVehicles, true);
    SetActive(spawnPrototypeVehicles, false);
  }
}

void VEKO_UIManager::OnEnable() {
  VEKO_Events::Event_OnVEKOUISpawned(this);
  // The callback holds a Ref and checks it on each call instead of relying on a raw this pointer.
  engine::Ref<VEKO_UIManager> self(this);
  optionsSubscription_ = VEKO_InputManager::OnOptions.Subscribe([self]() {
    if (auto* m = self.get()) m->VEKO_InputManager_OnOptions();
  });
}

void VEKO_UIManager::OnDisable() {
  VEKO_Events::Event_OnVEKOUIDestroyed(this);
  // Without this, enabling again would add a second subscription, and two toggles per command
  // would cancel out.
  VEKO_InputManager::OnOptions.Unsubscribe(optionsSubscription_);
  optionsSubscription_ = 0;
}

void VEKO_UIManager::LateUpdate() {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_Settings* s = VEKOSettings();
  const bool mobile = s && s->mobileControllerEnabled;
  VEKO_CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
  carController.Reset(car);
  // With this option off, or without a registry, the visibility of both objects is left alone.
  if (registry && registry->disableUIWhenNoPlayerVehicle) {
    if (mobile) SetActive(mobileControllers, car != nullptr);
    SetActive(dashboard, car != nullptr);
  }
  if (engine::Button* b = rebindInputsButton.get()) b->SetInteractable(!mobile);
  // From here on a car is needed; without one the readouts keep their last values.
  if (!car) return;

  UpdateSpeedDial(car->speed, car->maximumSpeed);

  if (VEKO_Stability* st = car->Stability()) {
    ShowState(ESP, st->ESPEngaged);
    ShowState(ABS, st->ABSEngaged);
    ShowState(TCS, st->TCSEngaged);
  }
  if (VEKO_Lights* l = car->Lights()) {
    ShowState(headlights, l->lowBeamHeadlights);
    ShowState(left, l->indicatorsLeft);
    ShowState(right, l->indicatorsRight);
  }

  VEKO_OtherAddons* addons = car->OtherAddonsManager();
  VEKO_Nos* nos = addons ? addons->Nos() : nullptr;
  VEKO_FuelTank* tank = addons ? addons->FuelTank() : nullptr;
  if (engine::Image* i = NOS.get()) i->SetFillAmount(nos ? nos->amount : 0);
  if (engine::Image* i = gas.get()) i->SetFillAmount(tank ? tank->fuelTankFillAmount : 0);

  // The digits show 1.5 times the car's speed, as the game has always shown it.
  const long n = std::labs(static_cast<long>(car->speed + car->speed * 0.5f));
  // Splits the number into digits and keeps leading zeros: a speed of 50 gives 75, shown as 0, 7,
  // 5. From 1000 on, the higher digits are dropped.
  SetText(speedBaiweiText, std::to_string((n / 100) % 10));
  SetText(speedShiweiText, std::to_string((n / 10) % 10));
  SetText(speedGeweiText, std::to_string(n % 10));
  // The threshold applies to the displayed number, so the second sprite appears from a car speed
  // of 54 (54 * 1.5 = 81).
  if (engine::Image* bg = speedBg.get(); bg && speedBgsprites.size() >= 2) bg->sprite = speedBgsprites[n < 81 ? 0 : 1];

  SetText(RPMText, VEKO_NumberText::F0(car->engineRPM));
  // Reverse is tested before neutral, so R wins when both apply. Gears count from 0: currentGear 0
  // is shown as 1.
  if (car->direction != 1) SetText(gearText, "R");
  else if (car->NGearNow)
    SetText(gearText, "N");
  else
    SetText(gearText, std::to_string(car->currentGear + 1));

  if (VEKO_Recorder* rec = addons ? addons->Recorder() : nullptr) {
    SetActive(recording, rec->mode == VEKO_Recorder::RecorderMode::Record);
    SetActive(replaying, rec->mode == VEKO_Recorder::RecorderMode::Play);
  }

  // A transmission type other than these two hides all three objects, as does a car without a
  // gearbox.
  if (VEKO_Gearbox* g = car->Gearbox()) {
    const bool manual = g->transmissionType == VEKO_Gearbox::TransmissionType::Manual;
    SetActive(gearUp, manual);
    SetActive(gearDown, manual);
    SetActive(dnrp, g->transmissionType == VEKO_Gearbox::TransmissionType::Automatic_DNRP);
  } else {
    SetActive(gearUp, false);
    SetActive(gearDown, false);
    SetActive(dnrp, false);
  }
}
