/*
 * Keeps a list of the mission objectives below the manager's object and makes new ones while a
 * scene is being built. Awake must collect before it deactivates, because DeactivateAllMissions
 * works through the list. CreateNewMissionObjective adds to the same list, so a new objective is
 * known without collecting again.
 */
#include "city/Managers/NAVO_MissionObjectiveManager.h"

#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Pursuit.h"
#include "city/Missions/NAVO_MissionObjective_Race.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

CD_REGISTER(NAVO_MissionObjectiveManager)

NAVO_MissionObjectiveManager* NAVO_MissionObjectiveManager::Instance() {
  static engine::Ref<NAVO_MissionObjectiveManager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull())
      cache.Reset(w->FindObjectOfType<NAVO_MissionObjectiveManager>());
  return cache.get();
}

void NAVO_MissionObjectiveManager::Awake() {
  GetAllMissions();
  DeactivateAllMissions();
}

void NAVO_MissionObjectiveManager::GetAllMissions() {
  allMissions.clear();
  // Inactive objectives are included; otherwise a second call would miss those that
  // DeactivateAllMissions has switched off.
  for (ANAVO_Mission* m : sceneObject().GetComponentsInChildren<ANAVO_Mission>(true)) allMissions.emplace_back(m);
}

void NAVO_MissionObjectiveManager::DeactivateAllMissions() {
  // The list is also a scene field, so an entry can be empty and is tested before use.
  for (const auto& m : allMissions)
    if (ANAVO_Mission* mission = m.get()) mission->sceneObject().SetActive(false);
}

void NAVO_MissionObjectiveManager::AddNewMission(ANAVO_Mission* newMission) { allMissions.emplace_back(newMission); }

ANAVO_Mission* NAVO_MissionObjectiveManager::CreateNewMissionObjective(NAVO_GameModes::Mode gameMode) {
  const auto& names = engine::EnumNames<NAVO_GameModes::Mode>::names();
  auto i = static_cast<size_t>(gameMode);
  // A value outside the name table falls back to its number: 42 would give the object name
  // NAVO_Mission_42 and not read past the table.
  std::string modeName = i < names.size() ? names[i] : std::to_string(static_cast<int>(gameMode));
  engine::SceneObject& o = world().CreateObject("NAVO_Mission_" + modeName, &sceneObject());
  // Off, as every objective is at scene start: it wakes and collects its items and racers when entered, not
  // now while it has none (a race would switch itself off for good).
  o.SetActive(false);
  // Local zero puts the objective exactly on the manager, wherever that stands.
  o.transform().SetLocalPosition(engine::Vector3::zero());
  o.transform().SetLocalRotation(engine::Quaternion::identity());
  ANAVO_Mission* mission = nullptr;
  switch (gameMode) {
    case NAVO_GameModes::Mode::Race: mission = &o.AddComponent<NAVO_MissionObjective_Race>(); break;
    case NAVO_GameModes::Mode::Pursuit: mission = &o.AddComponent<NAVO_MissionObjective_Pursuit>(); break;
    case NAVO_GameModes::Mode::Trailblazer: mission = &o.AddComponent<NAVO_MissionObjective_Trailblazer>(); break;
    case NAVO_GameModes::Mode::Checkpoint: mission = &o.AddComponent<NAVO_MissionObjective_Checkpoint>(); break;
    default:
      engine::Log::Warning("NAVO_MissionObjectiveManager: no objective of mode {} exists.", modeName);
      return nullptr;
  }
  mission->Reset();
  AddNewMission(mission);
  return mission;
}
