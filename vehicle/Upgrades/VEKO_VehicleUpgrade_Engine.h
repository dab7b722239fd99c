#pragma once
// Engine upgrade item: raises the engine's peak torque in five steps from the stock value.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Engine : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Engine, VEKO_Component)

  static constexpr int kMaxLevel = 5;
  int level = 0;            ///< 0..5
  float defEngine = -1;     ///< stock torque, N·m; 0 or below = not captured yet
  float efficiency = 1.2f;  ///< torque factor at the top level

  CD_FIELDS(level, defEngine, efficiency)

  int EngineLevel() const { return level; }
  // Values above 5 are ignored.
  void EngineLevel(int v) {
    if (v <= kMaxLevel) level = v;
  }

  using VEKO_Component::Initialize;
  void Initialize() { UpdateStats(); }
  void UpdateStats();
  void Restore();
  void Update() override;
};
