/*
 * Ties a car's drag to its speed on every stay call and puts the saved drag back on exit, with the
 * car's instance id linking the two.
 */
#include "vehicle/Props/VEKO_SpeedLimiter.h"

#include <algorithm>

#include "engine/physics/RigidBody.h"
#include "vehicle/Props/VEKO_TriggerZone.h"

CD_REGISTER(VEKO_SpeedLimiter)

void VEKO_SpeedLimiter::OnTriggerStay(engine::Collider& other) {
  VEKO_CarController* car = CarOfCollider(other);
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  if (originalDrag < 0) originalDrag = body->drag;
  // Stores only on the first stay call; later ones would save the drag set below, for example 100
  // * 0.02 = 2.
  savedDrag_.try_emplace(car->instanceId(), body->drag);
  // Reversing gives a negative speed; drag below zero would push the car on.
  body->drag = std::max(0.0f, car->speed * kDragPerKmh);
}

void VEKO_SpeedLimiter::OnTriggerExit(engine::Collider& other) {
  VEKO_CarController* car = CarOfCollider(other);
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  auto it = savedDrag_.find(car->instanceId());
  if (it == savedDrag_.end()) return;
  body->drag = it->second;
  // Erased so that the next visit saves the drag afresh.
  savedDrag_.erase(it);
}
