/*
 * Turns the floats stored in a device into the scalar or vector value of one control. A control
 * holds no value of its own: each read goes through its device pointer at offset, so it follows
 * the state as it changes. Without a device the reads give zero.
 */
#include "engine/input/InputControl.h"

#include <cmath>

#include "engine/input/InputDevice.h"

namespace engine {

std::string InputControl::path() const { return "<" + (device ? device->layout() : std::string("?")) + ">/" + name; }

float InputControl::ReadFloat() const {
  if (!device) return 0;
  // A derived control reads one half of a signed float. With state -0.6, sign -1 gives 0.6 and
  // sign +1 gives 0.
  if (derivedSign != 0) {
    float v = device->state(offset) * static_cast<float>(derivedSign);
    return v > 0 ? v : 0;
  }
  if (components == 1) return device->state(offset);
  return magnitude();
}

Vector2 InputControl::ReadVector2() const {
  if (!device) return {};
  if (derivedSign != 0 || components == 1) return {ReadFloat(), 0};
  return {device->state(offset), device->state(offset + 1)};
}

Vector3 InputControl::ReadVector3() const {
  if (!device) return {};
  if (derivedSign != 0 || components == 1) return {ReadFloat(), 0, 0};
  if (components == 2) return {device->state(offset), device->state(offset + 1), 0};
  return {device->state(offset), device->state(offset + 1), device->state(offset + 2)};
}

float InputControl::magnitude() const {
  if (!device) return 0;
  if (derivedSign != 0) return ReadFloat();
  // With one component this is the absolute value, so an axis at -0.5 has magnitude 0.5 while
  // ReadFloat keeps the sign.
  float s = 0;
  for (int i = 0; i < components; ++i) s += device->state(offset + i) * device->state(offset + i);
  return std::sqrt(s);
}

float InputControl::PreviousMagnitude() const {
  if (!device) return 0;
  if (derivedSign != 0) {
    float v = device->previousState(offset) * static_cast<float>(derivedSign);
    return v > 0 ? v : 0;
  }
  float s = 0;
  for (int i = 0; i < components; ++i) s += device->previousState(offset + i) * device->previousState(offset + i);
  return std::sqrt(s);
}

const char* InputControl::TypeName(Type t) {
  switch (t) {
    case Type::Button: return "Button";
    case Type::Axis: return "Axis";
    case Type::Vector2: return "Vector2";
    case Type::Vector3: return "Vector3";
  }
  return "";
}

}  // namespace engine
