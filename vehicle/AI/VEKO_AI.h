#pragma once
// The AI driver add-on: steers, throttles and brakes a full car through its input part, along a route of
// waypoints or after a target, with obstacle rays, a stuck detector and brake zones.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/RayCache.h"
#include "engine/math/Vector.h"
#include "vehicle/AI/VEKO_AIBrakeZone.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"
#include "engine/nav/NavMeshAgent.h"
#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace engine

class VEKO_AI : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_AI, VEKO_Component)

  enum class NavigationMode { FollowWaypoints = 0, ChaseTarget = 1, FollowTarget = 2, Off = 3 };

  static constexpr float kSteerRate = 3;           ///< steering units per second with smoothedSteer
  static constexpr float kNavSteerGain = 1.25f;    ///< steering per unit of sideways desired velocity
  static constexpr float kStuckSpeed = 5;          ///< km/h at or below which the stuck timer runs
  static constexpr float kReverseAfter = 2;        ///< s stuck before backing out
  static constexpr float kReverseUntil = 4;        ///< s of stuck timer when backing out ends
  static constexpr float kReverseEndSpeed = 25;    ///< km/h that ends backing out
  static constexpr float kDetectorRadius = 10;     ///< m, the trigger's radius at start
  static constexpr float kWaypointNearSpeed = 30;  ///< km/h at which the near distance is the pass distance
  static constexpr float kMinimumBrake = 0.15f;    ///< brake below this is dropped
  static constexpr float kFollowDeadband = 0.05f;  ///< follow throttle and brake below this are dropped

  engine::Ref<VEKO_AIWaypointsContainer> waypointsContainer;  ///< the loop for FollowWaypoints
  int currentWaypointIndex = 0;                               ///< waypoint being driven to
  std::string targetTag = "Player";                           ///< tag the root of a chase or follow target carries
  NavigationMode navigationMode = NavigationMode::FollowWaypoints;
  float raycastLength = 10;  ///< m, each obstacle ray
  float raycastAngle = 30;   ///< degrees, the outer rays
  engine::LayerMask obstacleLayers = engine::LayerMask::Everything();
  engine::Ref<engine::SceneObject> obstacle;  ///< hit by the latest obstacle ray (information only)
  bool useRaycasts = true;
  bool reversingNow = false;  ///< backing out
  float steerInput = 0;       ///< -1..1
  float throttleInput = 0;    ///< 0..1
  float brakeInput = 0;       ///< 0..1
  float handbrakeInput = 0;   ///< 0..1
  bool limitSpeed = false;    ///< cap the speed at maximumSpeed
  float maximumSpeed = 100;   ///< km/h
  bool smoothedSteer = true;  ///< steering moves at most kSteerRate units per second
  int lap = 0;                ///< completed loops of the waypoint list
  int stopLap = 10;           ///< lap at which the car stops when stopAfterLap
  bool stopAfterLap = false;
  int totalWaypointsPassed = 0;
  int nextWaypointPassDistance = 20;        ///< m; a waypoint nearer than this counts as passed
  bool ignoreWaypointNow = false;           ///< the rays override the navigation steering this step
  int startChaseDistance = 300;             ///< m; detector radius in ChaseTarget and the drop distance of targets
  int startFollowDistance = 300;            ///< m; detector radius in FollowTarget
  int stopFollowDistance = 30;              ///< m of path at which FollowTarget stops
  engine::Ref<VEKO_AIBrakeZone> brakeZone;  ///< the zone the car is in
  std::vector<engine::Ref<engine::Transform>> targetsInZone;
  engine::Ref<engine::Transform> targetChase;

  CD_FIELDS(waypointsContainer, currentWaypointIndex, targetTag, navigationMode, raycastLength, raycastAngle,
            obstacleLayers, useRaycasts, limitSpeed, maximumSpeed, smoothedSteer, lap, stopLap, stopAfterLap,
            totalWaypointsPassed, nextWaypointPassDistance, startChaseDistance, startFollowDistance, stopFollowDistance)

  void Stop();
  void EnteredBrakeZone(VEKO_AIBrakeZone* zone) { brakeZone.Reset(zone); }
  void ExitedBrakeZone() { brakeZone.Reset(nullptr); }
  void Reload();
  // 0 for an invalid path or fewer than two corners, else the length along the corners.
  static float GetPathLength(bool valid, std::span<const engine::Vector3> corners);
  engine::Transform* GetClosestEnemy(std::span<const engine::Ref<engine::Transform>> transforms) const;
  void FeedVEK();
  void CheckReset();
  void CheckTargets();
  void Navigation();
  void FixedRaycasts();

  // The five ray angles in casting order, whole degrees.
  static std::array<float, 5> RayAngles(float raycastAngle);

  float raycastSteer() const { return raycastSteer_; }
  bool obstacleDetected() const { return obstacleDetected_; }
  float stuckTimer() const { return stuckTimer_; }
  engine::SphereCollider* detector() const { return detector_.get(); }
  engine::SceneObject* navigator() const { return navigator_.get(); }
  engine::NavMeshAgent* navigatorAgent() const { return navigatorAgent_.get(); }

  void ReloadOnEnable() override;
  void StartComponent() override;
  void ReloadOnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  // The agent's desired velocity in world space; zero while there is no path.
  engine::Vector3 DesiredVelocity() const;
  bool AgentOnNavMesh() const;
  void SetDestination(engine::Vector3 point);
  // Length of the agent's path; infinite while it has none.
  float PathLengthToTarget() const;
  void SetDetectorRadius(float radius);
  void CreateAgent(engine::SceneObject& navigator);
  float SpeedLimitFactor(float speed) const;
  float FrontAxleZ();
  void FinalStep(float navSteer, float throttle, float brake, float handbrake);
  void ZeroOutputs();

  float raycastSteer_ = 0;
  bool obstacleDetected_ = false;
  float stuckTimer_ = 0;
  engine::Ref<engine::SceneObject> navigator_;
  engine::Ref<engine::NavMeshAgent> navigatorAgent_;
  engine::Ref<engine::SphereCollider> detector_;
  // The still colliders near each of the five obstacle rays, kept between steps.
  std::array<engine::RayCache, 5> rayCaches_;
};

CD_ENUM_NAMES(VEKO_AI::NavigationMode, "FollowWaypoints", "ChaseTarget", "FollowTarget", "Off")
