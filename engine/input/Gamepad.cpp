/*
 * Keeps a gamepad's sticks, d-pad, triggers and buttons as floats in the device's state and
 * answers queries from them. SetButton and SetAxis write the slots, IsDown and axis read them
 * back, and ButtonSlot maps a button to its slot. Presses and releases are also noted as pending
 * events, which BeginFrame publishes for WentDown and WentUp and then clears. Levels therefore
 * change at once, while edges show up after the next BeginFrame.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// State layout: leftStick (2), rightStick (2), dpad (2), leftTrigger, rightTrigger, then the buttons.
constexpr int kLeft = 0, kRight = 2, kDpad = 4, kTriggers = 6, kFirstButton = 8;

}  // namespace

// The slot offsets above count on these widths in this order: 2 + 2 + 2 + 1 + 1 = 8, where the
// buttons begin. The button table must follow the order of the Button enum for the same reason.
Gamepad::Gamepad() : InputDevice("Gamepad") {
  AddControl("leftStick", "Left Stick", InputControl::Type::Vector2, 2);
  AddControl("rightStick", "Right Stick", InputControl::Type::Vector2, 2);
  AddControl("dpad", "D-Pad", InputControl::Type::Vector2, 2);
  AddControl("leftTrigger", "Left Trigger", InputControl::Type::Button, 1);
  AddControl("rightTrigger", "Right Trigger", InputControl::Type::Button, 1);
  const char* buttons[][2] = {{"buttonSouth", "Button South"},
                              {"buttonEast", "Button East"},
                              {"buttonWest", "Button West"},
                              {"buttonNorth", "Button North"},
                              {"leftShoulder", "Left Shoulder"},
                              {"rightShoulder", "Right Shoulder"},
                              {"select", "Select"},
                              {"start", "Start"},
                              {"leftStickPress", "Left Stick Press"},
                              {"rightStickPress", "Right Stick Press"}};
  for (auto& b : buttons) AddControl(b[0], b[1], InputControl::Type::Button, 1);
  struct Stick {
    const char* name;
    const char* display;
    int offset;
  };
  // Opposite directions name the same slot with opposite signs: leftStick/up and leftStick/down
  // use slot 1 with 1 and -1, while leftStick/y passes 0.
  for (const Stick& s : {Stick{"leftStick", "Left Stick", kLeft}, Stick{"rightStick", "Right Stick", kRight},
                         Stick{"dpad", "D-Pad", kDpad}}) {
    std::string n = s.name, d = s.display;
    AddDerived(n + "/x", d + " X", s.offset, 0);
    AddDerived(n + "/y", d + " Y", s.offset + 1, 0);
    AddDerived(n + "/up", d + " Up", s.offset + 1, 1);
    AddDerived(n + "/down", d + " Down", s.offset + 1, -1);
    AddDerived(n + "/left", d + " Left", s.offset, -1);
    AddDerived(n + "/right", d + " Right", s.offset, 1);
  }
}

// The cast is unchecked, so the device name passed by the constructor must belong to this class
// alone.
Gamepad* Gamepad::current() { return static_cast<Gamepad*>(InputSystem::FindDevice("Gamepad")); }

// South gives 8 and RightStickPress gives 17. The d-pad directions come after them in the enum and
// give -1, as they have no slot of their own.
int Gamepad::ButtonSlot(Button b) const {
  int i = static_cast<int>(b);
  return i >= 0 && i < 10 ? kFirstButton + i : -1;
}

void Gamepad::SetButton(Button b, bool down) {
  int i = static_cast<int>(b);
  if (i < 0 || i >= kButtons) return;
  bool was = IsDown(b);
  // A repeated report of the same level is dropped here, so a held button does not produce a
  // second press event.
  if (was == down) return;
  int slot = ButtonSlot(b);
  if (slot >= 0) {
    SetState(slot, down ? 1.0f : 0.0f);
  } else {
    // D-pad directions drive the d-pad vector.
    if (b == Button::DpadUp) SetState(kDpad + 1, down ? 1.0f : (state(kDpad + 1) > 0 ? 0.0f : state(kDpad + 1)));
    if (b == Button::DpadDown) SetState(kDpad + 1, down ? -1.0f : (state(kDpad + 1) < 0 ? 0.0f : state(kDpad + 1)));
    if (b == Button::DpadRight) SetState(kDpad, down ? 1.0f : (state(kDpad) > 0 ? 0.0f : state(kDpad)));
    if (b == Button::DpadLeft) SetState(kDpad, down ? -1.0f : (state(kDpad) < 0 ? 0.0f : state(kDpad)));
  }
  // Events are kept apart from the level, so a press and release between two frames still reports
  // both edges although IsDown is false again.
  if (down) downEvents_[static_cast<size_t>(i)] = true;
  else
    upEvents_[static_cast<size_t>(i)] = true;
}

void Gamepad::SetAxis(Axis a, float v) {
  switch (a) {
    case Axis::LeftStickX: SetState(kLeft, std::clamp(v, -1.0f, 1.0f)); break;
    case Axis::LeftStickY: SetState(kLeft + 1, std::clamp(v, -1.0f, 1.0f)); break;
    case Axis::RightStickX: SetState(kRight, std::clamp(v, -1.0f, 1.0f)); break;
    case Axis::RightStickY: SetState(kRight + 1, std::clamp(v, -1.0f, 1.0f)); break;
    case Axis::LeftTrigger: SetState(kTriggers, std::clamp(v, 0.0f, 1.0f)); break;
    case Axis::RightTrigger: SetState(kTriggers + 1, std::clamp(v, 0.0f, 1.0f)); break;
    case Axis::Count: break;
  }
}

// The components are clamped one by one, so (1, 1) stays (1, 1), with a length of about 1.41.
void Gamepad::SetLeftStick(Vector2 v) {
  SetAxis(Axis::LeftStickX, v.x);
  SetAxis(Axis::LeftStickY, v.y);
}
void Gamepad::SetRightStick(Vector2 v) {
  SetAxis(Axis::RightStickX, v.x);
  SetAxis(Axis::RightStickY, v.y);
}

bool Gamepad::IsDown(Button b) const {
  int slot = ButtonSlot(b);
  if (slot >= 0) return state(slot) > 0.5f;
  switch (b) {
    case Button::DpadUp: return state(kDpad + 1) > 0.5f;
    case Button::DpadDown: return state(kDpad + 1) < -0.5f;
    case Button::DpadRight: return state(kDpad) > 0.5f;
    case Button::DpadLeft: return state(kDpad) < -0.5f;
    default: return false;
  }
}
bool Gamepad::WentDown(Button b) const { return static_cast<int>(b) < kButtons && wentDown_[static_cast<size_t>(b)]; }
bool Gamepad::WentUp(Button b) const { return static_cast<int>(b) < kButtons && wentUp_[static_cast<size_t>(b)]; }

float Gamepad::axis(Axis a) const {
  // Listed in the order of the Axis enum; Count and values outside the enum read 0.
  const int slots[] = {kLeft, kLeft + 1, kRight, kRight + 1, kTriggers, kTriggers + 1};
  int i = static_cast<int>(a);
  return i >= 0 && i < 6 ? state(slots[i]) : 0.0f;
}
Vector2 Gamepad::leftStick() const { return {state(kLeft), state(kLeft + 1)}; }
Vector2 Gamepad::rightStick() const { return {state(kRight), state(kRight + 1)}; }

void Gamepad::BeginFrame() {
  InputDevice::BeginFrame();
  // Copy first, then clear: the published edges last until the next call, and events arriving from
  // here on belong to the next frame.
  wentDown_ = downEvents_;
  wentUp_ = upEvents_;
  downEvents_.fill(false);
  upEvents_.fill(false);
}

}  // namespace engine
