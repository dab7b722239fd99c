#pragma once
// The tilt sensor: acceleration in g along the screen's axes (x right, y up, z out of the screen).
#include "engine/input/InputDevice.h"

namespace engine {

class Accelerometer final : public InputDevice {
 public:
  Accelerometer();
  // The added accelerometer, or nullptr when the machine has none.
  static Accelerometer* current();
  void SetAcceleration(Vector3 a);
  Vector3 acceleration() const;
};

}  // namespace engine
