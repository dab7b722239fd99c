/*
 * Answers polled input queries from the current devices and passes fed events on to them.
 * BeginFrame drives a frame: it advances the clock, updates the input system, picks the axes table
 * and computes a value for each of its entries, which GetAxis and GetAxisRaw then look up by name.
 * The table, the axis states and the clock live in one shared PolledState, where states match
 * table entries by index. Queries for a device that is not there give false, zero or empty
 * results. At startup the file also installs the reader through which the UI gets its input.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touchscreen.h"
#include "engine/input/UiInputBridge.h"

namespace engine {

namespace {
// A key name of the table and its code, resolved again only when the name changes.
struct CachedKey {
  // The empty name pairs with KeyCode::None from the start, so a fresh entry is already consistent
  // and an unused key field of an axis costs no lookup.
  std::string name;
  KeyCode code = KeyCode::None;
  KeyCode Resolve(const std::string& current) {
    if (current != name) {
      name = current;
      code = current.empty() ? KeyCode::None : KeyCodes::FromName(current);
    }
    return code;
  }
};
// State of the table entry at the same index: value is the smoothed number, raw the target before
// smoothing. The cached keys belong to that entry's four key names.
struct AxisState {
  float value = 0;
  float raw = 0;
  CachedKey negative, positive, altNegative, altPositive;
};
struct PolledState {
  std::shared_ptr<InputAxes> table;
  bool explicitTable = false;
  int retryIn = 0;  // frames until settings/InputAxes.json is looked for again
  std::vector<AxisState> axes;
  // Axis names already reported as unknown, so a query repeated in each frame logs once.
  std::set<std::string, std::less<>> warned;
  // Sum of the frame times given to BeginFrame, in seconds; InputSystem::Update gets it as the
  // current time.
  double time = 0;
};
// Built on first use, so it is ready even when another file's static initializer calls in.
PolledState& P() {
  static PolledState p;
  return p;
}
const std::string kEmpty;

// Leaves p.table set in each case: a table given to SetAxes wins, then the settings, then the
// defaults. Both BeginFrame and the queries rely on that and dereference it without a check.
void ResolveTable() {
  PolledState& p = P();
  if (p.explicitTable) return;
  if (p.table && p.retryIn > 0) {
    --p.retryIn;
    return;
  }
  auto loaded = Assets::Settings<InputAxes>();
  if (loaded) {
    // States are matched by index, so those of another table would give its axes wrong starting
    // values. The same table loaded again keeps its smoothing.
    if (p.table != loaded) p.axes.clear();
    p.table = loaded;
    // A count this large in effect ends the search once the settings have been found.
    p.retryIn = 1 << 30;
  } else if (!p.table) {
    p.table = InputAxes::Defaults();
    p.axes.clear();
    // With the defaults in place the next 120 calls just count down, so a missing settings file is
    // not looked for in each frame.
    p.retryIn = 120;
  } else {
    p.retryIn = 120;
  }
}

// Steps v towards the target without passing it: from 0 to 1 at speed 3 and dt 0.1 gives 0.3, and
// 0.9 goes to 1.
float Move(float v, float target, float speed, float dt) {
  if (speed <= 0) return target;  // no rate given: follow at once rather than stick
  return Mathf::MoveTowards(v, target, speed * dt);
}
}  // namespace

namespace {
enum class Edge { Held, Down, Up };

// One lookup for the three key queries: the key's device, then held, pressed or released this frame.
bool KeyState(KeyCode key, Edge e) {
  if (KeyCodes::IsKeyboardKey(key)) {
    Keyboard* k = Keyboard::current();
    if (!k) return false;
    return e == Edge::Held ? k->IsDown(key) : e == Edge::Down ? k->WentDown(key) : k->WentUp(key);
  }
  if (KeyCodes::IsMouseButton(key)) {
    // The distance from Mouse0 is the button index, so Mouse0 + 2 asks for button 2. The Input
    // methods check the range before casting it.
    int b = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return e == Edge::Held   ? Input::GetMouseButton(b)
           : e == Edge::Down ? Input::GetMouseButtonDown(b)
                             : Input::GetMouseButtonUp(b);
  }
  if (KeyCodes::IsGamepadButton(key)) {
    Gamepad* g = Gamepad::current();
    if (!g) return false;
    auto b = static_cast<Gamepad::Button>(static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0));
    return e == Edge::Held ? g->IsDown(b) : e == Edge::Down ? g->WentDown(b) : g->WentUp(b);
  }
  return false;
}
}  // namespace

bool Input::GetKey(KeyCode key) { return KeyState(key, Edge::Held); }
bool Input::GetKeyDown(KeyCode key) { return KeyState(key, Edge::Down); }
bool Input::GetKeyUp(KeyCode key) { return KeyState(key, Edge::Up); }

// Covers the keyboard and the first three mouse buttons; gamepad buttons do not count.
bool Input::anyKey() {
  Keyboard* k = Keyboard::current();
  return (k && k->anyKey()) || GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2);
}
bool Input::anyKeyDown() {
  Keyboard* k = Keyboard::current();
  return (k && k->anyKeyDown()) || GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}

namespace {
// The strongest value among the axes of that name (several entries may share one, e.g. keys and a stick).
float AxisValue(std::string_view name, float AxisState::*field) {
  // The member pointer selects value or raw, so both public queries share this search.
  PolledState& p = P();
  if (!p.table) ResolveTable();
  float best = 0;
  bool found = false;
  // Both bounds are needed: after SetAxes the states are empty until BeginFrame sizes them to the
  // new table.
  for (size_t i = 0; i < p.table->axes.size() && i < p.axes.size(); ++i)
    if (p.table->axes[i].name == name) {
      found = true;
      // Compared by size but kept with its sign: 0.4 from keys and -0.9 from a stick give -0.9.
      if (std::fabs(p.axes[i].*field) > std::fabs(best)) best = p.axes[i].*field;
    }
  if (!found) {
    for (const auto& a : p.table->axes)
      if (a.name == name) return 0;  // known but not yet evaluated
    if (p.warned.insert(std::string(name)).second) Log::Error("Input axis {} is not set up", name);
  }
  return best;
}
}  // namespace

float Input::GetAxis(std::string_view name) { return AxisValue(name, &AxisState::value); }
float Input::GetAxisRaw(std::string_view name) { return AxisValue(name, &AxisState::raw); }

Vector3 Input::mousePosition() {
  Mouse* m = Mouse::current();
  if (!m) return {};
  Vector2 p = m->position();
  return {p.x, p.y, 0};
}
Vector2 Input::mouseScrollDelta() {
  Mouse* m = Mouse::current();
  return m ? m->scroll() : Vector2{};
}
bool Input::mousePresent() { return Mouse::current() != nullptr; }
bool Input::GetMouseButton(int button) {
  Mouse* m = Mouse::current();
  // The range is checked before the cast, so an index outside 0 to 4 reads as not held.
  return m && button >= 0 && button < 5 && m->IsDown(static_cast<Mouse::Button>(button));
}
bool Input::GetMouseButtonDown(int button) {
  Mouse* m = Mouse::current();
  return m && button >= 0 && button < 5 && m->WentDown(static_cast<Mouse::Button>(button));
}
bool Input::GetMouseButtonUp(int button) {
  Mouse* m = Mouse::current();
  return m && button >= 0 && button < 5 && m->WentUp(static_cast<Mouse::Button>(button));
}

int Input::touchCount() {
  Touchscreen* t = Touchscreen::current();
  return t ? static_cast<int>(t->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
  Touchscreen* t = Touchscreen::current();
  if (!t || index < 0 || index >= static_cast<int>(t->touches().size())) {
    Log::Error("Input::GetTouch: index {} is out of range ({} touches)", index, touchCount());
    return {};
  }
  return t->touches()[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return Touchscreen::current() != nullptr; }
Vector3 Input::acceleration() {
  Accelerometer* a = Accelerometer::current();
  return a ? a->acceleration() : Vector3{};
}
// Returns a reference, so the case without a keyboard needs a string that outlives the call.
const std::string& Input::inputString() {
  Keyboard* k = Keyboard::current();
  return k ? k->textThisFrame() : kEmpty;
}

// Null gives up the explicit table and goes back to settings or defaults at once. Clearing the
// states restarts smoothing from 0, and clearing the warnings lets a name that the new table lacks
// be logged again.
void Input::SetAxes(std::shared_ptr<InputAxes> axes) {
  PolledState& p = P();
  p.table = axes ? std::move(axes) : nullptr;
  p.explicitTable = p.table != nullptr;
  p.retryIn = 0;
  p.axes.clear();
  p.warned.clear();
  if (!p.table) ResolveTable();
}
// The reference holds as long as the table is in use; SetAxes, Reset or newly found settings may
// replace it.
const InputAxes& Input::axes() {
  if (!P().table) ResolveTable();
  return *P().table;
}

// Routes by the range the code falls in, the same way as KeyState, so a fed key is seen by GetKey.
// Other codes are ignored.
void Input::FeedKey(KeyCode key, bool down) {
  if (KeyCodes::IsKeyboardKey(key)) {
    if (Keyboard* k = Keyboard::current()) k->SetKey(key, down);
  } else if (KeyCodes::IsMouseButton(key)) {
    FeedMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), down);
  } else if (KeyCodes::IsGamepadButton(key)) {
    FeedGamepadButton(static_cast<Gamepad::Button>(static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0)),
                      down);
  }
}
void Input::FeedText(std::string_view utf8) {
  if (Keyboard* k = Keyboard::current()) k->AddText(utf8);
}
void Input::FeedMousePosition(Vector2 p) {
  if (Mouse* m = Mouse::current()) m->SetPosition(p);
}
void Input::FeedMouseButton(int button, bool down) {
  if (Mouse* m = Mouse::current(); m && button >= 0 && button < 5)
    m->SetButton(static_cast<Mouse::Button>(button), down);
}
void Input::FeedMouseScroll(Vector2 delta) {
  if (Mouse* m = Mouse::current()) m->AddScroll(delta);
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  Touchscreen* t = Touchscreen::current();
  if (!t) return;
  switch (phase) {
    case TouchPhase::Began: t->FingerDown(fingerId, position); break;
    case TouchPhase::Moved:
    // A stationary finger is passed on as a move to the position given.
    case TouchPhase::Stationary: t->FingerMove(fingerId, position); break;
    case TouchPhase::Ended: t->FingerUp(fingerId, position); break;
    case TouchPhase::Canceled: t->FingerCancel(fingerId); break;
  }
}
// Tilt and gamepad feeds create their device when it is missing, while keyboard, mouse and touch
// feeds are dropped without one.
void Input::FeedAcceleration(Vector3 g) {
  Accelerometer* a = Accelerometer::current();
  if (!a) a = &InputSystem::AddDevice<Accelerometer>();
  a->SetAcceleration(g);
}
void Input::FeedGamepadButton(Gamepad::Button b, bool down) {
  Gamepad* g = Gamepad::current();
  if (!g) g = &InputSystem::AddDevice<Gamepad>();
  g->SetButton(b, down);
}
void Input::FeedGamepadAxis(Gamepad::Axis a, float value) {
  Gamepad* g = Gamepad::current();
  if (!g) g = &InputSystem::AddDevice<Gamepad>();
  g->SetAxis(a, value);
}

void Input::BeginFrame(float dt) {
  // Without a world there is no frame time to take, so the frame counts as 0 seconds long.
  if (dt < 0) dt = World::CurrentOrNull() ? Time::unscaledDeltaTime() : 0;
  // A NaN or infinite step would stay in p.time for good, and a negative one would turn the clock
  // back.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  PolledState& p = P();
  p.time += dt;
  InputSystem::Update(p.time);

  ResolveTable();
  const auto& table = p.table->axes;
  // Resizing keeps the smoothed values of existing entries and starts added ones at 0.
  p.axes.resize(table.size());
  Mouse* mouse = Mouse::current();
  Gamepad* pad = Gamepad::current();
  Keyboard* keyboard = Keyboard::current();
  for (size_t i = 0; i < table.size(); ++i) {
    const InputAxis& a = table[i];
    AxisState& s = p.axes[i];
    switch (a.type) {
      case InputAxis::Type::KeyOrMouseButton: {
        auto held = [keyboard](CachedKey& key, const std::string& name) {
          KeyCode k = key.Resolve(name);
          // Keyboard keys use the pointer fetched before the loop, which spares a device lookup
          // for each name; mouse and gamepad codes go through GetKey.
          if (KeyCodes::IsKeyboardKey(k)) return keyboard && keyboard->IsDown(k);
          return k != KeyCode::None && Input::GetKey(k);
        };
        float target = 0;
        // The main and alternative keys count once even when both are held, and opposite
        // directions cancel to 0.
        if (held(s.positive, a.positiveButton) || held(s.altPositive, a.altPositiveButton)) target += 1;
        if (held(s.negative, a.negativeButton) || held(s.altNegative, a.altNegativeButton)) target -= 1;
        if (a.invert) target = -target;
        // Snap drops the old direction's remainder: at 0.6 with the negative key pressed, the
        // value moves from 0 towards -1 instead of first running down from 0.6.
        if (a.snap && target != 0 && s.value != 0 && (target > 0) != (s.value > 0)) s.value = 0;
        // Sensitivity is the rate towards a held direction, gravity the rate back to 0 after
        // release.
        s.value = target != 0 ? Move(s.value, target, a.sensitivity, dt) : Move(s.value, 0, a.gravity, dt);
        s.raw = target;
        break;
      }
      case InputAxis::Type::MouseMovement: {
        float v = 0;
        // Mouse deltas already are amounts per frame, so they are neither smoothed nor multiplied
        // by dt. Axis 0 is x, 1 is y and other numbers read the wheel.
        if (mouse) v = a.axis == 0 ? mouse->delta().x : a.axis == 1 ? mouse->delta().y : mouse->scroll().y;
        v *= a.sensitivity;
        if (a.invert) v = -v;
        s.value = s.raw = v;
        break;
      }
      case InputAxis::Type::JoystickAxis: {
        float v = 0;
        if (pad && a.axis >= 0 && a.axis < static_cast<int>(Gamepad::Axis::Count))
          v = pad->axis(static_cast<Gamepad::Axis>(a.axis));
        // Cuts without rescaling: with a dead zone of 0.2, 0.19 reads 0 and 0.21 stays 0.21.
        if (std::fabs(v) < a.dead) v = 0;
        if (a.invert) v = -v;
        s.value = s.raw = v;
        break;
      }
    }
  }
}

// The next query or BeginFrame resolves a table again, since none is left.
void Input::Reset() {
  InputSystem::Reset();
  PolledState& p = P();
  p.table.reset();
  p.explicitTable = false;
  p.retryIn = 0;
  p.axes.clear();
  p.warned.clear();
  p.time = 0;
}

}  // namespace engine

namespace engine {
namespace {
// The UI toolkit reads pointers and typed text through the bridge.
const bool kUiBridgeInstalled = (UiInputBridge::SetReader([](UiInputBridge::Snapshot& s) {
                                   // The comma expression turns the SetReader call into an
                                   // initializer, so the reader is installed before anything calls
                                   // into this file at run time. Mouse and touch fields are left
                                   // as they came when the device is missing.
                                   if (Mouse* m = Mouse::current()) {
                                     s.mouseMoved = m->everMoved();
                                     s.mousePosition = m->position();
                                     s.leftWentDown = m->WentDown(Mouse::Button::Left);
                                     s.leftWentUp = m->WentUp(Mouse::Button::Left);
                                     s.scroll = m->scroll();
                                   }
                                   if (Touchscreen* t = Touchscreen::current()) s.touches = t->touches();
                                   s.text = Input::inputString();
                                   s.backspace = Input::GetKeyDown(KeyCode::Backspace);
                                   s.submit = Input::GetKeyDown(KeyCode::Return) ||
                                              Input::GetKeyDown(KeyCode::KeypadEnter) ||
                                              Input::GetKeyDown(KeyCode::Escape);
                                 }),
                                 true);
}  // namespace
}  // namespace engine
