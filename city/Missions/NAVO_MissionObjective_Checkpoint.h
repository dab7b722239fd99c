#pragma once
// The checkpoint run: pass every gate before the time runs out; each gate adds time.
#include <vector>

#include "city/Base/ANAVO_Mission.h"
#include "city/Base/INAVO_CheckEditorError.h"
#include "city/Missions/NAVO_MissionObjective_CheckpointItem.h"
#include "engine/math/Quaternion.h"

class NAVO_MissionObjective_Checkpoint : public ANAVO_Mission, public INAVO_CheckEditorError {
 public:
  CD_COMPONENT(NAVO_MissionObjective_Checkpoint, ANAVO_Mission)

  std::vector<engine::Ref<NAVO_MissionObjective_CheckpointItem>> checkpoints;
  std::vector<engine::Vector3> initialPositions;
  std::vector<engine::Quaternion> initialRotations;
  int remainingCheckpoints = 0;
  int totalCheckpoints = 0;
  engine::Ref<engine::SceneObject> Money;  ///< shown only until the tutorial is finished

  CD_FIELDS(Money)

  void Initialize();
  void GetAllCheckpoints();
  void AddCheckpoint(NAVO_MissionObjective_CheckpointItem* newCheckpoint);
  void Restart();
  void Completed(bool success);
  std::optional<std::vector<std::string>> CheckErrors() override;

  void Awake() override { Initialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
