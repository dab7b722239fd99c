/*
 * Builds the axes table from three small local builders, one each for a key pair, a stick and a
 * mouse motion. A builder sets just what differs for its kind, and the other fields keep the
 * InputAxis member defaults, so a change to those defaults reaches this table too.
 */
#include "engine/input/InputAxes.h"

namespace engine {

std::shared_ptr<InputAxes> InputAxes::Defaults() {
  auto a = std::make_shared<InputAxes>();
  auto keys = [](std::string name, std::string neg, std::string pos, std::string altNeg, std::string altPos) {
    InputAxis x;
    x.name = std::move(name);
    x.negativeButton = std::move(neg);
    x.positiveButton = std::move(pos);
    x.altNegativeButton = std::move(altNeg);
    x.altPositiveButton = std::move(altPos);
    x.snap = true;
    return x;
  };
  // Takes the value as it is: sensitivity 1 leaves the scale alone, and readings under 0.19 count
  // as 0.
  auto stick = [](std::string name, int axis, bool invert) {
    InputAxis x;
    x.name = std::move(name);
    x.type = InputAxis::Type::JoystickAxis;
    x.axis = axis;
    x.dead = 0.19f;
    x.sensitivity = 1;
    x.gravity = 0;
    x.invert = invert;
    return x;
  };
  auto mouse = [](std::string name, int axis) {
    InputAxis x;
    x.name = std::move(name);
    x.type = InputAxis::Type::MouseMovement;
    x.axis = axis;
    x.sensitivity = 0.1f;
    x.gravity = 0;
    x.dead = 0;
    return x;
  };
  // Keys and stick share the names "Horizontal" and "Vertical", so a name can match two entries.
  a->axes = {keys("Horizontal", "LeftArrow", "RightArrow", "A", "D"),
             keys("Vertical", "DownArrow", "UpArrow", "S", "W"),
             stick("Horizontal", 0, false),
             stick("Vertical", 1, false),
             mouse("Mouse X", 0),
             mouse("Mouse Y", 1),
             mouse("Mouse ScrollWheel", 2)};
  return a;
}

}  // namespace engine

CD_REGISTER(engine::InputAxes)
