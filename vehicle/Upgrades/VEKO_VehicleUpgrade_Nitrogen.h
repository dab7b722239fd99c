#pragma once
// Nitrous upgrade item: every burst of the car's nitrous lasts 3 s plus the level, stored under its own key.
#include <string>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Nitrogen : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Nitrogen, VEKO_Component)

  static constexpr int kMaxLevel = 6;
  int level = 0;  ///< 0..6

  CD_FIELDS(level)

  int NosLevel() const { return level; }
  void NosLevel(int v) {
    if (v <= kMaxLevel) level = v;
  }

  using VEKO_Component::Initialize;
  // Takes the stored level (when in range) and gives it to the nitrous.
  void Initialize();
  // Stores the level and gives it to the nitrous.
  void UpdateStats();
  void Restore();

  // The key-value store key of a car's level.
  static std::string LevelKey(const std::string& rootName) { return rootName + "NOSLevel"; }

 private:
  void Apply();
};
