#pragma once
// Base of the mission objectives and of the free-roam mission: texts, objects to switch, limit, reward, progress.
#include <string>
#include <vector>

#include "city/Missions/NAVO_MissionObjectivePosition.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class ANAVO_Mission : public engine::Component {
 public:
  CD_COMPONENT(ANAVO_Mission, engine::Component)
  ~ANAVO_Mission() override = 0;

  bool startMissionInstantly = true;
  engine::Ref<NAVO_MissionObjectivePosition> transportToThisLocation;  ///< player pose when entered
  std::string misssionStartInfo = "Get Ready!";                        ///< toast when the mission is entered
  std::string missionCompletedInfo = "Success!";
  std::string missionFailedInfo = "Failed!";
  std::vector<engine::Ref<engine::SceneObject>> gameobjectsToEnable;   ///< on while the mission runs
  std::vector<engine::Ref<engine::SceneObject>> gameobjectsToDisable;  ///< off while the mission runs
  bool reenableMarkerAfterMission = true;
  int reenableMarkerInSeconds = 0;
  int countDown = 3;
  bool timeLimited = false;
  float time = 60;  ///< seconds of the limit when timeLimited
  bool rewardPlayer = true;
  int reward = 10000;          ///< money
  float missionProgress = -1;  ///< -1 = nothing to show
  float missionProgressMax = 100;
  engine::Vector3 missionTargetPosition;  ///< zero = no target

  CD_FIELDS(startMissionInstantly, transportToThisLocation, misssionStartInfo, missionCompletedInfo, missionFailedInfo,
            gameobjectsToEnable, gameobjectsToDisable, reenableMarkerAfterMission, reenableMarkerInSeconds, countDown,
            timeLimited, time, rewardPlayer, reward, missionProgress, missionProgressMax, missionTargetPosition)

  // Design time: the start text and limit of the four mission kinds.
  void Reset() override;
};
