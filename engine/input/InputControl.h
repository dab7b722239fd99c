#pragma once
// One readable part of a device ("<Keyboard>/w", "<Gamepad>/leftStick/up"): its type and value.
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class InputDevice;

class InputControl {
 public:
  enum class Type { Button, Axis, Vector2, Vector3 };

  std::string name;         ///< path below the device: "w", "leftStick", "leftStick/up"
  std::string displayName;  ///< "W", "Left Stick", "Left Stick Up"
  Type type = Type::Button;
  bool noisy = false;  ///< changes without the player meaning it (positions, sensors): rebinding skips it

  // Where the value lives in the device state, and how a derived control reads it.
  int offset = 0;       ///< first float
  int components = 1;   ///< floats read directly (1, 2 or 3)
  int derivedSign = 0;  ///< +1/-1: the positive/negative part of state[offset] as 0..1 (stick directions)

  const InputDevice* device = nullptr;

  // "<Keyboard>/w".
  std::string path() const;
  float ReadFloat() const;      // Button/Axis value; the magnitude for vectors
  Vector2 ReadVector2() const;  // Vector2 value; (value, 0) for scalars
  Vector3 ReadVector3() const;
  float magnitude() const;
  float PreviousMagnitude() const;      // as of the previous frame
  static const char* TypeName(Type t);  // "Button", "Axis", "Vector2", "Vector3"
};

}  // namespace engine
