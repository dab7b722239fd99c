/*
 * Makes this zone an AI driver's current brake zone while its car is inside, and clears it when a
 * collider of the car leaves.
 */
#include "vehicle/AI/VEKO_AIBrakeZone.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_AIBrakeZone)

namespace {

// Sets car even when the result is null; a non-null driver means car is non-null too.
VEKO_AI* DriverOf(engine::Collider& other, VEKO_CarController*& car) {
  car = other.GetComponentInParent<VEKO_CarController>();
  VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
  return addons ? addons->AI() : nullptr;
}

}  // namespace

void VEKO_AIBrakeZone::Awake() { zoneCollider_.Reset(GetComponent<engine::BoxCollider>()); }

void VEKO_AIBrakeZone::OnTriggerStay(engine::Collider& other) {
  if (!enabled()) return;
  VEKO_CarController* car = nullptr;
  VEKO_AI* ai = DriverOf(other, car);
  engine::BoxCollider* box = zoneCollider_.get();
  // A collider can touch the trigger early, so the car's own position must be inside as well.
  if (ai && box && box->bounds().Contains(car->transform().position())) ai->EnteredBrakeZone(this);
}

void VEKO_AIBrakeZone::OnTriggerExit(engine::Collider& other) {
  if (!enabled()) return;
  VEKO_CarController* car = nullptr;
  if (VEKO_AI* ai = DriverOf(other, car)) ai->ExitedBrakeZone();
}
