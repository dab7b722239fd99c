/*
 * Moves the car behind an entering collider to the spawn point's position and rotation, sets
 * damage to 100 where the car has a NAVO_Player, and reports the event to both analytics services
 * when their wrapper exists.
 */
#include "game/Scripts/Props/VEKO_Teleporter.h"

#include "city/Player/NAVO_Player.h"
#include "game/Scripts/FirebaseInit.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Props/VEKO_TriggerZone.h"

CD_REGISTER(VEKO_Teleporter)

void VEKO_Teleporter::OnTriggerEnter(engine::Collider& other) {
  // A car's own trigger volumes would fire this a second time.
  if (other.isTrigger || !spawnPoint) return;
  VEKO_CarController* car = CarOfCollider(other);
  if (!car) return;
  VEKO::Transport(car, spawnPoint->position(), spawnPoint->rotation());
  if (auto* player = car->GetComponent<NAVO_Player>()) player->damage = 100;
  if (FirebaseInit* analytics = FirebaseInit::Instance()) {
    analytics->LogCustomFacebookEvent(kEventName);
    analytics->LogCustomFirebaseEvent(kEventName);
  }
}
