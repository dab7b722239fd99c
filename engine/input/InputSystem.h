#pragma once
// The devices, the enabled actions and the running rebinds; updated once per frame by Input::BeginFrame.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputDevice.h"

namespace engine {

class InputAction;
class RebindingOperation;

enum class InputActionChange {
  ActionEnabled,
  ActionDisabled,
  ActionMapEnabled,
  ActionMapDisabled,
  BoundControlsChanged
};

class InputSystem {
 public:
  // A keyboard, a mouse and a touchscreen exist from the start; gamepads and the accelerometer are
  // added when the app finds them (or a test adds them).
  template <class T>
  static T& AddDevice() {
    auto d = std::make_unique<T>();
    T& ref = *d;
    Add(std::move(d));
    return ref;
  }
  static void RemoveDevice(InputDevice& device);
  static const std::vector<std::unique_ptr<InputDevice>>& devices();
  // The most recently added device of a layout, or nullptr.
  static InputDevice* FindDevice(std::string_view layout);
  static void EnableDevice(InputDevice& device);
  static void DisableDevice(InputDevice& device);

  // Control lookup by path "<Layout>/control"; nullptr when no added device has it.
  static const InputControl* FindControl(std::string_view path);
  // Whether a path names a control of a known layout (the device need not be connected).
  static bool IsValidControlPath(std::string_view path);

  // Actions, maps and assets report changes here: the object is the action, map or asset that changed.
  static Event<Object&, InputActionChange>& onActionChange();

  // Advances every device a frame, evaluates enabled actions and polls rebinds (Input::BeginFrame).
  static void Update(double time);
  // Back to the start state: default devices only, no rebinds; enabled actions stay registered.
  static void Reset();

  // Bumped when devices come or go, so actions re-resolve their controls.
  static uint64_t deviceGeneration();
  // Counts Update calls: the input frame that "this frame" refers to.
  static int64_t updateCount();

  // Internal registrations.
  static void RegisterEnabled(InputAction& a);
  static void UnregisterEnabled(InputAction& a);
  static void RegisterRebind(const std::shared_ptr<RebindingOperation>& op);
  static void UnregisterRebind(const RebindingOperation* op);
  // Drops the rebinds of an action that goes away.
  static void DisposeRebindsOf(const InputAction& a);

 private:
  static void Add(std::unique_ptr<InputDevice> d);
};

}  // namespace engine
