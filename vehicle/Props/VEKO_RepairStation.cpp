/*
 * Raises the repair request on the entering car's damage part; colliders without a car and cars
 * without that part are ignored.
 */
#include "vehicle/Props/VEKO_RepairStation.h"

#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Props/VEKO_TriggerZone.h"

CD_REGISTER(VEKO_RepairStation)

void VEKO_RepairStation::OnTriggerEnter(engine::Collider& other) {
  VEKO_CarController* car = CarOfCollider(other);
  if (VEKO_Damage* damage = car ? car->Damage() : nullptr) damage->repairNow = true;
}
