#pragma once
// The mouse: position and per-frame delta in screen pixels (origin bottom-left), buttons and scroll.
#include <array>

#include "engine/input/InputDevice.h"

namespace engine {

class Mouse final : public InputDevice {
 public:
  enum class Button { Left, Right, Middle, Back, Forward };
  Mouse();
  static Mouse* current();

  void SetPosition(Vector2 p);
  void AddScroll(Vector2 s) { pendingScroll_ += s; }
  void SetButton(Button b, bool down);

  Vector2 position() const;
  Vector2 delta() const;   ///< motion during the last frame
  Vector2 scroll() const;  ///< wheel during the last frame
  bool IsDown(Button b) const;
  bool WentDown(Button b) const;
  bool WentUp(Button b) const;
  bool everMoved() const { return everMoved_; }

  void BeginFrame() override;

 private:
  Vector2 pendingDelta_;
  Vector2 pendingScroll_;
  std::array<bool, 5> downEvents_{}, upEvents_{}, wentDown_{}, wentUp_{};
  bool everMoved_ = false;
};

}  // namespace engine
