#pragma once
// A gamepad: two sticks and a d-pad (2D with up/down/left/right parts), two triggers and the buttons.
#include <array>

#include "engine/input/InputDevice.h"

namespace engine {

class Gamepad final : public InputDevice {
 public:
  enum class Button {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Select,
    Start,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
  };
  enum class Axis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };

  Gamepad();
  static Gamepad* current();

  void SetButton(Button b, bool down);
  // Sticks -1..1 (y up), triggers 0..1; values are clamped.
  void SetAxis(Axis a, float v);
  void SetLeftStick(Vector2 v);
  void SetRightStick(Vector2 v);

  bool IsDown(Button b) const;
  bool WentDown(Button b) const;
  bool WentUp(Button b) const;
  float axis(Axis a) const;
  Vector2 leftStick() const;
  Vector2 rightStick() const;

  void BeginFrame() override;

 private:
  int ButtonSlot(Button b) const;
  static constexpr int kButtons = static_cast<int>(Button::Count);
  std::array<bool, kButtons> downEvents_{}, upEvents_{}, wentDown_{}, wentUp_{};
};

}  // namespace engine
