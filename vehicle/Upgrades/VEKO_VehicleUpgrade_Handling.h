#pragma once
// Handling upgrade item: raises the stability part's traction help in five steps from the stock value.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Handling : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Handling, VEKO_Component)

  static constexpr int kMaxLevel = 5;
  int level = 0;            ///< 0..5
  float defHandling = -1;   ///< stock traction help strength, 0..1
  float efficiency = 1.2f;  ///< factor at the top level

  CD_FIELDS(level, defHandling, efficiency)

  int HandlingLevel() const { return level; }
  void HandlingLevel(int v) {
    if (v <= kMaxLevel) level = v;
  }

  using VEKO_Component::Initialize;
  void Initialize() { UpdateStats(); }
  void UpdateStats();
  void Restore();
  void Update() override;
};
