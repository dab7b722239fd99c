/*
 * Owns the devices and drives a frame of input for them, for the enabled actions and for the
 * running rebinds. The whole state sits in one object that S() creates on first use, and the
 * default devices are added when something first needs them. Update works in a fixed order:
 * devices take their new frame, then actions evaluate, then rebinds poll. Changes to the set of
 * devices or to their enabled flags raise a generation number that tells users of controls to look
 * them up again.
 */
#include "engine/input/InputSystem.h"
#include "engine/math/TextFormat.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputAction.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/RebindingOperation.h"
#include "engine/input/Touchscreen.h"

namespace engine {

namespace {
// Devices are owned here, but enabled actions are plain pointers, so an action must unregister
// before it is destroyed. Rebinds are shared and stay alive while they are listed.
struct State {
  std::vector<std::unique_ptr<InputDevice>> devices;
  std::vector<InputAction*> enabled;
  std::vector<std::shared_ptr<RebindingOperation>> rebinds;
  Event<Object&, InputActionChange> onChange;
  uint64_t generation = 1;
  int64_t updates = 0;
  int nextDeviceId = 1;
  bool defaultsAdded = false;
};
// Lives for the whole process: actions held by other static objects unregister during exit.
State& S() {
  static State* s = new State();
  return *s;
}
void EnsureDefaults() {
  State& s = S();
  if (s.defaultsAdded) return;
  // Set before the devices are added, so the nested Add calls find it set and do not come back
  // here.
  s.defaultsAdded = true;
  InputSystem::AddDevice<Keyboard>();
  InputSystem::AddDevice<Mouse>();
  InputSystem::AddDevice<Touchscreen>();
}
// "<Keyboard>/w" -> ("Keyboard", "w"); false for anything else.
bool SplitPath(std::string_view path, std::string_view& layout, std::string_view& control) {
  // "<Gamepad>/leftStick/up" gives "Gamepad" and "leftStick/up": later slashes stay in the control
  // name. Both results are views into path and live no longer than its text.
  if (path.size() < 4 || path[0] != '<') return false;
  size_t close = path.find('>');
  if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return false;
  layout = path.substr(1, close - 1);
  control = path.substr(close + 2);
  return !layout.empty() && !control.empty();
}
}  // namespace

void InputSystem::Add(std::unique_ptr<InputDevice> d) {
  State& s = S();
  if (!s.defaultsAdded && d->layout() != "Keyboard") EnsureDefaults();
  s.defaultsAdded = true;
  d->deviceId_ = s.nextDeviceId++;
  d->added_ = true;
  // Sensors stay off until the game enables them.
  if (d->layout() == "Accelerometer") d->enabled_ = false;
  s.devices.push_back(std::move(d));
  ++s.generation;
}

// Destroys the device, so pointers to it or its controls are dead afterwards. A device that is not
// in the list is ignored.
void InputSystem::RemoveDevice(InputDevice& device) {
  State& s = S();
  auto it = std::find_if(s.devices.begin(), s.devices.end(), [&](const auto& d) { return d.get() == &device; });
  if (it == s.devices.end()) return;
  s.devices.erase(it);
  ++s.generation;
}

const std::vector<std::unique_ptr<InputDevice>>& InputSystem::devices() {
  EnsureDefaults();
  return S().devices;
}

InputDevice* InputSystem::FindDevice(std::string_view layout) {
  EnsureDefaults();
  auto& ds = S().devices;
  // Searched from the back so that the newest device wins. A disabled device is found as well.
  for (auto it = ds.rbegin(); it != ds.rend(); ++it)
    if (TextFormat::EqualsIgnoreCase((*it)->layout(), layout)) return it->get();
  return nullptr;
}

void InputSystem::EnableDevice(InputDevice& device) {
  // The generation moves only on a real change, so repeated calls cause no needless lookups.
  if (device.enabled_) return;
  device.enabled_ = true;
  ++S().generation;
}

void InputSystem::DisableDevice(InputDevice& device) {
  if (!device.enabled_) return;
  device.enabled_ = false;
  ++S().generation;
}

const InputControl* InputSystem::FindControl(std::string_view path) {
  std::string_view layout, control;
  if (!SplitPath(path, layout, control)) return nullptr;
  InputDevice* d = FindDevice(layout);
  return d ? d->FindControl(control) : nullptr;
}

bool InputSystem::IsValidControlPath(std::string_view path) {
  std::string_view layout, control;
  // Asks the layout's template and not the device list, so the answer does not depend on what is
  // connected.
  if (!SplitPath(path, layout, control)) return false;
  const InputDevice* t = LayoutTemplate(layout);
  return t && t->FindControl(control);
}

Event<Object&, InputActionChange>& InputSystem::onActionChange() { return S().onChange; }

uint64_t InputSystem::deviceGeneration() { return S().generation; }
int64_t InputSystem::updateCount() { return S().updates; }

void InputSystem::DisposeRebindsOf(const InputAction& a) {
  // A copy, since an operation that unregisters itself while being disposed would change the list
  // during the loop.
  auto rebinds = S().rebinds;
  for (auto& op : rebinds)
    if (op->action() == &a) op->Dispose();
}

void InputSystem::RegisterEnabled(InputAction& a) {
  auto& e = S().enabled;
  if (std::find(e.begin(), e.end(), &a) == e.end()) e.push_back(&a);
}
void InputSystem::UnregisterEnabled(InputAction& a) {
  auto& e = S().enabled;
  e.erase(std::remove(e.begin(), e.end(), &a), e.end());
}

void InputSystem::RegisterRebind(const std::shared_ptr<RebindingOperation>& op) {
  auto& r = S().rebinds;
  if (std::find(r.begin(), r.end(), op) == r.end()) r.push_back(op);
}
void InputSystem::UnregisterRebind(const RebindingOperation* op) {
  auto& r = S().rebinds;
  r.erase(std::remove_if(r.begin(), r.end(), [&](const auto& p) { return p.get() == op; }), r.end());
}

void InputSystem::Update(double time) {
  EnsureDefaults();
  State& s = S();
  // Raised first, so callbacks run below already see the new frame's number.
  ++s.updates;
  for (auto& d : s.devices) d->BeginFrame();
  auto actions = s.enabled;  // callbacks may enable or disable actions
  // Each pointer is looked up in the live list again before use, because an earlier callback may
  // have disabled or destroyed that action. One enabled during this loop waits for the next
  // Update.
  for (InputAction* a : actions)
    if (std::find(s.enabled.begin(), s.enabled.end(), a) != s.enabled.end()) a->Evaluate(time);
  auto rebinds = s.rebinds;
  for (auto& op : rebinds)
    if (op->started() && !op->completed() && !op->canceled()) op->Poll();
}

void InputSystem::Reset() {
  State& s = S();
  // Rebinds are disposed while the devices still exist. Device ids, the update count and the
  // change listeners carry on.
  auto rebinds = s.rebinds;
  for (auto& op : rebinds) op->Dispose();
  s.rebinds.clear();
  s.devices.clear();
  s.defaultsAdded = false;
  ++s.generation;
  EnsureDefaults();
}

}  // namespace engine
