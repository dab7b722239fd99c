#pragma once
// Raises the car engine's peak torque by its upgrade level, measured from the stock torque.
#include <optional>

#include "vehicle/Base/VEKO_UpgradeComponent.h"

class VEKO_VehicleUpgrade_Engine : public VEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Engine, VEKO_UpgradeComponent)

  int engineLevel = 0;      ///< 0..5; higher levels count as 5
  float efficiency = 1.2f;  ///< torque factor at the top level

  CD_FIELDS(engineLevel, efficiency)

  using VEKO_UpgradeComponent::Initialize;
  // Sets the engine's torque for the current level; the stock value is taken once, on the first call.
  void Initialize();

  std::optional<float> stockTorque() const { return stockTorque_; }

 private:
  std::optional<float> stockTorque_;
};
