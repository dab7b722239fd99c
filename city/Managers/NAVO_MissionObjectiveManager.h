#pragma once
// The gameplay scene's list of missions.
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Base/ANAVO_Mission.h"

class NAVO_MissionObjectiveManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MissionObjectiveManager, ANAVO_Manager)

  std::vector<engine::Ref<ANAVO_Mission>> allMissions;

  CD_FIELDS(allMissions)
};
