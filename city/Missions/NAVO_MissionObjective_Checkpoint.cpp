/*
 * Awake collects the gates and records their poses, and enabling puts each gate back to that
 * state. Every frame Update recounts the passed flags through the shared course counter, which
 * also writes progress and the next target. When no gate remains, success goes to the gameplay
 * manager. Disabling clears the counts and the progress.
 */
#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"

#include <algorithm>

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Missions/NAVO_CourseCount.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

CD_REGISTER(NAVO_MissionObjective_Checkpoint)

void NAVO_MissionObjective_Checkpoint::Initialize() {
  GetAllCheckpoints();
  // Both arrays run parallel to checkpoints, so an empty entry still takes a slot and the indexes
  // stay matched.
  initialPositions.assign(checkpoints.size(), engine::Vector3::zero());
  initialRotations.assign(checkpoints.size(), engine::Quaternion::identity());
  for (size_t i = 0; i < checkpoints.size(); ++i)
    if (auto* c = checkpoints[i].get()) {
      initialPositions[i] = c->transform().position();
      initialRotations[i] = c->transform().rotation();
    }
  remainingCheckpoints = totalCheckpoints = 0;
  navo_course::Clear(*this);
}

void NAVO_MissionObjective_Checkpoint::GetAllCheckpoints() {
  checkpoints.clear();
  for (auto* c : sceneObject().GetComponentsInChildren<NAVO_MissionObjective_CheckpointItem>(true))
    checkpoints.emplace_back(c);
}

void NAVO_MissionObjective_Checkpoint::AddCheckpoint(NAVO_MissionObjective_CheckpointItem* newCheckpoint) {
  // A gate listed twice would count twice in the total and skew the progress.
  if (std::find(checkpoints.begin(), checkpoints.end(), newCheckpoint) == checkpoints.end())
    checkpoints.emplace_back(newCheckpoint);
}

void NAVO_MissionObjective_Checkpoint::Restart() {
  remainingCheckpoints = totalCheckpoints = 0;
  navo_course::Clear(*this);
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    auto* c = checkpoints[i].get();
    if (!c) continue;
    c->Restart();
    // Gates added after Initialize have no recorded pose; they are reset but stay where they
    // stand.
    if (i < initialPositions.size()) c->transform().SetPositionAndRotation(initialPositions[i], initialRotations[i]);
  }
}

void NAVO_MissionObjective_Checkpoint::OnEnable() {
  Restart();
  if (engine::SceneObject* money = Money.get()) money->SetActive(!engine::KeyValueStore::Shared().HasKey("Guide"));
}

void NAVO_MissionObjective_Checkpoint::OnDisable() {
  remainingCheckpoints = totalCheckpoints = 0;
  navo_course::Clear(*this);
}

void NAVO_MissionObjective_Checkpoint::Completed(bool success) {
  remainingCheckpoints = totalCheckpoints = 0;
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

void NAVO_MissionObjective_Checkpoint::Update() {
  // With 5 gates and 2 passed, 3 remain, so progress is 40 and the target is the gate at index 2.
  auto c =
      navo_course::Recount(*this, checkpoints, [](const NAVO_MissionObjective_CheckpointItem& i) { return i.passed; });
  remainingCheckpoints = c.remaining;
  totalCheckpoints = c.total;
  // An empty list is not complete, because complete() also asks for a total above 0.
  if (c.complete()) Completed(true);
}

std::optional<std::vector<std::string>> NAVO_MissionObjective_Checkpoint::CheckErrors() {
  if (checkpoints.empty())
    return std::vector<std::string>{"Missing checkpoints gates, assign or create new checkpoints gates in the scene!"};
  return std::nullopt;
}
