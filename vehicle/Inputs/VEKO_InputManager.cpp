/*
 * Collects player input from one of three sources per frame: touch controls, named axes and keys,
 * or an input-action asset. Update picks the source from the settings, and the chosen reader
 * overwrites fields of the shared record in place, so holders of the pointer see the new values.
 * Commands take a separate path: a polled key or a bound action calls a command method, which
 * raises a static event. Action callbacks are attached when the asset is first obtained and
 * detached again in Awake and OnDestroy. An override stops the reading in Update but leaves
 * attached callbacks in place.
 */
#include "vehicle/Inputs/VEKO_InputManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputActionMap.h"
#include "vehicle/Inputs/VEKO_InputActionAsset.h"
#include "vehicle/Inputs/VEKO_MobileInputs.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_InputManager)

namespace {

// The argument types are deduced from both the event and the values, so they must match exactly:
// an event of int needs an int, not a short or an enum.
template <class... A>
void RaiseIfHeard(const VEKO_EventList<A...>& e, A... args) {
  if (e.Count() > 0) e.Raise(args...);
}

float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

}  // namespace

// The commands touch no member of the manager. They act only through static events, so a command
// with no subscriber does nothing and is not remembered for later.
void VEKO_InputManager::StartEngine() { RaiseIfHeard(OnStartEngine); }
void VEKO_InputManager::StopEngine() { RaiseIfHeard(OnStopEngine); }
void VEKO_InputManager::GearShiftUp() { RaiseIfHeard(OnGearShiftedUp); }
void VEKO_InputManager::GearShiftDown() { RaiseIfHeard(OnGearShiftedDown); }
void VEKO_InputManager::GearShiftToN() { RaiseIfHeard(OnGearShiftedToN); }
void VEKO_InputManager::ToggleGear(VEKO_Gearbox::TransmissionType transmissionType) {
  RaiseIfHeard(OnGearToggle, transmissionType);
}
void VEKO_InputManager::AutomaticGear(VEKO_Gearbox::SemiAutomaticDNRPGear semiAutomaticDNRPGear) {
  RaiseIfHeard(OnAutomaticGear, semiAutomaticDNRPGear);
}
void VEKO_InputManager::ChangeCamera() { RaiseIfHeard(OnChangedCamera); }
void VEKO_InputManager::LookBackCamera(bool state) { RaiseIfHeard(OnLookBackCamera, state); }
void VEKO_InputManager::HoldOrbitCamera(bool state) { RaiseIfHeard(OnHoldOrbitCamera, state); }
void VEKO_InputManager::LowBeamHeadlights() { RaiseIfHeard(OnPressedLowBeamLights); }
void VEKO_InputManager::HighBeamHeadlights() { RaiseIfHeard(OnPressedHighBeamLights); }
void VEKO_InputManager::IndicatorLeftlights() { RaiseIfHeard(OnPressedLeftIndicatorLights); }
void VEKO_InputManager::IndicatorRightlights() { RaiseIfHeard(OnPressedRightIndicatorLights); }
void VEKO_InputManager::Indicatorlights() { RaiseIfHeard(OnPressedIndicatorLights); }
void VEKO_InputManager::SteeringHelper() { RaiseIfHeard(OnSteeringHelper); }
void VEKO_InputManager::TractionHelper() { RaiseIfHeard(OnTractionHelper); }
void VEKO_InputManager::AngularDragHelper() { RaiseIfHeard(OnAngularDragHelper); }
void VEKO_InputManager::ABS() { RaiseIfHeard(OnABS); }
void VEKO_InputManager::ESP() { RaiseIfHeard(OnESP); }
void VEKO_InputManager::TCS() { RaiseIfHeard(OnTCS); }
void VEKO_InputManager::Record() { RaiseIfHeard(OnRecord); }
void VEKO_InputManager::Replay() { RaiseIfHeard(OnReplay); }
void VEKO_InputManager::TrailDetach() { RaiseIfHeard(OnTrailerDetach); }
void VEKO_InputManager::Options() { RaiseIfHeard(OnOptions); }

// Neutral has its own event, so no gear number stands for it. The numbered handlers send a
// zero-based index, so third gear sends 2. They are static because the events are.
void VEKO_InputManager::NGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedToN); }
void VEKO_InputManager::_1stGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, 0); }
void VEKO_InputManager::_2ndGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, 1); }
void VEKO_InputManager::_3rdGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, 2); }
void VEKO_InputManager::_4thGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, 3); }
void VEKO_InputManager::_5thGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, 4); }
void VEKO_InputManager::_6thGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, 5); }
void VEKO_InputManager::_RGear_performed(const Context&) { RaiseIfHeard(OnGearShiftedTo, -1); }
void VEKO_InputManager::_Gear_canceled(const Context&) { RaiseIfHeard(OnGearShiftedTo, -2); }

// Most of these commands also have an overload taking a Context, so the cast to M is needed to
// pick the form without arguments. A new command with such an overload needs the same cast or the
// call is ambiguous.
void VEKO_InputManager::RegisterMethods_(engine::MethodTable& t) {
  using M = void (VEKO_InputManager::*)();
  t.Add("StartEngine", static_cast<M>(&VEKO_InputManager::StartEngine));
  t.Add("StopEngine", static_cast<M>(&VEKO_InputManager::StopEngine));
  t.Add("GearShiftUp", static_cast<M>(&VEKO_InputManager::GearShiftUp));
  t.Add("GearShiftDown", static_cast<M>(&VEKO_InputManager::GearShiftDown));
  t.Add("GearShiftToN", static_cast<M>(&VEKO_InputManager::GearShiftToN));
  t.Add("ChangeCamera", static_cast<M>(&VEKO_InputManager::ChangeCamera));
  t.Add("LowBeamHeadlights", static_cast<M>(&VEKO_InputManager::LowBeamHeadlights));
  t.Add("HighBeamHeadlights", static_cast<M>(&VEKO_InputManager::HighBeamHeadlights));
  t.Add("IndicatorLeftlights", static_cast<M>(&VEKO_InputManager::IndicatorLeftlights));
  t.Add("IndicatorRightlights", static_cast<M>(&VEKO_InputManager::IndicatorRightlights));
  t.Add("Indicatorlights", static_cast<M>(&VEKO_InputManager::Indicatorlights));
  t.Add("SteeringHelper", static_cast<M>(&VEKO_InputManager::SteeringHelper));
  t.Add("TractionHelper", static_cast<M>(&VEKO_InputManager::TractionHelper));
  t.Add("AngularDragHelper", static_cast<M>(&VEKO_InputManager::AngularDragHelper));
  t.Add("ABS", static_cast<M>(&VEKO_InputManager::ABS));
  t.Add("ESP", static_cast<M>(&VEKO_InputManager::ESP));
  t.Add("TCS", static_cast<M>(&VEKO_InputManager::TCS));
  t.Add("Record", static_cast<M>(&VEKO_InputManager::Record));
  t.Add("Replay", static_cast<M>(&VEKO_InputManager::Replay));
  t.Add("TrailDetach", static_cast<M>(&VEKO_InputManager::TrailDetach));
  t.Add("Options", static_cast<M>(&VEKO_InputManager::Options));
  // These two take the held state as a bool and have no overload, so their address is already
  // unambiguous.
  t.Add("HoldOrbitCamera", &VEKO_InputManager::HoldOrbitCamera);
  t.Add("LookBackCamera", &VEKO_InputManager::LookBackCamera);
}

void VEKO_InputManager::OverrideInputs(std::shared_ptr<VEKO_Inputs> overriddenInputs) {
  // The pointer is adopted, not copied, so the caller can go on changing the record and readers of
  // this manager see it. A null pointer is accepted here and replaced by a fresh record in the
  // next Update.
  inputs = std::move(overriddenInputs);
  overrideInputs = true;
}

void VEKO_InputManager::Awake() {
  engine::World::Current().DontDestroyOnLoad(sceneObject());
  // Callbacks must go before the asset is released, because the registrations hold raw action
  // pointers that the asset keeps valid. With the asset pointer empty, the next action read
  // fetches it again and binds anew.
  UnregisterActionCallbacks();
  inputActionsInstance.reset();
  // The override flag is not touched here, so if it is already set the fresh record receives no
  // device values until the override is lifted.
  inputs = std::make_shared<VEKO_Inputs>();
}

void VEKO_InputManager::Update() {
  // The null check comes before the override check, so readers get a valid record after Update
  // even when a null override was handed in.
  if (!inputs) inputs = std::make_shared<VEKO_Inputs>();
  // Leaving here also skips the key polling in KeyboardInputs, so commands from polled keys stop
  // along with the axis values.
  if (overrideInputs) return;
  VEKO_Settings* settings = VEKOSettings();
  // Without a settings record the keyboard path is taken, and that path then defaults to input
  // actions.
  if (settings && settings->mobileControllerEnabled) MobileInputs();
  else
    KeyboardInputs();
}

void VEKO_InputManager::OnDestroy() { UnregisterActionCallbacks(); }

std::shared_ptr<VEKO_Inputs> VEKO_InputManager::MobileInputs() {
  if (!inputs) inputs = std::make_shared<VEKO_Inputs>();
  // Copies the values the touch reader last computed, which are already clamped there. Clutch and
  // mouse values are not written on this path, and when the scene has no touch reader the whole
  // record keeps its previous contents.
  if (VEKO_MobileInputs* m = VEKO_MobileInputs::Instance()) {
    inputs->throttleInput = m->throttleInput;
    inputs->brakeInput = m->brakeInput;
    inputs->steerInput = m->steerInput;
    inputs->handbrakeInput = m->ebrakeInput;
    inputs->nosInput = m->nosInput;
  }
  return inputs;
}

std::shared_ptr<VEKO_Inputs> VEKO_InputManager::KeyboardInputs() {
  using engine::Input;
  using engine::KeyCode;
  if (!inputs) inputs = std::make_shared<VEKO_Inputs>();
  VEKO_Settings* settings = VEKOSettings();
  const bool actions = settings ? settings->useNewInputSystem : true;

  if (!actions) {
    inputs->throttleInput = Clamp(Input::GetAxis("VEKO_Throttle"), 0, 1);
    // The brake axis counts downwards: a reading of -0.6 becomes 0.6, while a positive reading
    // becomes negative and is clamped to 0.
    inputs->brakeInput = Clamp(-Input::GetAxis("VEKO_Brake"), 0, 1);
    inputs->steerInput = Clamp(Input::GetAxis("VEKO_Steering"), -1, 1);
    inputs->clutchInput = Clamp(Input::GetAxis("VEKO_Clutch"), 0, 1);
    inputs->handbrakeInput = Clamp(Input::GetAxis("VEKO_Handbrake"), 0, 1);
    inputs->nosInput = Clamp(Input::GetAxis("VEKO_Nos"), 0, 1);
    inputs->mouseInput = {Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")};

    // GetKeyDown is true only in the frame the key goes down, so holding a key gives one command
    // and not one per frame. This relies on the method running once a frame.
    if (Input::GetKeyDown(KeyCode::I)) StartEngine();
    if (Input::GetKeyDown(KeyCode::O)) StopEngine();
    if (Input::GetKeyDown(KeyCode::LeftShift)) GearShiftUp();
    if (Input::GetKeyDown(KeyCode::LeftControl)) GearShiftDown();
    if (Input::GetKeyDown(KeyCode::C)) ChangeCamera();
    if (Input::GetKeyDown(KeyCode::L)) LowBeamHeadlights();
    if (Input::GetKeyDown(KeyCode::K)) HighBeamHeadlights();
    if (Input::GetKeyDown(KeyCode::Q)) IndicatorLeftlights();
    if (Input::GetKeyDown(KeyCode::E)) IndicatorRightlights();
    if (Input::GetKeyDown(KeyCode::Z)) Indicatorlights();
    // Raised every frame with the current key state, so subscribers get repeated false values
    // while the key is up. The action path instead raises it only on press and release.
    LookBackCamera(Input::GetKey(KeyCode::B));
    if (Input::GetKeyDown(KeyCode::R)) Record();
    if (Input::GetKeyDown(KeyCode::P)) Replay();
    if (Input::GetKeyDown(KeyCode::T)) TrailDetach();
    return inputs;
  }

  // Runs until an asset is obtained, then not again until Awake clears the pointer. That keeps
  // each callback bound once; binding on every frame would raise a command many times for one
  // press.
  if (!inputActionsInstance) {
    inputActionsInstance = VEKO_InputActionAsset::Get();
    if (!inputActionsInstance) return inputs;  // no asset yet: looked for again next frame
    inputActionsInstance->Enable();
    RegisterActionCallbacks();
  }

  // An asset shorter than the layout reads 0 for the missing actions.
  inputs->throttleInput = ReadFloat(0, 0);
  inputs->brakeInput = ReadFloat(0, 1);
  inputs->steerInput = ReadFloat(0, 2);
  inputs->handbrakeInput = ReadFloat(0, 3);
  // Actions are addressed by position, so reordering the asset changes what is read here. The
  // positions skipped between 3 and 22 belong to commands, which arrive through callbacks instead
  // of being polled.
  inputs->nosInput = ReadFloat(0, 12);
  inputs->clutchInput = ReadFloat(0, 22);
  engine::InputAction* look = ActionAt(1, 0);
  inputs->mouseInput = look ? look->ReadValue<engine::Vector2>() : engine::Vector2{};
  return inputs;
}

// Checks the map index first, then the action index within that map. With 20 actions in map 0,
// ActionAt(0, 22) gives null, so ReadFloat returns 0 for the clutch and a binding to that slot is
// skipped.
engine::InputAction* VEKO_InputManager::ActionAt(int map, int action) const {
  if (!inputActionsInstance || map < 0 || map >= static_cast<int>(inputActionsInstance->mapCount())) return nullptr;
  const engine::InputActionMap* m = inputActionsInstance->actionMaps()[static_cast<size_t>(map)].get();
  if (!m || action < 0 || action >= static_cast<int>(m->actionCount())) return nullptr;
  return m->actions()[static_cast<size_t>(action)].get();
}

float VEKO_InputManager::ReadFloat(int map, int action) const {
  engine::InputAction* a = ActionAt(map, action);
  return a ? a->ReadValue<float>() : 0.0f;
}

// Binds by the same map and action positions that the polling uses, so both must change together
// when the asset layout changes. The caller must have set inputActionsInstance first; without it
// every lookup gives null and nothing is bound.
void VEKO_InputManager::RegisterActionCallbacks() {
  using Handler = void (VEKO_InputManager::*)(const Context&);
  using StaticHandler = void (*)(const Context&);
  engine::Ref<VEKO_InputManager> self(this);
  // The Handler parameter type picks the overload taking a Context when a name such as StartEngine
  // is passed in.
  auto bind = [&](int map, int action, Handler h, bool canceled = false) {
    engine::InputAction* a = ActionAt(map, action);
    if (!a) return;
    // The handler outlives this function, so it copies the reference and the method pointer
    // instead of capturing locals by reference. The manager is looked up again at each call, and
    // the call is dropped when the reference yields null.
    auto fn = [self, h](const Context& c) {
      if (VEKO_InputManager* m = self.get()) (m->*h)(c);
    };
    engine::HandlerId id = canceled ? a->canceled.Add(fn) : a->performed.Add(fn);
    registrations_.push_back({a, id, canceled});
  };
  auto bindStatic = [&](int map, int action, StaticHandler h) {
    engine::InputAction* a = ActionAt(map, action);
    if (!a) return;
    // Static handlers need no manager, but they are recorded as well so that they are removed with
    // the rest.
    registrations_.push_back({a, a->performed.Add([h](const Context& c) { h(c); }), false});
  };

  bind(0, 4, &VEKO_InputManager::StartEngine);
  bind(0, 5, &VEKO_InputManager::LowBeamHeadlights);
  bind(0, 6, &VEKO_InputManager::HighBeamHeadlights);
  bind(0, 7, &VEKO_InputManager::IndicatorRightlights);
  bind(0, 8, &VEKO_InputManager::IndicatorLeftlights);
  bind(0, 9, &VEKO_InputManager::Indicatorlights);
  bind(0, 10, &VEKO_InputManager::GearShiftUp);
  bind(0, 11, &VEKO_InputManager::GearShiftDown);
  bind(0, 13, &VEKO_InputManager::TrailDetach);
  bindStatic(0, 14, &VEKO_InputManager::NGear_performed);
  bindStatic(0, 15, &VEKO_InputManager::_1stGear_performed);
  bindStatic(0, 16, &VEKO_InputManager::_2ndGear_performed);
  bindStatic(0, 17, &VEKO_InputManager::_3rdGear_performed);
  bindStatic(0, 18, &VEKO_InputManager::_4thGear_performed);
  bindStatic(0, 19, &VEKO_InputManager::_5thGear_performed);
  bindStatic(0, 20, &VEKO_InputManager::_6thGear_performed);
  bindStatic(0, 21, &VEKO_InputManager::_RGear_performed);
  bind(1, 1, &VEKO_InputManager::ChangeCamera);
  bind(1, 2, &VEKO_InputManager::LookBackCameraPerformed);
  // The same action is bound twice: performed sends true and canceled sends false, which together
  // give subscribers a held state.
  bind(1, 2, &VEKO_InputManager::LookBackCameraCanceled, true);
  bind(1, 4, &VEKO_InputManager::HoldOrbitCameraPerformed);
  bind(1, 4, &VEKO_InputManager::HoldOrbitCameraCanceled, true);
  bind(2, 0, &VEKO_InputManager::Record);
  bind(2, 1, &VEKO_InputManager::Replay);
}

void VEKO_InputManager::UnregisterActionCallbacks() {
  // The asset outlives this manager; its actions must not call back into a destroyed one.
  for (const Registration& r : registrations_) {
    // An id must go back to the list it came from, since performed and canceled hand out ids
    // separately.
    if (r.canceled) r.action->canceled.Remove(r.id);
    else
      r.action->performed.Remove(r.id);
  }
  // Clearing the list makes a second call harmless, for instance OnDestroy after Awake with no
  // asset bound in between.
  registrations_.clear();
}
