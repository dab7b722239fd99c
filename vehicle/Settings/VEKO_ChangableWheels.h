#pragma once
// The wheels a car's wheel customization can swap in (object template names).
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class VEKO_ChangableWheels : public engine::Asset {
 public:
  CD_TYPE(VEKO_ChangableWheels, engine::Asset)

  struct ChangableWheels {
    std::string wheel;  ///< template name
    CD_PLAIN_FIELDS(wheel)
  };
  std::vector<ChangableWheels> wheels;

  CD_FIELDS(wheels)

  static VEKO_ChangableWheels* Instance();
};
