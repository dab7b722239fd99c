/*
 * Runs the cone mission by polling: the cones only flag their own hits, while Update recounts
 * those flags each frame and reports the win. Awake must come first, since Initialize gathers the
 * cones and stores the poses that Restart puts back on enabling and after completion. The three
 * lists share one index per cone.
 */
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"

#include <algorithm>

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Missions/NAVO_CourseCount.h"

CD_REGISTER(NAVO_MissionObjective_Trailblazer)

void NAVO_MissionObjective_Trailblazer::Initialize() {
  GetAllTrailblazerObstacles();
  // Filling both lists to full length first keeps them in step with obstacles, even where a
  // reference is empty and no pose is read.
  initialPositions.assign(obstacles.size(), engine::Vector3::zero());
  initialRotations.assign(obstacles.size(), engine::Quaternion::identity());
  remainingObstacles = totalObstacles = 0;
  navo_course::Clear(*this);
  for (size_t i = 0; i < obstacles.size(); ++i)
    if (auto* o = obstacles[i].get()) {
      initialPositions[i] = o->transform().position();
      initialRotations[i] = o->transform().rotation();
    }
}

void NAVO_MissionObjective_Trailblazer::GetAllTrailblazerObstacles() {
  obstacles.clear();
  for (auto* o : sceneObject().GetComponentsInChildren<NAVO_MissionObjective_TrailblazerItem>(true))
    obstacles.emplace_back(o);
}

void NAVO_MissionObjective_Trailblazer::AddTrailblazerObstacle(NAVO_MissionObjective_TrailblazerItem* item) {
  // A cone added here gets no stored pose, so Restart stands it up again without moving it.
  if (std::find(obstacles.begin(), obstacles.end(), item) == obstacles.end()) obstacles.emplace_back(item);
}

void NAVO_MissionObjective_Trailblazer::Restart() {
  remainingObstacles = totalObstacles = 0;
  navo_course::Clear(*this);
  for (size_t i = 0; i < obstacles.size(); ++i) {
    auto* o = obstacles[i].get();
    if (!o) continue;
    o->Restart();
    // A pose that was never stored is all zeros; such a cone stays where it is.
    if (i < initialPositions.size() && initialPositions[i].sqrMagnitude() >= 1e-10f)
      o->transform().SetPositionAndRotation(initialPositions[i], initialRotations[i]);
  }
}

void NAVO_MissionObjective_Trailblazer::Completed(bool state) {
  // Resetting first means the manager hears of the result with the counters already at zero.
  Restart();
  if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->MissionCompleted(state);
}

void NAVO_MissionObjective_Trailblazer::OnDisable() {
  remainingObstacles = totalObstacles = 0;
  navo_course::Clear(*this);
}

void NAVO_MissionObjective_Trailblazer::Update() {
  auto c =
      navo_course::Recount(*this, obstacles, [](const NAVO_MissionObjective_TrailblazerItem& o) { return o.collided; });
  remainingObstacles = c.remaining;
  totalObstacles = c.total;
  // Restart, called inside Completed, clears the cones' flags, so the same hits do not report a
  // second win on the next frame.
  if (c.complete()) Completed(true);
}

std::optional<std::vector<std::string>> NAVO_MissionObjective_Trailblazer::CheckErrors() {
  if (obstacles.empty())
    return std::vector<std::string>{
        "Missing trailblazer obstacles, assign or create new trailblazer obstacles in the scene!"};
  return std::nullopt;
}
