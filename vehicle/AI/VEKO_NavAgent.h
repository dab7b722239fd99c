#pragma once
// The navigation agent the AI drivers steer by: a destination, the path's status and corners, and the
// velocity the agent wants toward its first corner. Until the navigation mesh is baked here it plans a
// straight path over open ground; the mesh's agent takes its place behind these same operations.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class VEKO_NavAgent : public engine::Component {
 public:
  CD_COMPONENT(VEKO_NavAgent, engine::Component)
  VEKO_NavAgent() { SetReceivesUpdates(false); }

  enum class PathStatus { Complete = 0, Partial = 1, Invalid = 2 };

  static constexpr float kArrivedDistance = 0.1f;  ///< m within which the agent wants no motion

  float radius = 0.5f;         ///< m
  float height = 2;            ///< m
  float speed = 3.5f;          ///< m/s, the length of the desired velocity
  float angularSpeed = 120;    ///< degrees per second
  float acceleration = 8;      ///< m/s²
  int avoidancePriority = 50;  ///< 0 = most important

  CD_FIELDS(radius, height, speed, angularSpeed, acceleration, avoidancePriority)

  bool isOnNavMesh() const { return true; }
  bool hasPath() const { return hasDestination_; }
  engine::Vector3 destination() const { return destination_; }
  void SetDestination(engine::Vector3 point);
  void ResetPath() { hasDestination_ = false; }
  // Invalid while no destination was given.
  PathStatus pathStatus() const { return hasDestination_ ? PathStatus::Complete : PathStatus::Invalid; }
  // From the agent's position to the destination; empty without a path.
  std::vector<engine::Vector3> corners() const;
  // Toward the first corner at `speed`; zero without a path or once arrived.
  engine::Vector3 desiredVelocity() const;

 private:
  engine::Vector3 destination_;
  bool hasDestination_ = false;
};

CD_ENUM_NAMES(VEKO_NavAgent::PathStatus, "Complete", "Partial", "Invalid")
