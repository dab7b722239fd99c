/*
 * Keeps the held state of each key as a float, and collects presses, releases and text between
 * frames. BeginFrame publishes what was collected as the current frame's edges and text, then
 * starts collecting anew.
 */
#include "engine/input/Keyboard.h"

#include "engine/input/InputSystem.h"

namespace engine {

Keyboard::Keyboard() : InputDevice("Keyboard") {
  for (int k = 1; k < static_cast<int>(KeyCode::Mouse0); ++k) {
    auto key = static_cast<KeyCode>(k);
    AddControl(std::string(KeyCodes::ControlName(key)), std::string(KeyCodes::DisplayName(key)),
               InputControl::Type::Button, 1);
  }
}

Keyboard* Keyboard::current() { return static_cast<Keyboard*>(InputSystem::FindDevice("Keyboard")); }

// Controls are added in code order with one float each, so A, code 1, has slot 0. The edge arrays
// use the code itself as index.
int Keyboard::Slot(KeyCode key) const { return KeyCodes::IsKeyboardKey(key) ? static_cast<int>(key) - 1 : -1; }

void Keyboard::SetKey(KeyCode key, bool down) {
  int s = Slot(key);
  if (s < 0) return;
  bool was = state(s) > 0.5f;
  // A repeated press of a held key makes no new edge.
  if (was == down) return;
  SetState(s, down ? 1.0f : 0.0f);
  auto i = static_cast<size_t>(key);
  if (down) downEvents_[i] = true;
  else
    upEvents_[i] = true;
}

bool Keyboard::IsDown(KeyCode key) const {
  int s = Slot(key);
  return s >= 0 && state(s) > 0.5f;
}
bool Keyboard::WentDown(KeyCode key) const {
  return KeyCodes::IsKeyboardKey(key) && wentDown_[static_cast<size_t>(key)];
}
bool Keyboard::WentUp(KeyCode key) const { return KeyCodes::IsKeyboardKey(key) && wentUp_[static_cast<size_t>(key)]; }

bool Keyboard::anyKey() const {
  for (int k = 1; k < static_cast<int>(KeyCode::Mouse0); ++k)
    if (state(k - 1) > 0.5f) return true;
  return false;
}
bool Keyboard::anyKeyDown() const {
  for (bool b : wentDown_)
    if (b) return true;
  return false;
}

void Keyboard::BeginFrame() {
  InputDevice::BeginFrame();
  wentDown_ = downEvents_;
  wentUp_ = upEvents_;
  downEvents_.fill(false);
  upEvents_.fill(false);
  text_ = std::move(pendingText_);
  // A moved-from string has unspecified content, so it is cleared before more text is added.
  pendingText_.clear();
}

}  // namespace engine
