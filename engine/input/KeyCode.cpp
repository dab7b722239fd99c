/*
 * Translates key codes to and from text through one static table whose row number is the numeric
 * value of the code. A lookup by code is a direct index, while a lookup by name walks the rows in
 * order. The three range tests at the end use no table and rest on the enum's order instead:
 * keyboard keys, then mouse buttons, then gamepad buttons. Enum and table must therefore be
 * changed together, with a new code placed inside its own group.
 */
#include "engine/input/KeyCode.h"
#include "engine/math/TextFormat.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
// The control text is empty for None and for mouse and gamepad rows, since the keyboard is the one
// device that builds its controls from this table. The texts are literals, so views of them stay
// valid for the whole run.
struct KeyInfo {
  const char* name;
  const char* control;
  const char* display;
};

// In KeyCode order.
const KeyInfo kKeys[] = {
    {"None", "", ""},
    {"A", "a", "A"},
    {"B", "b", "B"},
    {"C", "c", "C"},
    {"D", "d", "D"},
    {"E", "e", "E"},
    {"F", "f", "F"},
    {"G", "g", "G"},
    {"H", "h", "H"},
    {"I", "i", "I"},
    {"J", "j", "J"},
    {"K", "k", "K"},
    {"L", "l", "L"},
    {"M", "m", "M"},
    {"N", "n", "N"},
    {"O", "o", "O"},
    {"P", "p", "P"},
    {"Q", "q", "Q"},
    {"R", "r", "R"},
    {"S", "s", "S"},
    {"T", "t", "T"},
    {"U", "u", "U"},
    {"V", "v", "V"},
    {"W", "w", "W"},
    {"X", "x", "X"},
    {"Y", "y", "Y"},
    {"Z", "z", "Z"},
    {"Alpha0", "0", "0"},
    {"Alpha1", "1", "1"},
    {"Alpha2", "2", "2"},
    {"Alpha3", "3", "3"},
    {"Alpha4", "4", "4"},
    {"Alpha5", "5", "5"},
    {"Alpha6", "6", "6"},
    {"Alpha7", "7", "7"},
    {"Alpha8", "8", "8"},
    {"Alpha9", "9", "9"},
    {"Space", "space", "Space"},
    {"Return", "enter", "Enter"},
    {"Escape", "escape", "Escape"},
    {"Backspace", "backspace", "Backspace"},
    {"Tab", "tab", "Tab"},
    {"Delete", "delete", "Delete"},
    {"Insert", "insert", "Insert"},
    {"Home", "home", "Home"},
    {"End", "end", "End"},
    {"PageUp", "pageUp", "Page Up"},
    {"PageDown", "pageDown", "Page Down"},
    {"CapsLock", "capsLock", "Caps Lock"},
    {"UpArrow", "upArrow", "Up Arrow"},
    {"DownArrow", "downArrow", "Down Arrow"},
    {"LeftArrow", "leftArrow", "Left Arrow"},
    {"RightArrow", "rightArrow", "Right Arrow"},
    {"LeftShift", "leftShift", "Left Shift"},
    {"RightShift", "rightShift", "Right Shift"},
    {"LeftControl", "leftCtrl", "Left Control"},
    {"RightControl", "rightCtrl", "Right Control"},
    {"LeftAlt", "leftAlt", "Left Alt"},
    {"RightAlt", "rightAlt", "Right Alt"},
    {"Comma", "comma", ","},
    {"Period", "period", "."},
    {"Slash", "slash", "/"},
    {"Backslash", "backslash", "\\"},
    {"Semicolon", "semicolon", ";"},
    {"Quote", "quote", "'"},
    {"LeftBracket", "leftBracket", "["},
    {"RightBracket", "rightBracket", "]"},
    {"Minus", "minus", "-"},
    {"Equals", "equals", "="},
    {"BackQuote", "backquote", "`"},
    {"F1", "f1", "F1"},
    {"F2", "f2", "F2"},
    {"F3", "f3", "F3"},
    {"F4", "f4", "F4"},
    {"F5", "f5", "F5"},
    {"F6", "f6", "F6"},
    {"F7", "f7", "F7"},
    {"F8", "f8", "F8"},
    {"F9", "f9", "F9"},
    {"F10", "f10", "F10"},
    {"F11", "f11", "F11"},
    {"F12", "f12", "F12"},
    {"Keypad0", "numpad0", "Num 0"},
    {"Keypad1", "numpad1", "Num 1"},
    {"Keypad2", "numpad2", "Num 2"},
    {"Keypad3", "numpad3", "Num 3"},
    {"Keypad4", "numpad4", "Num 4"},
    {"Keypad5", "numpad5", "Num 5"},
    {"Keypad6", "numpad6", "Num 6"},
    {"Keypad7", "numpad7", "Num 7"},
    {"Keypad8", "numpad8", "Num 8"},
    {"Keypad9", "numpad9", "Num 9"},
    {"KeypadEnter", "numpadEnter", "Num Enter"},
    {"KeypadPlus", "numpadPlus", "Num +"},
    {"KeypadMinus", "numpadMinus", "Num -"},
    {"KeypadMultiply", "numpadMultiply", "Num *"},
    {"KeypadDivide", "numpadDivide", "Num /"},
    {"KeypadPeriod", "numpadPeriod", "Num ."},
    {"Mouse0", "", "Left Button"},
    {"Mouse1", "", "Right Button"},
    {"Mouse2", "", "Middle Button"},
    {"Mouse3", "", "Back Button"},
    {"Mouse4", "", "Forward Button"},
    {"JoystickButton0", "", "Button South"},
    {"JoystickButton1", "", "Button East"},
    {"JoystickButton2", "", "Button West"},
    {"JoystickButton3", "", "Button North"},
    {"JoystickButton4", "", "Left Shoulder"},
    {"JoystickButton5", "", "Right Shoulder"},
    {"JoystickButton6", "", "Select"},
    {"JoystickButton7", "", "Start"},
    {"JoystickButton8", "", "Left Stick Press"},
    {"JoystickButton9", "", "Right Stick Press"},
};
// This checks the number of rows but not their order. Two swapped rows would still compile and
// give wrong names, so a new row belongs at the same position as its code: KeyCode::A has value 1
// and uses row 1, after "None".
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == static_cast<size_t>(KeyCodes::kCount), "one entry per key code");

const KeyInfo& Info(KeyCode k) {
  // A negative code becomes a huge unsigned number here, so one comparison catches both ends. Any
  // code outside the table, Count included, reads the "None" row: its name is "None" and its
  // control and display texts are empty.
  auto i = static_cast<size_t>(k);
  return i < static_cast<size_t>(KeyCodes::kCount) ? kKeys[i] : kKeys[0];
}
}  // namespace

namespace KeyCodes {
std::string_view Name(KeyCode k) { return Info(k).name; }
std::string_view ControlName(KeyCode k) { return Info(k).control; }
std::string_view DisplayName(KeyCode k) { return Info(k).display; }

// None is the answer for an empty name, for an unknown one and for "None" itself, so callers
// cannot tell these apart by the result.
KeyCode FromName(std::string_view name) {
  if (name.empty()) return KeyCode::None;
  for (int i = 1; i < kCount; ++i) {
    const KeyInfo& k = kKeys[i];
    // Either text of a row may match. "enter" is no code name but is the control of the Return
    // row, so it gives KeyCode::Return, and "1" gives Alpha1 in the same way. Rows with an empty
    // control text can match by name only.
    if (TextFormat::EqualsIgnoreCase(name, k.name) || (k.control[0] && TextFormat::EqualsIgnoreCase(name, k.control)))
      return static_cast<KeyCode>(i);
  }
  return KeyCode::None;
}

// Both ends are excluded, so A is the first keyboard key and KeypadPeriod the last. The Keyboard
// constructor runs over the same range, so a code added before Mouse0 gets a control there and
// needs a control name.
bool IsKeyboardKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Mouse0; }
bool IsMouseButton(KeyCode k) { return k >= KeyCode::Mouse0 && k <= KeyCode::Mouse4; }
// Both ends are included, which leaves out Count, the value right after JoystickButton9.
bool IsGamepadButton(KeyCode k) { return k >= KeyCode::JoystickButton0 && k <= KeyCode::JoystickButton9; }
}  // namespace KeyCodes

}  // namespace engine
