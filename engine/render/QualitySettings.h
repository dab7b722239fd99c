#pragma once
// The table of quality levels (names and what each switches) and the level in force.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class QualitySettings {
 public:
  struct Level {
    std::string name;
    int pixelLightCount = 4;    ///< lights drawn per pixel; the rest per vertex
    float shadowDistance = 50;  ///< metres
    int antiAliasing = 0;       ///< samples
    float lodBias = 1;
    bool softParticles = false;
  };

  // Defaults: "Very Low", "Low", "Medium", "High", "Very High", "Ultra"; level 3 in force.
  static const std::vector<Level>& levels();
  static std::vector<std::string> names();
  static void SetLevels(std::vector<Level> levels);  // an empty table is refused
  static int GetQualityLevel();
  static const Level& current();
  // A level outside the table is refused with a log line. `applyExpensiveChanges` is recorded for the back
  // end (it may rebuild targets at once or at the next frame).
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static bool lastChangeWasExpensive();
  // Raised after the level changed, with the new level.
  static Event<int>& changed();
  // Back to the default table and level (tests).
  static void ResetToDefaults();
};

}  // namespace engine
