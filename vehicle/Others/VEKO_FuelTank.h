#pragma once
// The fuel tank add-on: burns fuel while the engine runs and stops the engine when it runs dry.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_FuelTank : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_FuelTank, VEKO_Component)

  float fuelTankCapacity = 60;       ///< current amount of fuel
  float fuelTankFillAmount = 1;      ///< 0..1
  float fuelConsumption = 20;        ///< consumption factor
  float currentFuelConsumption = 0;  ///< used in the last frame, before scaling
  bool stopEngine = true;

  CD_FIELDS(fuelTankCapacity, fuelConsumption, stopEngine)

  void Refill();
  // Adds `amountOfFuel` per second of frame time, up to the full amount.
  void Refill(float amountOfFuel);
  void Reload() {}

  void StartComponent() override;
  void Update() override;

 private:
  float fuelTankCapacityMax = 60;
};
