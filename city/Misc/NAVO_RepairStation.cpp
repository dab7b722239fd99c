/*
 * Entering with damage switches the car's damage component into repairing and zeroes the player's
 * damage; leaving switches the component back. The two flags are written as an opposite pair on
 * both sides.
 */
#include "city/Misc/NAVO_RepairStation.h"

#include "city/Misc/NAVO_MarkerSign.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "engine/physics/Collider.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_RepairStation)

namespace {

VEKO_Damage* DamageOf(NAVO_Player& player) {
  VEKO_CarController* car = player.CarController();
  return car ? car->Damage() : nullptr;
}

}  // namespace

void NAVO_RepairStation::OnTriggerEnter(engine::Collider& other) {
  NAVO_Player* player = other.GetComponentInParent<NAVO_Player>(true);
  // An undamaged car (or the car's second collider, after the first repaired it) changes nothing.
  if (!player || player->damage <= 0) return;
  VEKO_Damage* damage = DamageOf(*player);
  if (!damage) return;
  // Reached only once the damage component is found, so a player without one keeps the damage
  // value and sees no message.
  damage->repaired = false;
  damage->repairNow = true;
  player->damage = 0;
  NAVO_UI_Informer::Show("Repaired!");
}

// Runs for undamaged cars too, and simply sets the resting state again.
void NAVO_RepairStation::OnTriggerExit(engine::Collider& other) {
  NAVO_Player* player = other.GetComponentInParent<NAVO_Player>(true);
  VEKO_Damage* damage = player ? DamageOf(*player) : nullptr;
  if (!damage) return;
  damage->repaired = true;
  damage->repairNow = false;
}

void NAVO_RepairStation::Update() { navo_marker::FaceCamera(UI.get()); }
