#pragma once
// Brake upgrade item: raises every axle's brake torque in five steps from that axle's stock value.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Axle;

class VEKO_VehicleUpgrade_Brake : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Brake, VEKO_Component)

  static constexpr int kMaxLevel = 5;
  int level = 0;            ///< 0..5
  float defBrake = -1;      ///< the front axle's stock brake torque, N·m (for the menu's bars)
  float efficiency = 1.2f;  ///< brake factor at the top level

  CD_FIELDS(level, defBrake, efficiency)

  int BrakeLevel() const { return level; }
  void BrakeLevel(int v) {
    if (v <= kMaxLevel) level = v;
  }

  using VEKO_Component::Initialize;
  void Initialize() { UpdateStats(); }
  void UpdateStats();
  // Every axle this item changed gets its own stock torque back.
  void Restore();

 private:
  struct Stock {
    engine::Ref<VEKO_Axle> axle;
    float torque = 0;  ///< N·m
  };
  // Captures each axle's stock once; false (with the error line) when the car has no axles.
  bool CaptureStock();
  std::vector<Stock> stock_;
};
