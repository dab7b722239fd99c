#pragma once
// The gameplay scene's list of mission positions.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Missions/NAVO_MissionObjectivePosition.h"

class NAVO_MissionObjectivePositionsManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MissionObjectivePositionsManager, ANAVO_Manager)

  std::vector<engine::Ref<NAVO_MissionObjectivePosition>> allPositions;

  CD_FIELDS(allPositions)
};
