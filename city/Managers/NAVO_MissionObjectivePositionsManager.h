#pragma once
// The gameplay scene's mission positions: the poses missions move the player car to.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Missions/NAVO_MissionObjectivePosition.h"

class NAVO_MissionObjectivePositionsManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MissionObjectivePositionsManager, ANAVO_Manager)

  std::vector<engine::Ref<NAVO_MissionObjectivePosition>> allPositions;

  CD_FIELDS(allPositions)

  static NAVO_MissionObjectivePositionsManager* Instance();
  void GetAllPositions();
  void AddNewPosition(NAVO_MissionObjectivePosition* newPosition);
  // Scene building: a new position below the manager.
  NAVO_MissionObjectivePosition* CreateNewPosition();

  void Awake() override { GetAllPositions(); }
};
