#pragma once
// Keys and buttons the polled input API names: keyboard keys, mouse buttons and gamepad buttons.
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  CapsLock,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Comma,
  Period,
  Slash,
  Backslash,
  Semicolon,
  Quote,
  LeftBracket,
  RightBracket,
  Minus,
  Equals,
  BackQuote,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  KeypadPlus,
  KeypadMinus,
  KeypadMultiply,
  KeypadDivide,
  KeypadPeriod,
  // Mouse buttons: 0 left, 1 right, 2 middle, 3 back, 4 forward.
  Mouse0,
  Mouse1,
  Mouse2,
  Mouse3,
  Mouse4,
  // Gamepad buttons: 0 south, 1 east, 2 west, 3 north, 4 left shoulder, 5 right shoulder, 6 select,
  // 7 start, 8 left stick press, 9 right stick press.
  JoystickButton0,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  JoystickButton8,
  JoystickButton9,
  Count
};

namespace KeyCodes {
inline constexpr int kCount = static_cast<int>(KeyCode::Count);
// "W", "LeftShift", "UpArrow" ... (the names used in the axes table).
std::string_view Name(KeyCode k);
// Accepts the names above in any letter case, plus the keyboard's control names ("w", "leftShift").
KeyCode FromName(std::string_view name);
bool IsKeyboardKey(KeyCode k);
bool IsMouseButton(KeyCode k);
bool IsGamepadButton(KeyCode k);
// The keyboard control name used in paths: "w", "leftShift", "upArrow", "enter", "1".
std::string_view ControlName(KeyCode k);
// "W", "Left Shift", "Up Arrow", "Enter", "1".
std::string_view DisplayName(KeyCode k);
}  // namespace KeyCodes

}  // namespace engine
