/*
 * Keeps a three-axis acceleration reading as input device state: SetAcceleration writes slots 0 to
 * 2 and acceleration() reads them back.
 */
#include "engine/input/Accelerometer.h"

#include "engine/input/InputSystem.h"

namespace engine {

Accelerometer::Accelerometer() : InputDevice("Accelerometer") {
  AddControl("acceleration", "Acceleration", InputControl::Type::Vector3, 3, true);
  // The indices 0, 1, 2 must match the slots SetAcceleration writes.
  AddDerived("acceleration/x", "Acceleration X", 0, 0).noisy = true;
  AddDerived("acceleration/y", "Acceleration Y", 1, 0).noisy = true;
  AddDerived("acceleration/z", "Acceleration Z", 2, 0).noisy = true;
}

// The cast is unchecked, so the constructor's device name must belong to this type alone.
Accelerometer* Accelerometer::current() {
  return static_cast<Accelerometer*>(InputSystem::FindDevice("Accelerometer"));
}

void Accelerometer::SetAcceleration(Vector3 a) {
  SetState(0, a.x);
  SetState(1, a.y);
  SetState(2, a.z);
}

Vector3 Accelerometer::acceleration() const { return {state(0), state(1), state(2)}; }

}  // namespace engine
