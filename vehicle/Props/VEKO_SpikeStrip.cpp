/*
 * Finds the car behind a touching collider, then tests each of its wheels against the strip's
 * bounds, so only wheels whose position lies inside are deflated.
 */
#include "vehicle/Props/VEKO_SpikeStrip.h"

#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Props/VEKO_TriggerZone.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_SpikeStrip)

void VEKO_SpikeStrip::Awake() {
  boxCollider.Reset(GetComponent<engine::BoxCollider>());
  if (boxCollider) boxCollider->isTrigger = true;
}

void VEKO_SpikeStrip::OnTriggerStay(engine::Collider& other) {
  // The box is needed for the wheel test below, so a strip without one does nothing.
  if (!enabled() || !boxCollider) return;
  VEKO_CarController* car = CarOfCollider(other);
  if (!car) return;
  const engine::Bounds box = boxCollider->bounds();
  for (const auto& ref : car->AllWheelColliders()) {
    VEKO_WheelCollider* wheel = ref.get();
    if (!wheel || !box.Contains(wheel->transform().position())) continue;
    wheel->Deflate();
    if (VEKO_Damage* damage = car->Damage()) {
      // Asks for a new deformation and cancels a pending repair request, such as one raised by a
      // repair station.
      damage->deformingNow = true;
      damage->deformed = false;
      damage->repairNow = false;
      damage->repaired = false;
    }
  }
}
