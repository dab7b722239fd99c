/*
 * Moves a car to the marker when one of its solid colliders enters; trigger colliders are ignored,
 * and without a marker nothing happens.
 */
#include "vehicle/Props/VEKO_TransportOnTrigger.h"

#include "vehicle/Interface/VEKO.h"
#include "vehicle/Props/VEKO_TriggerZone.h"

CD_REGISTER(VEKO_TransportOnTrigger)

void VEKO_TransportOnTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger || !transportToHere) return;
  VEKO_CarController* car = CarOfCollider(other);
  if (!car) return;
  // Without the rotation reset the car keeps its current heading and only its position changes.
  const engine::Quaternion rotation = resetRotation ? transportToHere->rotation() : car->transform().rotation();
  VEKO::Transport(car, transportToHere->position(), rotation, resetVelocity);
}
