/*
 * Ends a cone run early: a collider belonging to a player wins it however many cones still stand,
 * through the same Completed call the mission makes itself.
 */
#include "city/Missions/NAVO_MissionObjective_Trailblazer_Finisher.h"

#include "city/Player/NAVO_Player.h"
#include "engine/physics/Collider.h"

CD_REGISTER(NAVO_MissionObjective_Trailblazer_Finisher)

void NAVO_MissionObjective_Trailblazer_Finisher::Awake() {
  mission.Reset(GetComponentInParent<NAVO_MissionObjective_Trailblazer>(true));
}

void NAVO_MissionObjective_Trailblazer_Finisher::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetComponentInParent<NAVO_Player>(true)) return;
  if (auto* m = mission.get()) m->Completed(true);
}
