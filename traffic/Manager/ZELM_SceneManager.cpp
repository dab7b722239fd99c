/*
 * Keeps the lists that the spawner and the demo camera read. Awake scans the scene for lanes,
 * waypoints and zones; after that, static events raised for cars, spawners and zones update the
 * vehicle list, the spawner and the zone list while the manager is enabled. An entry can turn null
 * when its object goes, so readers test it before use.
 */
#include "traffic/Manager/ZELM_SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"
#include "traffic/Spawner/ZELM_DontSpawnAround.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_SceneManager)

void ZELM_SceneManager::Awake() { UpdateEverything(); }

void ZELM_SceneManager::OnEnable() {
  ZELM_CarController::OnTrafficSpawned.Add(this, &ZELM_SceneManager::ZELM_CarController_OnTrafficSpawned);
  ZELM_CarController::OnTrafficDeSpawned.Add(this, &ZELM_SceneManager::ZELM_CarController_OnTrafficDeSpawned);
  ZELM_TrafficSpawner::OnSpawnerSpawned.Add(this, &ZELM_SceneManager::ZELM_TrafficSpawner_OnSpawnerSpawned);
  ZELM_DontSpawnAround::OnDontSpawnAroundSpawned.Add(this,
                                                     &ZELM_SceneManager::ZELM_DontSpawnAround_OnDontSpawnAroundSpawned);
  ZELM_DontSpawnAround::OnDontSpawnAroundDisabled.Add(
      this, &ZELM_SceneManager::ZELM_DontSpawnAround_OnDontSpawnAroundDisabled);
}

// The events are static and can outlive this manager, so each subscription made in OnEnable is
// taken back here; otherwise a later raise would still call into it.
void ZELM_SceneManager::OnDisable() {
  ZELM_CarController::OnTrafficSpawned.RemoveTarget(this);
  ZELM_CarController::OnTrafficDeSpawned.RemoveTarget(this);
  ZELM_TrafficSpawner::OnSpawnerSpawned.RemoveTarget(this);
  ZELM_DontSpawnAround::OnDontSpawnAroundSpawned.RemoveTarget(this);
  ZELM_DontSpawnAround::OnDontSpawnAroundDisabled.RemoveTarget(this);
}

// Cars and the spawner are not searched for, since they arrive through their events. All three
// lists are replaced before the first lane is rebuilt.
void ZELM_SceneManager::UpdateEverything() {
  engine::World& w = world();
  std::vector<engine::Ref<ZELM_Lane>> lanes;
  for (ZELM_Lane* l : w.FindObjectsOfType<ZELM_Lane>()) lanes.emplace_back(l);
  std::vector<engine::Ref<ZELM_Waypoint>> points;
  for (ZELM_Waypoint* p : w.FindObjectsOfType<ZELM_Waypoint>()) points.emplace_back(p);
  std::vector<engine::Ref<ZELM_DontSpawnAround>> zones;
  for (ZELM_DontSpawnAround* z : w.FindObjectsOfType<ZELM_DontSpawnAround>()) zones.emplace_back(z);
  allLanes = std::move(lanes);
  allWaypoints = std::move(points);
  dontSpawnArounds = std::move(zones);
  for (auto& l : allLanes)
    if (ZELM_Lane* lane = l.get()) lane->UpdateLane();
}

void ZELM_SceneManager::ZELM_CarController_OnTrafficSpawned(ZELM_CarController* car) {
  if (!car) return;
  // A car that announces itself twice is listed once.
  for (auto& v : allVehicles)
    if (v.get() == car) return;
  auto next = allVehicles;
  next.emplace_back(car);
  allVehicles = std::move(next);
}

void ZELM_SceneManager::ZELM_CarController_OnTrafficDeSpawned(ZELM_CarController* car) {
  std::vector<engine::Ref<ZELM_CarController>> next;
  next.reserve(allVehicles.size());
  // Entries whose car is already gone do not match a real car and stay listed.
  for (auto& v : allVehicles)
    if (v.get() != car) next.push_back(v);
  allVehicles = std::move(next);
}

void ZELM_SceneManager::ZELM_TrafficSpawner_OnSpawnerSpawned(ZELM_TrafficSpawner* newSpawner) {
  // One spawner at a time: the newest wins and the old one is destroyed with its whole object,
  // while a repeated announcement from the same spawner destroys nothing.
  ZELM_TrafficSpawner* old = spawner.get();
  if (old && old != newSpawner) world().Destroy(&old->sceneObject());
  spawner = newSpawner;
}

void ZELM_SceneManager::ZELM_DontSpawnAround_OnDontSpawnAroundSpawned(ZELM_DontSpawnAround* zone) {
  std::vector<engine::Ref<ZELM_DontSpawnAround>> next;
  for (auto& z : dontSpawnArounds)
    if (z) next.push_back(z);
  next.emplace_back(zone);
  dontSpawnArounds = std::move(next);
}

void ZELM_SceneManager::ZELM_DontSpawnAround_OnDontSpawnAroundDisabled(ZELM_DontSpawnAround* zone) {
  std::vector<engine::Ref<ZELM_DontSpawnAround>> next;
  bool removed = false;
  for (auto& z : dontSpawnArounds) {
    // Dead entries are dropped on the way, and at most one matching entry is removed per call.
    if (!z) continue;
    if (!removed && z.get() == zone) {
      removed = true;
      continue;
    }
    next.push_back(z);
  }
  dontSpawnArounds = std::move(next);
}
