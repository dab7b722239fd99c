/*
 * Holds the pointer position, its motion, the scroll and five buttons as device state. Position
 * and buttons change as soon as they are fed in, while motion and scroll gather in pending sums
 * that BeginFrame turns into the values of one frame. Button edges are gathered and published in
 * the same way, so a click that starts and ends between two frames still shows up.
 */
#include "engine/input/Mouse.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// State layout: position (2), delta (2), scroll (2), then the five buttons.
constexpr int kPosition = 0, kDelta = 2, kScroll = 4, kButtons = 6;
}  // namespace

Mouse::Mouse() : InputDevice("Mouse") {
  // The order of these calls fixes the offsets, so it must match the constants above: three
  // controls of two floats, then buttons from 6 on.
  AddControl("position", "Position", InputControl::Type::Vector2, 2, true);
  AddControl("delta", "Delta", InputControl::Type::Vector2, 2, true);
  AddControl("scroll", "Scroll", InputControl::Type::Vector2, 2, true);
  AddControl("leftButton", "Left Button", InputControl::Type::Button, 1);
  AddControl("rightButton", "Right Button", InputControl::Type::Button, 1);
  AddControl("middleButton", "Middle Button", InputControl::Type::Button, 1);
  AddControl("backButton", "Back Button", InputControl::Type::Button, 1);
  AddControl("forwardButton", "Forward Button", InputControl::Type::Button, 1);
  // These read the floats of the vectors above. Sign 0 keeps negative values, such as motion to
  // the left.
  AddDerived("position/x", "Position X", kPosition, 0).noisy = true;
  AddDerived("position/y", "Position Y", kPosition + 1, 0).noisy = true;
  AddDerived("delta/x", "Delta X", kDelta, 0).noisy = true;
  AddDerived("delta/y", "Delta Y", kDelta + 1, 0).noisy = true;
  AddDerived("scroll/x", "Scroll X", kScroll, 0).noisy = true;
  AddDerived("scroll/y", "Scroll Y", kScroll + 1, 0).noisy = true;
}

Mouse* Mouse::current() { return static_cast<Mouse*>(InputSystem::FindDevice("Mouse")); }

void Mouse::SetPosition(Vector2 p) {
  Vector2 old = position();
  // The first position has nothing to be compared with and adds no motion. After that the steps
  // add up: x going from 100 to 104 to 107 within a frame gives 7.
  if (everMoved_) pendingDelta_ += p - old;
  everMoved_ = true;
  SetState(kPosition, p.x);
  SetState(kPosition + 1, p.y);
}

void Mouse::SetButton(Button b, bool down) {
  int i = static_cast<int>(b);
  if (i < 0 || i >= 5) return;
  bool was = state(kButtons + i) > 0.5f;
  if (was == down) return;
  SetState(kButtons + i, down ? 1.0f : 0.0f);
  if (down) downEvents_[static_cast<size_t>(i)] = true;
  else
    upEvents_[static_cast<size_t>(i)] = true;
}

Vector2 Mouse::position() const { return {state(kPosition), state(kPosition + 1)}; }
Vector2 Mouse::delta() const { return {state(kDelta), state(kDelta + 1)}; }
Vector2 Mouse::scroll() const { return {state(kScroll), state(kScroll + 1)}; }
bool Mouse::IsDown(Button b) const { return static_cast<int>(b) < 5 && state(kButtons + static_cast<int>(b)) > 0.5f; }
bool Mouse::WentDown(Button b) const { return static_cast<int>(b) < 5 && wentDown_[static_cast<size_t>(b)]; }
bool Mouse::WentUp(Button b) const { return static_cast<int>(b) < 5 && wentUp_[static_cast<size_t>(b)]; }

void Mouse::BeginFrame() {
  // Written before the base call, so that its snapshot includes this frame's motion and scroll.
  // With nothing pending they fall back to 0.
  SetState(kDelta, pendingDelta_.x);
  SetState(kDelta + 1, pendingDelta_.y);
  SetState(kScroll, pendingScroll_.x);
  SetState(kScroll + 1, pendingScroll_.y);
  pendingDelta_ = {};
  pendingScroll_ = {};
  InputDevice::BeginFrame();
  wentDown_ = downEvents_;
  wentUp_ = upEvents_;
  downEvents_.fill(false);
  upEvents_.fill(false);
}

}  // namespace engine
