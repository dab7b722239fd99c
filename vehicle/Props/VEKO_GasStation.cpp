/*
 * Refuels a car on each stay call for one of its colliders; a car lacking a damage part, add-ons
 * manager or fuel tank is passed over.
 */
#include "vehicle/Props/VEKO_GasStation.h"

#include "vehicle/Others/VEKO_FuelTank.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Props/VEKO_TriggerZone.h"

CD_REGISTER(VEKO_GasStation)

void VEKO_GasStation::OnTriggerStay(engine::Collider& other) {
  VEKO_CarController* car = CarOfCollider(other);
  if (!car || !car->Damage()) return;
  VEKO_OtherAddons* addons = car->OtherAddonsManager();
  if (VEKO_FuelTank* tank = addons ? addons->FuelTank() : nullptr) tank->Refill(refillSpeed);
}
