#pragma once
// Template names of the customization set-ups a car can be given.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class VEKO_CustomizationSetups : public engine::Asset {
 public:
  CD_TYPE(VEKO_CustomizationSetups, engine::Asset)

  std::string customization, decals, neons, paints, sirens, spoilers, upgrades, wheels;

  CD_FIELDS(customization, decals, neons, paints, sirens, spoilers, upgrades, wheels)

  static VEKO_CustomizationSetups* Instance();
};
