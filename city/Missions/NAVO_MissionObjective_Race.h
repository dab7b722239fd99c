#pragma once
// The race: beat the AI racers to the finish line; the player's place comes from distance along the path.
#include <vector>

#include "city/Base/ANAVO_Mission.h"
#include "city/Base/ANAVO_Vehicle.h"
#include "city/Base/INAVO_CheckEditorError.h"
#include "city/Missions/NAVO_AIRoute.h"
#include "city/Missions/NAVO_MissionObjective_Race_Finisher.h"
#include "city/Missions/NAVO_RacePositioner.h"
#include "engine/math/Quaternion.h"
#include "vehicle/Event/VEKO_EventList.h"

class NAVO_MissionObjective_Race : public ANAVO_Mission, public INAVO_CheckEditorError {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Race, ANAVO_Mission)

  std::vector<engine::Ref<ANAVO_Vehicle>> racers;
  engine::Ref<VEKO_AIWaypointsContainer> waypointPath;
  engine::Ref<NAVO_MissionObjective_Race_Finisher> finisher;
  std::vector<engine::Ref<NAVO_RacePositioner>> positioners;
  std::vector<engine::Vector3> initialPositions;
  std::vector<engine::Quaternion> initialRotations;
  int remainingRacers = 0;
  int totalRacers = 0;

  CD_FIELDS(waypointPath, finisher)

  void Initialize();
  void GetAllRacers();
  // Scene building: the racer replaces the first one below the race.
  void SetRacer(ANAVO_Vehicle* newVehicle);
  void Restart();
  // Largest travelled distance first.
  static int SortOrder(const NAVO_RacePositioner& positioner1, const NAVO_RacePositioner& positioner2);
  void Completed(bool success);
  std::optional<std::vector<std::string>> CheckErrors() override;

  void Awake() override { Initialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnMissionStarted();
  void NoRacers();

  VEKO_EventList<>::Id startedSub_ = 0;
};
