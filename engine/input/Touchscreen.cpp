#include "engine/input/Touchscreen.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace engine {

Touchscreen::Touchscreen() : InputDevice("Touchscreen") {
  AddControl("position", "Position", InputControl::Type::Vector2, 2, true);
  AddControl("press", "Press", InputControl::Type::Button, 1);
  AddDerived("primaryTouch/position", "Primary Touch Position", 0, 0).noisy = true;
  AddDerived("primaryTouch/press", "Primary Touch Press", 2, 0).type = InputControl::Type::Button;
}

Touchscreen* Touchscreen::current() { return static_cast<Touchscreen*>(InputSystem::FindDevice("Touchscreen")); }

Touchscreen::Finger* Touchscreen::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id && !f.ended) return &f;
  return nullptr;
}

void Touchscreen::FingerDown(int fingerId, Vector2 position) {
  if (FindFinger(fingerId)) return;  // already down: the repeat is ignored
  fingers_.push_back({fingerId, position, position, true, false, false, false});
  UpdatePrimary();
}

void Touchscreen::FingerMove(int fingerId, Vector2 position) {
  if (Finger* f = FindFinger(fingerId)) f->position = position;
  UpdatePrimary();
}

void Touchscreen::FingerUp(int fingerId, Vector2 position) {
  if (Finger* f = FindFinger(fingerId)) {
    f->position = position;
    f->ended = true;
  }
  UpdatePrimary();
}

void Touchscreen::FingerCancel(int fingerId) {
  if (Finger* f = FindFinger(fingerId)) {
    f->ended = true;
    f->canceled = true;
  }
  UpdatePrimary();
}

void Touchscreen::UpdatePrimary() {
  const Finger* primary = nullptr;
  for (const auto& f : fingers_)
    if (!f.ended) {
      primary = &f;
      break;
    }
  if (primary) {
    SetState(0, primary->position.x);
    SetState(1, primary->position.y);
  }
  SetState(2, primary ? 1.0f : 0.0f);
}

void Touchscreen::BeginFrame() {
  InputDevice::BeginFrame();
  // Fingers reported as ended last frame leave now.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.endedReported; }),
                 fingers_.end());
  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.began ? Vector2{} : f.position - f.framePosition;
    if (f.began) t.phase = TouchPhase::Began;
    else if (f.canceled)
      t.phase = TouchPhase::Canceled;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.sqrMagnitude() > 0)
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    // A finger that goes down and up between two frames still shows its press first.
    if (f.began) f.began = false;
    else if (f.ended)
      f.endedReported = true;
    f.framePosition = f.position;
    touches_.push_back(t);
  }
}

}  // namespace engine
