#pragma once
// The scene's traffic registry: lanes, waypoints, the traffic cars switched on, the spawner and the
// zones where no car may appear. Cars, spawners and zones announce themselves through static events.
#include <vector>

#include "engine/core/Event.h"
#include "traffic/Base/ZELM_Singleton.h"

#include "traffic/Vehicle/ZELM_CarController.h"
class ZELM_Lane;
class ZELM_Waypoint;
class ZELM_TrafficSpawner;
class ZELM_DontSpawnAround;

class ZELM_SceneManager : public ZELM_Singleton<ZELM_SceneManager> {
 public:
  CD_COMPONENT(ZELM_SceneManager, ZELM_Singleton<ZELM_SceneManager>)
  ZELM_SceneManager() { SetReceivesUpdates(false); }

  std::vector<engine::Ref<ZELM_Lane>> allLanes;
  std::vector<engine::Ref<ZELM_Waypoint>> allWaypoints;
  std::vector<engine::Ref<ZELM_CarController>> allVehicles;
  engine::Ref<ZELM_TrafficSpawner> spawner;
  std::vector<engine::Ref<ZELM_DontSpawnAround>> dontSpawnArounds;

  CD_FIELDS(allVehicles)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Finds every lane, waypoint and no-spawn zone of the scene and rebuilds every lane.
  void UpdateEverything();

  void ZELM_CarController_OnTrafficSpawned(ZELM_CarController* car);
  void ZELM_CarController_OnTrafficDeSpawned(ZELM_CarController* car);
  void ZELM_TrafficSpawner_OnSpawnerSpawned(ZELM_TrafficSpawner* newSpawner);
  void ZELM_DontSpawnAround_OnDontSpawnAroundSpawned(ZELM_DontSpawnAround* zone);
  void ZELM_DontSpawnAround_OnDontSpawnAroundDisabled(ZELM_DontSpawnAround* zone);
};
