/*
 * Passes each engine callback straight to the shared opponent functions, so a change to how the
 * target behaves belongs there and affects their other users too.
 */
#include "city/Missions/NAVO_MissionObjective_Pursuit_Vehicle.h"

#include "city/Missions/NAVO_MissionOpponent.h"

CD_REGISTER(NAVO_MissionObjective_Pursuit_Vehicle)

void NAVO_MissionObjective_Pursuit_Vehicle::OnEnable() { navo_opponent::Enable(*this); }
void NAVO_MissionObjective_Pursuit_Vehicle::OnDisable() { navo_opponent::Disable(*this); }
void NAVO_MissionObjective_Pursuit_Vehicle::OnCollisionEnter(const engine::Collision& collision) {
  navo_opponent::Collide(*this, collision);
}
void NAVO_MissionObjective_Pursuit_Vehicle::Update() { navo_opponent::Clamp(*this); }
