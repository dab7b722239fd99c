/*
 * Stores the state of a device as a flat array of floats and the controls that point into it by
 * offset. Subclasses add their controls on construction, and each added control extends the state
 * by its components. State is written between frames, then BeginFrame shifts the snapshots, so a
 * control can compare its value now with that of the previous frame. LayoutTemplate keeps one
 * unconnected device per known layout for checking names.
 */
#include "engine/input/InputDevice.h"
#include "engine/math/TextFormat.h"

#include <cctype>
#include <cmath>
#include <map>

#include "engine/input/Accelerometer.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {

InputDevice::InputDevice(std::string layout) : layout_(std::move(layout)), name_(layout_) {}

const InputControl* InputDevice::FindControl(std::string_view name) const {
  for (const auto& c : controls_)
    if (TextFormat::EqualsIgnoreCase(c.name, name)) return &c;
  return nullptr;
}

// An index out of range or a value of NaN or infinity is dropped, and the old value stays.
void InputDevice::SetState(int i, float v) {
  if (i < 0 || static_cast<size_t>(i) >= state_.size() || !std::isfinite(v)) return;
  state_[static_cast<size_t>(i)] = v;
}

void InputDevice::BeginFrame() {
  // New input is already in state_ by now, so previous_ comes from lastSeen_. If a key went from 0
  // to 1 since the last call, previous_ gets 0 and lastSeen_ gets 1.
  previous_ = lastSeen_;
  previous_.resize(state_.size(), 0.0f);
  lastSeen_ = state_;
}

void InputDevice::ResizeState(int n) {
  state_.assign(static_cast<size_t>(n), 0.0f);
  previous_.assign(static_cast<size_t>(n), 0.0f);
  lastSeen_.assign(static_cast<size_t>(n), 0.0f);
}

InputControl& InputDevice::AddControl(std::string name, std::string displayName, InputControl::Type type,
                                      int components, bool noisy) {
  InputControl c;
  c.name = std::move(name);
  c.displayName = std::move(displayName);
  c.type = type;
  c.components = components;
  c.noisy = noisy;
  c.offset = static_cast<int>(state_.size());
  c.device = this;
  state_.resize(state_.size() + static_cast<size_t>(components), 0.0f);
  previous_.resize(state_.size(), 0.0f);
  lastSeen_.resize(state_.size(), 0.0f);
  controls_.push_back(std::move(c));
  // The reference lasts only until the next control is added, as the vector may move its elements.
  return controls_.back();
}

// Adds no state: the control reads a float that another control already owns. Sign 0 makes a
// signed axis, while +1 or -1 makes a button.
InputControl& InputDevice::AddDerived(std::string name, std::string displayName, int offset, int sign) {
  InputControl c;
  c.name = std::move(name);
  c.displayName = std::move(displayName);
  c.type = sign != 0 ? InputControl::Type::Button : InputControl::Type::Axis;
  c.components = 1;
  c.offset = offset;
  c.derivedSign = sign;
  c.device = this;
  controls_.push_back(std::move(c));
  return controls_.back();
}

const InputDevice* LayoutTemplate(std::string_view layout) {
  static const std::map<std::string, std::unique_ptr<InputDevice>, std::less<>> templates = [] {
    std::map<std::string, std::unique_ptr<InputDevice>, std::less<>> m;
    m["keyboard"] = std::make_unique<Keyboard>();
    m["mouse"] = std::make_unique<Mouse>();
    m["gamepad"] = std::make_unique<Gamepad>();
    m["touchscreen"] = std::make_unique<Touchscreen>();
    m["accelerometer"] = std::make_unique<Accelerometer>();
    return m;
  }();
  std::string key(layout);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = templates.find(key);
  return it == templates.end() ? nullptr : it->second.get();
}

}  // namespace engine
