/*
 * Burns fuel in proportion to engine speed and frame time while the engine runs, and publishes the
 * fill level as a fraction. The amount present at start becomes the full mark that refills and the
 * fraction rely on.
 */
#include "vehicle/Others/VEKO_FuelTank.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_FuelTank)

void VEKO_FuelTank::StartComponent() {
  VEKO_Component::StartComponent();
  fuelTankCapacityMax = fuelTankCapacity;
}

void VEKO_FuelTank::Refill() { fuelTankCapacity = fuelTankCapacityMax; }

void VEKO_FuelTank::Refill(float amountOfFuel) {
  fuelTankCapacity = std::min(fuelTankCapacity + amountOfFuel * engine::Time::deltaTime(), fuelTankCapacityMax);
}

void VEKO_FuelTank::Update() {
  // A tank with no full amount would divide by zero; it reads as empty.
  fuelTankFillAmount = fuelTankCapacityMax > 0 ? engine::Mathf::Clamp01(fuelTankCapacity / fuelTankCapacityMax) : 0;
  VEKO_CarController* car = CarController();
  VEKO_Engine* eng = car ? car->Engine() : nullptr;
  if (!eng || !eng->engineRunning) return;
  // At 3000 rpm with factor 20 this comes to 3000 per second; scaled below, 0.03 leaves the tank
  // each second, so 60 lasts about 2000 s.
  currentFuelConsumption = engine::Time::deltaTime() * eng->engineRPM * fuelConsumption * 0.05f;
  fuelTankCapacity -= currentFuelConsumption * 0.00001f;
  if (fuelTankCapacity < 0) {
    fuelTankCapacity = 0;
    if (stopEngine) eng->StopEngine();
  }
}
