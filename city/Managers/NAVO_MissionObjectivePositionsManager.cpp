/*
 * Collects the mission positions below the manager's object into a list and can add a new one
 * during scene building.
 */
#include "city/Managers/NAVO_MissionObjectivePositionsManager.h"

#include "engine/core/World.h"

CD_REGISTER(NAVO_MissionObjectivePositionsManager)

NAVO_MissionObjectivePositionsManager* NAVO_MissionObjectivePositionsManager::Instance() {
  static engine::Ref<NAVO_MissionObjectivePositionsManager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull())
      cache.Reset(w->FindObjectOfType<NAVO_MissionObjectivePositionsManager>());
  return cache.get();
}

void NAVO_MissionObjectivePositionsManager::GetAllPositions() {
  // The list is also a scene field and may already be filled when Awake runs; appending without
  // the clear would list positions twice.
  allPositions.clear();
  for (auto* p : sceneObject().GetComponentsInChildren<NAVO_MissionObjectivePosition>(true))
    allPositions.emplace_back(p);
}

void NAVO_MissionObjectivePositionsManager::AddNewPosition(NAVO_MissionObjectivePosition* newPosition) {
  allPositions.emplace_back(newPosition);
}

NAVO_MissionObjectivePosition* NAVO_MissionObjectivePositionsManager::CreateNewPosition() {
  // Made as a child because GetAllPositions searches from this object down and would drop a
  // position placed elsewhere.
  engine::SceneObject& o = world().CreateObject("NAVO_MissionPosition_", &sceneObject());
  o.transform().SetLocalPosition(engine::Vector3::zero());
  o.transform().SetLocalRotation(engine::Quaternion::identity());
  auto& p = o.AddComponent<NAVO_MissionObjectivePosition>();
  AddNewPosition(&p);
  return &p;
}
