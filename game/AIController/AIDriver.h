#pragma once
// A body pushed straight ahead at a fixed speed that moves to a free neighbouring lane when something blocks
// its own; its lanes are marker objects kept laid out ahead of it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/RigidBody.h"

namespace engine {
class SceneObject;
}  // namespace engine

class AIDriver : public engine::Component {
 public:
  CD_COMPONENT(AIDriver, engine::Component)

  static constexpr float kLaneCheckRadius = 1;         ///< m, sphere tested at a lane marker
  static constexpr float kLaneArrivedDistance = 0.1f;  ///< m

  float speed = 10;             ///< m/s
  float detectionDistance = 5;  ///< m, obstacle ray and marker distance ahead
  engine::LayerMask obstacleLayer;
  std::vector<engine::Ref<engine::Transform>> laneMarkers;  ///< one per lane, left to right
  float laneChangeDuration = 0.5f;                          ///< s
  float laneChangeSpeedMultiplier = 0.5f;                   ///< speed factor at the start of a lane change
  float groundCheckDistance = 0.1f;                         ///< m
  engine::LayerMask groundLayer;

  CD_FIELDS(speed, detectionDistance, obstacleLayer, laneMarkers, laneChangeDuration, laneChangeSpeedMultiplier,
            groundCheckDistance, groundLayer)

  bool IsGrounded() const;
  bool IsLaneOccupied(const engine::Transform* marker) const;
  void CheckForObstacles();
  void ChooseLaneToChange(engine::SceneObject* obstacle);
  void StartLaneChange(int newLaneIndex);
  engine::Routine LaneChangeRoutine();
  void SlowDown();
  void MoveForward();
  void PullToGround();
  void UpdateLaneMarkers();

  bool isChangingLane() const { return isChangingLane_; }
  bool slowedDown() const { return slowedDown_; }
  // Always a valid marker index, or 0 without markers.
  int currentLaneIndex() const { return ClampedLane(currentLaneIndex_); }
  void SetCurrentLaneIndex(int index) { currentLaneIndex_ = index; }
  engine::Vector3 laneChangeTarget() const { return laneChangeTarget_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  int ClampedLane(int index) const;
  engine::Transform* Marker(int index) const;

  bool isChangingLane_ = false;
  int currentLaneIndex_ = 2;
  engine::Ref<engine::RigidBody> body_;
  engine::Vector3 laneChangeTarget_;
  engine::RoutineHandle laneChangeRoutine_;
  bool slowedDown_ = false;  ///< both neighbouring lanes were blocked: held until the way ahead clears
};
