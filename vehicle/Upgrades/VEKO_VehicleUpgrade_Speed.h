#pragma once
// Speed upgrade item: lowers the final drive ratio in five steps, which raises the top speed.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Speed : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Speed, VEKO_Component)

  static constexpr int kMaxLevel = 5;
  int level = 0;            ///< 0..5
  float defRatio = -1;      ///< stock final drive ratio
  float efficiency = 1.2f;  ///< 1.2 gives 0.92 × stock at the top level; 2 or more gives 0.6 × stock

  CD_FIELDS(level, defRatio, efficiency)

  int SpeedLevel() const { return level; }
  void SpeedLevel(int v) {
    if (v <= kMaxLevel) level = v;
  }

  using VEKO_Component::Initialize;
  void Initialize() { UpdateStats(); }
  void UpdateStats();
  void Restore();
};
