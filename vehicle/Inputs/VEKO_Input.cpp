/*
 * Turns an input record into the pedal and steering values of one car, and turns the input
 * manager's button events into actions on its engine, gearbox, lights, aids, trailer and recorder.
 * Each Update first picks and clamps the record in PlayerInputs, then VehicleControlledInputs
 * adjusts the result for reversing, shifting, wheel slip and speed. The button handlers run apart
 * from this, hooked up on enable and released on disable, and act only while the player may
 * control the car.
 */
#include "vehicle/Inputs/VEKO_Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_InputManager.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_Recorder.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Others/VEKO_TruckTrailer.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Stability.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Input)

namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

template <class E>
std::string EnumName(E value) {
  const auto& names = engine::EnumNames<E>::names();
  const auto i = static_cast<size_t>(value);
  // A value with no listed name is written as its number; a negative one becomes a huge index and
  // ends up here too.
  return i < names.size() ? names[i] : std::to_string(static_cast<int>(value));
}

}  // namespace

engine::AnimationCurve VEKO_Input::DefaultSteeringCurve() {
  // The first two numbers of each key are speed and steering factor: full steering at standstill,
  // 0.2 of it at 100 and 0.15 at 200.
  return engine::AnimationCurve({{0, 1, 0, 0}, {100, 0.2f, 0, 0}, {200, 0.15f, 0, 0}});
}

void VEKO_Input::Reset() {
  steeringCurve = engine::AnimationCurve({{0, 1, 0, -0.0135f}, {100, 0.2f, -0.0015f, -0.001f}, {200, 0.15f, 0, 0}});
}

// Shares the caller's record, so later changes to it take effect on the next Update without
// another call. With a null record PlayerInputs stops early and the current values stay as they
// are.
void VEKO_Input::OverrideInputs(std::shared_ptr<VEKO_Inputs> overridedInputs) {
  inputs = std::move(overridedInputs);
  overridePlayerInputs = true;
}

// Copies the values into a record owned by this component. It is allocated once and reused, so
// calling this every frame costs no further allocation.
void VEKO_Input::OverrideInputs(const VEKO_Inputs& overridedInputs) {
  if (!overrideRecord_) overrideRecord_ = std::make_shared<VEKO_Inputs>();
  *overrideRecord_ = overridedInputs;
  inputs = overrideRecord_;
  overridePlayerInputs = true;
}

void VEKO_Input::ResetInputs() {
  // A new record is made because the current one may belong to the input manager or to an override
  // caller; zeroing it in place would wipe their values as well.
  inputs = std::make_shared<VEKO_Inputs>();
  counterSteerAmount = throttleInput = steerInput = brakeInput = handbrakeInput = clutchInput = nosInput = 0;
}

VEKO_InputManager* VEKO_Input::VEKOInputManager() {
  if (!inputManager_) inputManager_.Reset(VEKO_InputManager::Instance());
  return inputManager_.get();
}

void VEKO_Input::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  // Taking over the current control state keeps the first Update from seeing a change that never
  // happened.
  if (VEKO_CarController* car = CarController()) {
    lastCanControl = car->canControl;
    lastExternalControl = car->externalControl;
  }
  Subscribe();
}

void VEKO_Input::ReloadOnDisable() {
  VEKO_Component::ReloadOnDisable();
  Unsubscribe();
}

void VEKO_Input::Update() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  // When control changes hands, a fresh record stops the pedals held under the previous control
  // from carrying over.
  if (car->canControl != lastCanControl || car->externalControl != lastExternalControl)
    inputs = std::make_shared<VEKO_Inputs>();
  lastCanControl = car->canControl;
  lastExternalControl = car->externalControl;
  PlayerInputs();
  // With this flag set the car gets the clamped player values without automatic reverse, slip
  // correction or the speed curve.
  if (overrideExternalInputs) return;
  VehicleControlledInputs();
}

void VEKO_Input::PlayerInputs() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  // The manager's record is used only for a car the player drives; otherwise the record already
  // set, such as an override, stays in place.
  if (!overridePlayerInputs && car->canControl && !car->externalControl) {
    if (VEKO_InputManager* m = VEKOInputManager()) {
      if (!m->inputs) m->inputs = std::make_shared<VEKO_Inputs>();
      if (inputs != m->inputs) inputs = m->inputs;  // the same record most frames: no count traffic
    }
  }
  if (!inputs) return;
  const VEKO_Inputs& r = *inputs;
  throttleInput = engine::Mathf::Clamp01(r.throttleInput);
  brakeInput = engine::Mathf::Clamp01(r.brakeInput);
  handbrakeInput = engine::Mathf::Clamp01(r.handbrakeInput);
  clutchInput = engine::Mathf::Clamp01(r.clutchInput);
  nosInput = engine::Mathf::Clamp01(r.nosInput);
  const float speed = car->speed;
  // The x4 rule can push the steering past full lock; the car is never handed more than +-1.
  steerInput = engine::Mathf::Clamp(speed > 60 ? r.steerInput * 4 : r.steerInput, -1.0f, 1.0f);
  // The test sees the steering after the x4 rule: at speed 70 a raw 0.03 becomes 0.12 and cuts the
  // throttle, while 0.02 becomes 0.08 and doesn't.
  if (speed > 60 && std::fabs(steerInput) > 0.1f) throttleInput = 0;
}

// The steps build on each other: counter-steering changes the steering first, the limiter then
// caps that sum, and the curve scales what is left.
void VEKO_Input::VehicleControlledInputs() {
  VEKO_CarController* car = CarController();
  if (!car || !inputs) return;
  const VEKO_Inputs& r = *inputs;
  const float speed = car->speed;
  VEKO_Gearbox* gearbox = car->Gearbox();

  if (gearbox && gearbox->transmissionType == VEKO_Gearbox::TransmissionType::Automatic && autoReverse) {
    // Speed is negative when rolling backwards. A brake of 0.75 or more at a speed up to 1 selects
    // reverse, once, as a car already reversing is skipped. With the brake eased, reverse is held
    // until the car has slowed to -1: at -20 nothing shifts, at -0.5 gear 0 is selected.
    if (speed <= 1 && r.brakeInput >= 0.75f) {
      if (!car->reversingNow) gearbox->ShiftReverse();
    } else if (speed >= -1 && car->reversingNow) {
      gearbox->ShiftToGear(0);
    }
  }

  if (cutThrottleWhenShifting && car->shiftingNow) throttleInput = 0;

  // In reverse the brake pedal drives and the throttle pedal brakes. Both values come from the
  // record, because swapping the fields directly would overwrite one before it was read. A car
  // without a gearbox is treated like an automatic; other transmission types keep their pedals.
  if (inverseThrottleBrakeOnReverse && car->reversingNow &&
      (!gearbox || gearbox->transmissionType == VEKO_Gearbox::TransmissionType::Automatic)) {
    throttleInput = r.brakeInput;
    brakeInput = r.throttleInput;
  }

  if (counterSteering) {
    float s = 0;
    if (VEKO_Axle* front = car->FrontAxle()) {
      const VEKO_WheelCollider* l = front->leftWheelCollider.get();
      const VEKO_WheelCollider* rw = front->rightWheelCollider.get();
      // Mean sideways slip of the front wheels: 0.2 and 0.4 give 0.3.
      s = ((l ? l->wheelSlipAmountSideways : 0) + (rw ? rw->wheelSlipAmountSideways : 0)) / 2;
    }
    const float c = engine::Mathf::Clamp(s * counterSteerFactor, -1.0f, 1.0f);
    counterSteerAmount = c;
    // The correction only fills the room left to full lock, so the sum stays within -1 to 1:
    // steering 0.6 with a correction of 0.5 gives 0.6 + 0.5 * 0.4 = 0.8, and full lock gets none.
    steerInput = steerInput + c * (1 - std::fabs(steerInput));
  }

  if (steeringLimiter) {
    // Below 5 the method ends here, so neither the limiter nor the curve after it changes the
    // steering.
    if (std::fabs(speed) < 5) return;
    const auto& wheels = car->AllWheelColliders();
    float sum = 0;
    int count = 0;
    for (const auto& w : wheels) {
      if (const VEKO_WheelCollider* wc = w.get()) {
        sum += wc->wheelSlipAmountSideways;
        ++count;
      }
    }
    // Empty wheel references were not counted, and a car with no wheels must not divide by zero.
    if (count > 0) {
      const float a = sum / static_cast<float>(count);
      // More slip leaves less steering: a mean of 0.3 allows 0.7, so 0.9 is cut to 0.7. Slips of
      // opposite sign cancel out in the mean.
      const float m = engine::Mathf::Clamp(1 - std::fabs(a), -1.0f, 1.0f);
      if (m > 0) steerInput = engine::Mathf::Clamp(steerInput, -m, m);
      else
        steerInput = -engine::Mathf::Sign(a) * m;
    }
  }

  if (steeringCurve.length() > 0) {
    // With the default keys, steering 0.8 at speed 100 becomes 0.8 * 0.2 = 0.16. The absolute
    // speed makes reversing use the same curve.
    steerInput *= steeringCurve.Evaluate(std::fabs(speed));
    // A preset curve with factors above 1 must not hand the car more than full lock either.
    steerInput = engine::Mathf::Clamp(steerInput, -1.0f, 1.0f);
  }
}

bool VEKO_Input::Controllable() {
  VEKO_CarController* car = CarController();
  return car && car->IsControllableByPlayer();
}

void VEKO_Input::Inform(const std::string& message) {
  VEKO_Settings* s = VEKOSettings();
  // Messages reach the event hub only while the input debugger setting is on; the actions
  // themselves don't depend on it.
  if (s && s->useInputDebugger) VEKO_Events::Event_OnVEKOUIInformer(message);
}

void VEKO_Input::Subscribe() {
  // Dropping old subscriptions first keeps a second enable from hooking every handler twice, which
  // would make each toggle undo itself.
  Unsubscribe();
  engine::Ref<VEKO_Input> self(this);
  auto add = [&](auto& list, auto method) {
    // The callback holds a reference to the component and checks it, so an event that arrives
    // after the component is gone does nothing.
    auto id = list.Subscribe([self, method](auto... args) {
      if (VEKO_Input* in = self.get()) (in->*method)(args...);
    });
    // The remover keeps the list by reference, which works because these lists are static members
    // of the manager; the id is local and has to be copied.
    unsubscribers_.push_back([&list, id]() { list.Unsubscribe(id); });
  };
  using M = VEKO_InputManager;
  add(M::OnStartEngine, &VEKO_Input::VEKO_InputManager_OnStartEngine);
  add(M::OnStopEngine, &VEKO_Input::VEKO_InputManager_OnStopEngine);
  add(M::OnSteeringHelper, &VEKO_Input::VEKO_InputManager_OnSteeringHelper);
  add(M::OnTractionHelper, &VEKO_Input::VEKO_InputManager_OnTractionHelper);
  add(M::OnAngularDragHelper, &VEKO_Input::VEKO_InputManager_OnAngularDragHelper);
  add(M::OnABS, &VEKO_Input::VEKO_InputManager_OnABS);
  add(M::OnESP, &VEKO_Input::VEKO_InputManager_OnESP);
  add(M::OnTCS, &VEKO_Input::VEKO_InputManager_OnTCS);
  add(M::OnGearShiftedUp, &VEKO_Input::VEKO_InputManager_OnGearShiftedUp);
  add(M::OnGearShiftedDown, &VEKO_Input::VEKO_InputManager_OnGearShiftedDown);
  add(M::OnGearShiftedTo, &VEKO_Input::VEKO_InputManager_OnGearShiftedTo);
  add(M::OnGearShiftedToN, &VEKO_Input::VEKO_InputManager_OnGearShiftedToN);
  add(M::OnGearToggle, &VEKO_Input::VEKO_InputManager_OnGearToggle);
  add(M::OnAutomaticGear, &VEKO_Input::VEKO_InputManager_OnAutomaticGearChanged);
  add(M::OnPressedLowBeamLights, &VEKO_Input::VEKO_InputManager_OnPressedLowBeamLights);
  add(M::OnPressedHighBeamLights, &VEKO_Input::VEKO_InputManager_OnPressedHighBeamLights);
  add(M::OnPressedLeftIndicatorLights, &VEKO_Input::VEKO_InputManager_OnPressedLeftIndicatorLights);
  add(M::OnPressedRightIndicatorLights, &VEKO_Input::VEKO_InputManager_OnPressedRightIndicatorLights);
  add(M::OnPressedIndicatorLights, &VEKO_Input::VEKO_InputManager_OnPressedIndicatorLights);
  add(M::OnTrailerDetach, &VEKO_Input::VEKO_InputManager_OnTrailerDetach);
  add(M::OnRecord, &VEKO_Input::VEK_InputManager_OnRecord);
  add(M::OnReplay, &VEKO_Input::VEK_InputManager_OnReplay);
}

void VEKO_Input::Unsubscribe() {
  // Each remover cancels one subscription; clearing them afterwards makes a repeated call
  // harmless.
  for (auto& u : unsubscribers_) u();
  unsubscribers_.clear();
}

// Works as a toggle: a running engine is stopped. The state is read once up front, so message and
// action agree.
void VEKO_Input::VEKO_InputManager_OnStartEngine() {
  VEKO_CarController* car = CarController();
  VEKO_Engine* e = car ? car->Engine() : nullptr;
  if (!e || !Controllable()) return;
  const bool running = e->engineRunning;
  Inform(running ? "Killing Engine" : "Starting Engine");
  if (running) e->StopEngine();
  else
    e->StartEngine();
}

void VEKO_Input::VEKO_InputManager_OnStopEngine() {
  VEKO_CarController* car = CarController();
  VEKO_Engine* e = car ? car->Engine() : nullptr;
  if (!e || !Controllable()) return;
  Inform("Stopped Engine");
  e->StopEngine();
}

namespace {
// These helpers turn a missing car into a missing part, so each handler needs a single null check.
VEKO_Stability* StabilityOf(VEKO_CarController* car) { return car ? car->Stability() : nullptr; }
VEKO_Gearbox* GearboxOf(VEKO_CarController* car) { return car ? car->Gearbox() : nullptr; }
VEKO_Lights* LightsOf(VEKO_CarController* car) { return car ? car->Lights() : nullptr; }
}  // namespace

// Builds one handler per driving aid. The flag is flipped before the message is put together, so
// the text shows the new state; label must be a string literal, as it is joined to its neighbours
// at compile time.
#define VEKO_TOGGLE_AID(Handler, field, label)                           \
  void VEKO_Input::Handler() {                                           \
    VEKO_Stability* s = StabilityOf(CarController());                    \
    if (!s || !Controllable()) return;                                   \
    s->field = !s->field;                                                \
    Inform(std::string("Switched " label " To ") + TrueFalse(s->field)); \
  }
VEKO_TOGGLE_AID(VEKO_InputManager_OnSteeringHelper, steeringHelper, "Steering Helper")
VEKO_TOGGLE_AID(VEKO_InputManager_OnTractionHelper, tractionHelper, "Traction Helper")
VEKO_TOGGLE_AID(VEKO_InputManager_OnAngularDragHelper, angularDragHelper, "Angular Drag Helper")
VEKO_TOGGLE_AID(VEKO_InputManager_OnABS, ABS, "ABS")
VEKO_TOGGLE_AID(VEKO_InputManager_OnESP, ESP, "ESP")
VEKO_TOGGLE_AID(VEKO_InputManager_OnTCS, TCS, "TCS")
#undef VEKO_TOGGLE_AID

void VEKO_Input::VEKO_InputManager_OnGearShiftedUp() {
  VEKO_Gearbox* g = GearboxOf(CarController());
  if (!g || !Controllable()) return;
  g->ShiftUp();
  Inform("Shifted Up");
}

void VEKO_Input::VEKO_InputManager_OnGearShiftedDown() {
  VEKO_Gearbox* g = GearboxOf(CarController());
  if (!g || !Controllable()) return;
  g->ShiftDown();
  Inform("Shifted Down");
}

void VEKO_Input::VEKO_InputManager_OnGearShiftedTo(int gear) {
  VEKO_Gearbox* g = GearboxOf(CarController());
  if (!g || !Controllable()) return;
  g->ShiftToGear(gear);
  Inform("Shifted To: " + std::to_string(gear));
}

void VEKO_Input::VEKO_InputManager_OnGearShiftedToN() {
  VEKO_Gearbox* g = GearboxOf(CarController());
  if (!g || !Controllable()) return;
  using GS = VEKO_Gearbox::GearState;
  // Toggles neutral, but not in the middle of a shift. Leaving neutral goes to the forward state,
  // whatever was engaged before.
  if (!g->shiftingNow)
    g->currentGearState.gearState = g->currentGearState.gearState == GS::Neutral ? GS::InForwardGear : GS::Neutral;
  Inform(g->currentGearState.gearState == GS::Neutral ? "Shifted To N" : "Shifted From N");
}

void VEKO_Input::VEKO_InputManager_OnGearToggle(VEKO_Gearbox::TransmissionType type) {
  VEKO_Gearbox* g = GearboxOf(CarController());
  if (!g || !Controllable()) return;
  // Automatic reverse in VehicleControlledInputs works only with the Automatic type, so this
  // choice also turns it on or off.
  g->transmissionType = type;
  Inform("Automatic Gearbox = " + EnumName(type));
}

void VEKO_Input::VEKO_InputManager_OnAutomaticGearChanged(VEKO_Gearbox::SemiAutomaticDNRPGear position) {
  VEKO_Gearbox* g = GearboxOf(CarController());
  if (!g || !Controllable()) return;
  // Picking a selector position also changes the transmission type, which ends automatic reverse
  // and, for cars with a gearbox, the pedal swap.
  g->transmissionType = VEKO_Gearbox::TransmissionType::Automatic_DNRP;
  g->automaticGearSelector = position;
  Inform("Automatic Gearbox = " + EnumName(position));
}

void VEKO_Input::VEKO_InputManager_OnPressedLowBeamLights() {
  VEKO_Lights* l = LightsOf(CarController());
  if (!l || !Controllable()) return;
  l->lowBeamHeadlights = !l->lowBeamHeadlights;
  Inform(std::string("Switched Low Beam Lights To ") + TrueFalse(l->lowBeamHeadlights));
}

void VEKO_Input::VEKO_InputManager_OnPressedHighBeamLights() {
  VEKO_Lights* l = LightsOf(CarController());
  if (!l || !Controllable()) return;
  l->highBeamHeadlights = !l->highBeamHeadlights;
  Inform(std::string("Switched High Beam Lights To ") + TrueFalse(l->highBeamHeadlights));
}

void VEKO_Input::VEKO_InputManager_OnPressedLeftIndicatorLights() {
  VEKO_Lights* l = LightsOf(CarController());
  if (!l || !Controllable()) return;
  l->indicatorsLeft = !l->indicatorsLeft;
  // The left, right and all flags exclude each other: pressing left while all are flashing leaves
  // only left on.
  l->indicatorsRight = l->indicatorsAll = false;
  Inform(std::string("Switched Left Indicators To ") + TrueFalse(l->indicatorsLeft));
}

void VEKO_Input::VEKO_InputManager_OnPressedRightIndicatorLights() {
  VEKO_Lights* l = LightsOf(CarController());
  if (!l || !Controllable()) return;
  l->indicatorsRight = !l->indicatorsRight;
  l->indicatorsLeft = l->indicatorsAll = false;
  Inform(std::string("Switched Right Indicators To ") + TrueFalse(l->indicatorsRight));
}

void VEKO_Input::VEKO_InputManager_OnPressedIndicatorLights() {
  VEKO_Lights* l = LightsOf(CarController());
  if (!l || !Controllable()) return;
  l->indicatorsAll = !l->indicatorsAll;
  l->indicatorsLeft = l->indicatorsRight = false;
  Inform(std::string("Switched All Indicators To ") + TrueFalse(l->indicatorsAll));
}

void VEKO_Input::VEKO_InputManager_OnTrailerDetach() {
  VEKO_CarController* car = CarController();
  // Each link of the chain may be absent, and with no trailer attached the button does nothing.
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  VEKO_TrailerAttacher* attacher = addons ? addons->TrailAttacher() : nullptr;
  VEKO_TruckTrailer* trailer = attacher ? attacher->attachedTrailer.get() : nullptr;
  if (!trailer || !Controllable()) return;
  trailer->DetachTrailer();
  Inform("Trailer Detached");
}

void VEKO_Input::VEK_InputManager_OnRecord() {
  VEKO_CarController* car = CarController();
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  VEKO_Recorder* rec = addons ? addons->Recorder() : nullptr;
  if (!rec || !Controllable()) return;
  rec->Record();
  // The mode is read after the call, so the message reports the state the recorder has just
  // entered.
  Inform(rec->mode == VEKO_Recorder::RecorderMode::Record ? "Recording Started" : "Recording Stopped");
}

void VEKO_Input::VEK_InputManager_OnReplay() {
  VEKO_CarController* car = CarController();
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  VEKO_Recorder* rec = addons ? addons->Recorder() : nullptr;
  if (!rec || !Controllable()) return;
  rec->Play();
  // As with recording, the mode after the call tells whether the replay started or stopped.
  Inform(rec->mode == VEKO_Recorder::RecorderMode::Play ? "Replaying Started" : "Replaying Stopped");
}
