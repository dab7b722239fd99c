#pragma once
// A path-following helper on the navigation mesh. It never moves its object: the owner places it (the
// car's front axle) every frame and reads `desiredVelocity`, the direction of the path from there at
// `speed`. There is no agent-to-agent avoidance; the cars' own rays keep them apart. With
// `straightWithoutMesh`, a scene that has no mesh at all (an open test ground) counts as walkable
// everywhere and the path is the straight line to the destination.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

class dtPathCorridor;

namespace engine {

class NavMeshData;

class NavMeshAgent : public Component {
 public:
  CD_COMPONENT(NavMeshAgent, Component)
  NavMeshAgent();
  ~NavMeshAgent() override;
  void OnEnable() override;

  float radius = 0.5f;          ///< metres
  float height = 2.0f;          ///< metres
  float speed = 3.5f;           ///< length of desiredVelocity, m/s
  float angularSpeed = 120.0f;  ///< deg/s; kept for the owner, the agent turns nothing itself
  float acceleration = 8.0f;    ///< m/s²; kept for the owner
  float stoppingDistance = 0;   ///< desiredVelocity is zero this close to the destination, metres
  int avoidancePriority = 50;   ///< 0..99; kept for the owner (no avoidance between agents)
  bool straightWithoutMesh = false;
  CD_FIELDS(radius, height, speed, angularSpeed, acceleration, stoppingDistance, avoidancePriority,
            straightWithoutMesh)

  // Plans a path from where the agent stands to `target` (snapped onto the mesh). False when either end
  // is off the mesh; the status then reads invalid.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  void ResetPath();
  bool hasPath() const { return status_ != NavMeshPathStatus::PathInvalid; }
  NavMeshPathStatus pathStatus() const { return status_; }
  // Toward the path's next corner from the agent's current position, at `speed`; zero without a path
  // or at the destination.
  Vector3 desiredVelocity();
  // Whether the agent's position lies on the mesh (small search box).
  bool isOnNavMesh() const;
  // The path from the current position: its corners and status.
  NavMeshPath path();
  // Along the path to its end; infinity without a path.
  float remainingDistance();

 private:
  bool Plan(Vector3 from);
  bool Straight() const;  // no mesh in the scene and the straight stand-in allowed
  bool Follow();  // moves the corridor to the object's position; false without a usable path
  NavMeshData* Mesh() const;

  Vector3 destination_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::unique_ptr<dtPathCorridor> corridor_;
  uint64_t meshVersion_ = 0;
  bool wantsPath_ = false;
};

}  // namespace engine
