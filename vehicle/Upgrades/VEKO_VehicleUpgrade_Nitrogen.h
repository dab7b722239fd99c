#pragma once
// Lengthens the car's nitrous burst by its stored upgrade level.
#include <string>

#include "vehicle/Base/VEKO_UpgradeComponent.h"

class VEKO_VehicleUpgrade_Nitrogen : public VEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Nitrogen, VEKO_UpgradeComponent)

  static constexpr int kMaxLevel = 6;
  int nosLevel = 0;  ///< the level read at the last initialisation, 0..6

  using VEKO_UpgradeComponent::Initialize;
  // Reads the level stored under the car root's name + "NOSLevel" and adds it to the nitrous timer.
  void Initialize();

  // The key-value store key of a car's level.
  static std::string LevelKey(const std::string& rootName) { return rootName + "NOSLevel"; }
};
