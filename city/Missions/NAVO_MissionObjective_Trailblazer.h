#pragma once
// The cone run: knock over every cone before the time runs out; each hit adds time and pays at once.
#include <vector>

#include "city/Base/ANAVO_Mission.h"
#include "city/Base/INAVO_CheckEditorError.h"
#include "city/Missions/NAVO_MissionObjective_TrailblazerItem.h"
#include "engine/math/Quaternion.h"

class NAVO_MissionObjective_Trailblazer : public ANAVO_Mission, public INAVO_CheckEditorError {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Trailblazer, ANAVO_Mission)

  std::vector<engine::Ref<NAVO_MissionObjective_TrailblazerItem>> obstacles;
  std::vector<engine::Vector3> initialPositions;
  std::vector<engine::Quaternion> initialRotations;
  int remainingObstacles = 0;
  int totalObstacles = 0;

  void Initialize();
  void GetAllTrailblazerObstacles();
  void AddTrailblazerObstacle(NAVO_MissionObjective_TrailblazerItem* newTrailblazerObstacle);
  void Restart();
  void Completed(bool state);
  std::optional<std::vector<std::string>> CheckErrors() override;

  void Awake() override { Initialize(); }
  void OnEnable() override { Restart(); }
  void OnDisable() override;
  void Update() override;
};
