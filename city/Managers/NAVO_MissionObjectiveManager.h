#pragma once
// The gameplay scene's missions: every objective below the manager, all switched off at scene start.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO_GameModes.h"

class NAVO_MissionObjectiveManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MissionObjectiveManager, ANAVO_Manager)

  std::vector<engine::Ref<ANAVO_Mission>> allMissions;

  CD_FIELDS(allMissions)

  static NAVO_MissionObjectiveManager* Instance();
  void GetAllMissions();
  void DeactivateAllMissions();
  void AddNewMission(ANAVO_Mission* newMission);
  // Scene building: a new objective of the mode below the manager; nullptr for a value that names no mode.
  ANAVO_Mission* CreateNewMissionObjective(NAVO_GameModes::Mode gameMode);

  void Awake() override;
};
