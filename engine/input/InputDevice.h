#pragma once
// Base of input devices: a layout name, a state of floats and the controls that read it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

class InputDevice {
 public:
  explicit InputDevice(std::string layout);
  virtual ~InputDevice() = default;
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  const std::string& layout() const { return layout_; }  ///< "Keyboard", "Mouse", "Gamepad"...
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int deviceId() const { return deviceId_; }
  bool enabled() const { return enabled_; }
  bool added() const { return added_; }

  const std::vector<InputControl>& controls() const { return controls_; }
  // By name below the device ("w", "leftStick/up"), case-insensitive; nullptr when unknown.
  const InputControl* FindControl(std::string_view name) const;

  // Raw state; feeding code writes through the device's own setters.
  float state(int i) const { return state_[static_cast<size_t>(i)]; }
  float previousState(int i) const { return previous_[static_cast<size_t>(i)]; }
  void SetState(int i, float v);

  // Called once per frame by the input system, before actions are evaluated.
  virtual void BeginFrame();

 protected:
  InputControl& AddControl(std::string name, std::string displayName, InputControl::Type type, int components,
                           bool noisy = false);
  InputControl& AddDerived(std::string name, std::string displayName, int offset, int sign);
  void ResizeState(int n);

 private:
  friend class InputSystem;
  std::string layout_;
  std::string name_;
  int deviceId_ = 0;
  bool enabled_ = true;
  bool added_ = false;
  std::vector<InputControl> controls_;
  std::vector<float> state_;
  std::vector<float> previous_;  // as of the previous frame
  std::vector<float> lastSeen_;  // as of this frame's start
};

// The controls a layout has, without a device of it being connected (override checks, paths).
const InputDevice* LayoutTemplate(std::string_view layout);

}  // namespace engine
