#pragma once
// The game's graphics quality levels (low, medium, high, ultra), put in place of the engine's defaults.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class NAVO_QualityLevels : public engine::Asset {
 public:
  CD_TYPE(NAVO_QualityLevels, engine::Asset)

  struct Level {
    std::string name;
    int pixelLightCount = 4;
    float shadowDistance = 50;
    int antiAliasing = 0;
    float lodBias = 1;
    bool softParticles = false;
    CD_PLAIN_FIELDS(name, pixelLightCount, shadowDistance, antiAliasing, lodBias, softParticles)
  };

  std::vector<Level> levels;
  int defaultLevel = 2;  ///< level in force when the table is put in place

  CD_FIELDS(levels, defaultLevel)

  // Loaded once by type name; nullptr while the record is missing.
  static NAVO_QualityLevels* Instance();
  // Puts the table into the engine unless it is there already (a table of no levels is refused with a log
  // line) and then selects `defaultLevel` when it is one of them.
  static void Apply();
};
