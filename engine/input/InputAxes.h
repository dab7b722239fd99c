#pragma once
// The polled axes table (settings/InputAxes.json): named axes from keys, mouse motion or gamepad axes.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

struct InputAxis {
  enum class Type { KeyOrMouseButton, MouseMovement, JoystickAxis };
  std::string name;            ///< "Horizontal", "VEKO_Throttle"; several entries may share a name
  std::string negativeButton;  ///< key code names ("S", "DownArrow", "JoystickButton0")
  std::string positiveButton;
  std::string altNegativeButton;
  std::string altPositiveButton;
  float gravity = 3;      ///< units per second back to 0 while no button is held
  float dead = 0.001f;    ///< joystick values below this read as 0
  float sensitivity = 3;  ///< units per second towards the target; mouse: a scale
  bool snap = false;      ///< jump to 0 when the opposite direction is pressed
  bool invert = false;
  Type type = Type::KeyOrMouseButton;
  int axis = 0;  ///< mouse: 0 x, 1 y, 2 wheel; joystick: 0 left x, 1 left y, 2 right x,
                 ///< 3 right y, 4 left trigger, 5 right trigger
  CD_PLAIN_FIELDS(name, negativeButton, positiveButton, altNegativeButton, altPositiveButton, gravity, dead,
                  sensitivity, snap, invert, type, axis)
};

class InputAxes : public Asset {
 public:
  CD_TYPE(InputAxes, Asset)
  std::vector<InputAxis> axes;
  CD_FIELDS(axes)

  // "Horizontal", "Vertical" (arrows and WASD, left stick), "Mouse X", "Mouse Y", "Mouse ScrollWheel":
  // used when the game ships no table.
  static std::shared_ptr<InputAxes> Defaults();
};

}  // namespace engine

CD_ENUM_NAMES(engine::InputAxis::Type, "KeyOrMouseButton", "MouseMovement", "JoystickAxis")
