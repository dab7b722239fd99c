#pragma once
// The keyboard: one button control per key, plus the text typed this frame.
#include <array>
#include <string>

#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Keyboard final : public InputDevice {
 public:
  Keyboard();
  static Keyboard* current();

  void SetKey(KeyCode key, bool down);
  void Press(KeyCode key) { SetKey(key, true); }
  void Release(KeyCode key) { SetKey(key, false); }
  void AddText(std::string_view utf8) { pendingText_ += utf8; }

  bool IsDown(KeyCode key) const;
  // Edges of the current frame; a press and release between two frames counts as both.
  bool WentDown(KeyCode key) const;
  bool WentUp(KeyCode key) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  const std::string& textThisFrame() const { return text_; }

  void BeginFrame() override;

 private:
  int Slot(KeyCode key) const;
  std::array<bool, KeyCodes::kCount> downEvents_{};
  std::array<bool, KeyCodes::kCount> upEvents_{};
  std::array<bool, KeyCodes::kCount> wentDown_{};
  std::array<bool, KeyCodes::kCount> wentUp_{};
  std::string pendingText_;
  std::string text_;
};

}  // namespace engine
