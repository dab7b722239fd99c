/*
 * Reacts to cars crossing the finish line: a player's collider reports success to the gameplay
 * manager, and a racer's collider calls Finished on that racer. The race mission reads the racers'
 * finished flags itself.
 */
#include "city/Missions/NAVO_MissionObjective_Race_Finisher.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Missions/NAVO_MissionObjective_Race.h"
#include "city/Missions/NAVO_MissionObjective_Race_Vehicle.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

CD_REGISTER(NAVO_MissionObjective_Race_Finisher)

void NAVO_MissionObjective_Race_Finisher::Awake() {
  // The finisher has to sit below the race object, since the mission is looked up among its
  // parents.
  mission.Reset(GetComponentInParent<NAVO_MissionObjective_Race>(true));
}

bool NAVO_MissionObjective_Race_Finisher::CheckIfPlayerCanWinTheRace() {
  NAVO_MissionObjective_Race* race = mission.get();
  if (!race) {
    engine::Log::ErrorText("raceMission variable of the " + sceneObject().name() +
                           " is not selected. Therefore, race finisher won't work. Please select the raceMission...");
    return false;
  }
  // One finished racer is enough for false; empty entries are passed over, and an empty list gives
  // true.
  for (const auto& r : race->racers)
    if (r && r->finished) return false;
  return true;
}

void NAVO_MissionObjective_Race_Finisher::OnTriggerEnter(engine::Collider& other) {
  if (other.GetComponentInParent<NAVO_Player>(true))
    if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->MissionCompleted(true);
  if (auto* racer = other.GetComponentInParent<NAVO_MissionObjective_Race_Vehicle>(true)) racer->Finished();
}
