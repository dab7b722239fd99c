/*
 * Drives a car by computing steering, throttle, brake and handbrake and feeding them in place of
 * the player's input. FixedUpdate does the thinking: Navigation turns the agent's desired velocity
 * and the current mode into outputs, then the ray fan measures obstacles for the following step.
 * Update hands the outputs to the car, watches for being stuck and picks the nearest target from
 * the list that the trigger sphere fills. The four output fields carry the result from one to the
 * other.
 */
#include "vehicle/AI/VEKO_AI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/StepRays.h"
#include "engine/physics/SphereCollider.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_AI)

using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

// Brings the car to rest on the handbrake, unlike ZeroOutputs, which releases it too.
void VEKO_AI::Stop() {
  steerInput = 0;
  throttleInput = 0;
  brakeInput = 0;
  handbrakeInput = 1;
}

void VEKO_AI::ZeroOutputs() {
  steerInput = 0;
  throttleInput = 0;
  brakeInput = 0;
  handbrakeInput = 0;
}

// Clears the obstacle, reversing and pedal state. Lap, waypoint index and the list of targets are
// kept.
void VEKO_AI::Reload() {
  obstacle.Reset(nullptr);
  reversingNow = false;
  stuckTimer_ = 0;
  obstacleDetected_ = false;
  raycastSteer_ = 0;
  ZeroOutputs();
}

// Adds up the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. An
// invalid path or fewer than two corners gives 0.
float VEKO_AI::GetPathLength(bool valid, std::span<const Vector3> corners) {
  if (!valid || corners.size() < 2) return 0;
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

// Compares squared distances, which order the same way without a square root. Dead references are
// skipped, a tie keeps the earlier entry, and an empty list gives null.
engine::Transform* VEKO_AI::GetClosestEnemy(std::span<const engine::Ref<engine::Transform>> transforms) const {
  engine::Transform* best = nullptr;
  float bestSq = 0;
  const Vector3 here = transform().position();
  for (const auto& t : transforms) {
    engine::Transform* candidate = t.get();
    if (!candidate) continue;
    const float sq = (candidate->position() - here).sqrMagnitude();
    if (!best || sq < bestSq) {
      best = candidate;
      bestSq = sq;
    }
  }
  return best;
}

void VEKO_AI::FeedVEK() {
  VEKO_CarController* car = CarController();
  VEKO_Input* input = car ? car->Inputs() : nullptr;
  if (!input) return;
  input->OverrideInputs(VEKO_Inputs(throttleInput, brakeInput, steerInput, handbrakeInput, 0, 0, {}));
}

// Takes the car over from the player. ReloadOnDisable undoes both flags, so a flag added here
// needs its counterpart there.
void VEKO_AI::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  VEKO_CarController* car = CarController();
  if (!car) return;
  VEKO_Events::Event_OnVEKOAISpawned(car);
  if (VEKO_Input* input = car->Inputs()) input->overridePlayerInputs = true;
  car->externalControl = true;
}

void VEKO_AI::ReloadOnDisable() {
  VEKO_Component::ReloadOnDisable();
  VEKO_CarController* car = CarController();
  if (!car) return;
  VEKO_Events::Event_OnVEKOAIDestroyed(car);
  if (VEKO_Input* input = car->Inputs()) input->overridePlayerInputs = false;
  car->externalControl = false;
}

void VEKO_AI::StartComponent() {
  VEKO_Component::StartComponent();
  // A container that is already set is kept; the world is searched only when there is none.
  if (!waypointsContainer) waypointsContainer.Reset(world().FindObjectOfType<VEKO_AIWaypointsContainer>(true));
  engine::SceneObject& nav = world().CreateObject("Navigator");
  // The navigator is a child of the car, so it travels along while Update keeps it at the front
  // axle.
  nav.SetParent(&sceneObject(), false);
  navigator_.Reset(&nav);
  CreateAgent(nav);
  auto& sphere = sceneObject().AddComponent<engine::SphereCollider>();
  // As a trigger the sphere only reports what it overlaps, through OnTriggerStay. Navigation later
  // sets its radius to suit the mode.
  sphere.isTrigger = true;
  sphere.radius = kDetectorRadius;
  detector_.Reset(&sphere);
  sceneObject().SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
}

// Local z of the front left wheel, or 0 when the car, axle or wheel is absent. It places both the
// navigator and the origin of the rays.
float VEKO_AI::FrontAxleZ() {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->FrontAxle() : nullptr;
  VEKO_WheelCollider* wheel = axle ? axle->leftWheelCollider.get() : nullptr;
  return wheel ? wheel->transform().localPosition().z : 0.0f;
}

// Feeds the outputs of the latest physics step first, then updates the stuck state and the target
// that the next Navigation call will read.
void VEKO_AI::Update() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  if (!car->canControl) {
    ZeroOutputs();
    return;
  }
  if (engine::SceneObject* nav = navigator_.get()) {
    // Set only when it moved: each write would make the agent's pose be rebuilt every frame.
    const Vector3 to{0, 0, FrontAxleZ()};
    engine::Transform& nt = nav->transform();
    if (const Vector3 at = nt.localPosition(); std::memcmp(&at, &to, sizeof at) != 0) nt.SetLocalPosition(to);
  }
  FeedVEK();
  CheckReset();
  CheckTargets();
}

// Navigation runs before the rays, so it steers by the obstacles found in the previous step.
void VEKO_AI::FixedUpdate() {
  if (!CarController()) return;
  Navigation();
  if (useRaycasts) FixedRaycasts();
}

void VEKO_AI::SetDetectorRadius(float radius) {
  engine::SphereCollider* sphere = detector_.get();
  if (!sphere) return;
  // A sphere of no size is switched off rather than kept in the broad phase.
  sphere->radius = std::max(radius, 0.0f);
  sphere->SetEnabled(radius > 0);
}

// Full throttle up to 90% of the limit, then a straight fall to nothing: with maximumSpeed 100,
// speed 95 gives 0.5 and 100 gives 0. A limit of zero or less allows no throttle.
float VEKO_AI::SpeedLimitFactor(float speed) const {
  return maximumSpeed > 0 ? Clamp01(10 * (1 - Clamp01(speed / maximumSpeed))) : 0.0f;
}

// Sets the destination for the current mode and works out raw pedals, which FinalStep limits and
// overrides. The early returns skip FinalStep, so what Stop wrote stands.
void VEKO_AI::Navigation() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  // In the car's own frame x is the sideways part of the wanted velocity, so its sign tells which
  // way to steer.
  const Vector3 d = transform().InverseTransformDirection(DesiredVelocity());
  const float navSteer = Clamp(d.x * kNavSteerGain, -1.0f, 1.0f);
  const float speed = car->speed;
  const float absSpeed = std::fabs(speed);
  // Starting from the last outputs gives the cases that break out early something to pass on to
  // FinalStep.
  float throttle = throttleInput;
  float brake = brakeInput;
  float handbrake = handbrakeInput;

  switch (navigationMode) {
    case NavigationMode::FollowWaypoints: {
      SetDetectorRadius(0);
      VEKO_AIWaypointsContainer* path = waypointsContainer.get();
      if (!path) {
        engine::Log::Error("Waypoints Container Couldn't Found!");
        Stop();
        return;
      }
      if (path->waypoints.empty()) {
        engine::Log::Error("Waypoints Container Doesn't Have Any Waypoints!");
        Stop();
        return;
      }
      if (stopAfterLap && lap >= stopLap) {
        Stop();
        return;
      }
      const int count = static_cast<int>(path->waypoints.size());
      // The list may have shrunk or the index been set from outside; a bad one starts again at the
      // first waypoint.
      if (currentWaypointIndex < 0 || currentWaypointIndex >= count) currentWaypointIndex = 0;
      VEKO_Waypoint* w = path->waypoints[currentWaypointIndex].get();
      if (!w) {
        // A deleted waypoint is skipped rather than driven to.
        currentWaypointIndex = (currentWaypointIndex + 1) % count;
        return;
      }
      const float dist = Vector3::Distance(transform().position(), w->transform().position());
      SetDestination(w->transform().position());
      const float pass = static_cast<float>(nextWaypointPassDistance);
      // At most one waypoint is passed per step. The pedals below still use the one just passed,
      // and the new one takes over in the next step.
      if (dist != 0 && dist < pass) {
        ++currentWaypointIndex;
        ++totalWaypointsPassed;
        if (currentWaypointIndex >= count) {
          currentWaypointIndex = 0;
          // A lap is counted when the index wraps past the last waypoint, and stopLap is compared
          // with it at the start of the next step.
          ++lap;
        }
      }
      // The waypoint progress above goes on while reversing; only the pedals are left to
      // FinalStep.
      if (reversingNow) break;
      // The braking zone grows with speed: at twice kWaypointNearSpeed it is twice the pass
      // distance. At standstill it is zero, so the car gets full throttle even next to a waypoint.
      const bool near = dist < pass * absSpeed / kWaypointNearSpeed;
      // Near the waypoint the last unit of speed is blended: for a target of 40, speed 39.5 gives
      // throttle 0.5, while 40.5 gives none and a brake of 0.5.
      throttle = near ? Clamp01(w->targetSpeed - absSpeed) : 1.0f;
      if (limitSpeed) throttle *= SpeedLimitFactor(speed);
      brake = near ? Clamp01(absSpeed - w->targetSpeed) : 0.0f;
      handbrake = 0;
      if (speed > 10) {
        // Slows down for bends. With steering at 0.6, throttle 1 and brake 0 become 0.8 and 0.2,
        // and FinalStep then takes off three times the brake, which leaves a throttle of 0.2.
        throttle -= std::fabs(navSteer) / 3;
        brake += std::fabs(navSteer) / 3;
      }
      break;
    }
    case NavigationMode::ChaseTarget: {
      // The same distance that CheckTargets uses to drop targets from the list.
      SetDetectorRadius(static_cast<float>(startChaseDistance));
      engine::Transform* target = targetChase.get();
      if (!target) {
        Stop();
        return;
      }
      if (AgentOnNavMesh()) SetDestination(target->position());
      if (reversingNow) break;
      throttle = limitSpeed ? SpeedLimitFactor(absSpeed) : 1.0f;
      brake = 0;
      handbrake = 0;
      // The speed is signed here, so the correction for bends does not apply when rolling
      // backwards.
      if (speed > 30) {
        throttle -= std::fabs(navSteer) / 3;
        brake += std::fabs(navSteer) / 3;
      }
      break;
    }
    case NavigationMode::FollowTarget: {
      SetDetectorRadius(static_cast<float>(startFollowDistance));
      engine::Transform* target = targetChase.get();
      if (!target) {
        Stop();
        return;
      }
      if (AgentOnNavMesh()) SetDestination(target->position());
      const float len = PathLengthToTarget();
      if (reversingNow) break;
      const float stopAt = static_cast<float>(stopFollowDistance);
      const float reach = stopAt * (1 + 4 * std::min(absSpeed / 50, 1.0f));
      // Share of the stop distance still to go. With a stop distance of 10 and a path of 9, t is
      // 0.9, which gives throttle 0.4 and brake 0.5; FinalStep then reduces the throttle to 0. An
      // endless path gives 1, as does a stop distance of zero, which also avoids dividing by it.
      const float t = stopAt > 0 ? Clamp01(len / stopAt) : 1.0f;
      throttle = len < reach ? -5 + 6 * t : 1.0f;
      if (limitSpeed) throttle *= SpeedLimitFactor(absSpeed);
      brake = len < reach ? 5 * (1 - t) : 0.0f;
      handbrake = 0;
      if (absSpeed > 30) {
        throttle -= std::fabs(navSteer) / 3;
        brake += std::fabs(navSteer) / 3;
      }
      // Also catches the negative throttle that the formula gives close to the target.
      if (throttle < kFollowDeadband) throttle = 0;
      if (brake < kFollowDeadband) brake = 0;
      break;
    }
    case NavigationMode::Off: break;
  }
  FinalStep(navSteer, throttle, brake, handbrake);
}

// Turns the raw values into the final outputs. The overrides run in rising priority: reversing or
// holding at low speed first, the brake zone last. Its callers must have made sure that the car
// exists.
void VEKO_AI::FinalStep(float navSteer, float throttle, float brake, float handbrake) {
  VEKO_CarController* car = CarController();
  const float speed = car->speed;
  // With a strong obstacle reading the route is ignored; otherwise both steering wishes add up and
  // the sum is limited below.
  const float target = ignoreWaypointNow ? raycastSteer_ : navSteer + raycastSteer_;
  const float steer =
      smoothedSteer ? engine::Mathf::MoveTowards(steerInput, target, kSteerRate * engine::Time::deltaTime()) : target;
  steerInput = Clamp(steer, -1.0f, 1.0f) * static_cast<float>(car->direction);
  // Braking takes throttle away threefold, so a brake of one third already cancels full throttle.
  throttleInput = Clamp01(throttle - 3 * brake);
  brakeInput = Clamp01(brake);
  handbrakeInput = Clamp01(handbrake);
  if (reversingNow) {
    // While reversing, the computed pedals are replaced by full brake without throttle or
    // handbrake.
    handbrakeInput = 0;
    throttleInput = 0;
    brakeInput = 1;
  } else if (speed < 5 && brakeInput >= 0.5f) {
    // Below speed 5 a firm brake is swapped for the handbrake. The speed is signed, so this covers
    // rolling backwards as well.
    brakeInput = 0;
    handbrakeInput = 1;
  }
  // A brake zone beats everything above, reversing included, but only while the car is faster than
  // the zone allows.
  if (VEKO_AIBrakeZone* zone = brakeZone.get(); zone && speed > zone->targetSpeed) {
    throttleInput = 0;
    brakeInput = 1;
    return;
  }
  if (brakeInput < kMinimumBrake) brakeInput = 0;
}

// Angles of the five rays, rounded down to whole degrees: 25 gives 0, 8, 25, -25, -8. The centre
// ray must stay first, because FixedRaycasts gives index 0 no say in the steering.
std::array<float, 5> VEKO_AI::RayAngles(float angle) {
  const float outer = std::floor(angle);
  const float inner = std::floor(angle / 3);
  return {0, inner, outer, -outer, -inner};
}

// Casts the fan from the front axle and sums up how strongly each side is blocked. The results are
// used by the next Navigation and FinalStep.
void VEKO_AI::FixedRaycasts() {
  const engine::Transform& self = transform();
  const engine::Transform* ownRoot = self.root();
  const Vector3 forward = self.forward();
  const Vector3 up = self.up();
  const Vector3 origin = self.position() + forward * FrontAxleZ();
  raycastSteer_ = 0;
  bool found = false;
  engine::Transform* target = targetChase.get();
  std::array<engine::RaycastHit, 16> hits;
  engine::RaycastHit nearest;
  const engine::StepRays once;
  // While the step's rays skip the collider sync, the nearest hit past the car's own body is asked for alone
  // (no list of every hit, no sort); only when that one still belongs to this car's hierarchy are all hits
  // walked, so the answer is the same.
  VEKO_CarController* car = CarController();
  const engine::RigidBody* body = car ? car->Rigid() : nullptr;
  // Sharing the root transform is what marks a collider as the car's own; a hit without a collider
  // or on a trigger is passed over as well.
  auto ownOrTrigger = [&](const engine::Collider* c) { return !c || c->isTrigger || c->transform().root() == ownRoot; };
  const std::array<float, 5> angles = RayAngles(raycastAngle);
  for (size_t i = 0; i < angles.size(); ++i) {
    const float angle = angles[i];
    const Vector3 dir = engine::Quaternion::AngleAxis(angle, up) * forward;
    // The nearest hit that is not this car itself: the car's own body and wheels never count.
    const engine::RaycastHit* hit = nullptr;
    bool walkAll = true;
    const auto past = engine::Physics::RaycastPastBody(origin, dir, raycastLength, obstacleLayers,
                                                      engine::Physics::Q::Ignore, body, rayCaches_[i], nearest);
    if (past == engine::Physics::PastBody::Nothing) continue;
    if (past == engine::Physics::PastBody::Hit && !ownOrTrigger(nearest.collider.get())) {
      hit = &nearest;
      walkAll = false;
    }
    if (walkAll) {
      const int n =
          engine::Physics::RaycastNonAlloc(origin, dir, hits, raycastLength, obstacleLayers, engine::Physics::Q::Ignore);
      // Takes the first foreign hit, so it relies on the hits being ordered from near to far.
      for (int h = 0; h < n && !hit; ++h)
        if (!ownOrTrigger(hits[h].collider.get())) hit = &hits[h];
    }
    if (!hit) continue;
    engine::SceneObject& hitObject = hit->collider->sceneObject();
    bool isObstacle = false;
    switch (navigationMode) {
      case NavigationMode::FollowWaypoints:
      case NavigationMode::FollowTarget: isObstacle = true; break;
      case NavigationMode::ChaseTarget:
        // In a chase the target and its children are not obstacles, so the car may run into them;
        // without a target nothing counts as one.
        isObstacle = target && &hitObject.transform() != target && !hitObject.transform().IsChildOf(*target);
        break;
      case NavigationMode::Off: break;
    }
    if (isObstacle) {
      if (i != 0) {
        const float s = angle >= 0 ? 1.0f : -1.0f;
        // Each side ray steers away from its own side, harder the closer the hit: a ray to the
        // right hitting at 5 of 20 adds -0.75. Equal hits on both sides cancel out.
        raycastSteer_ -= s * (1 - Clamp01(hit->distance / raycastLength));
      }
      obstacle.Reset(&hitObject);
      found = true;
    } else if (found) {
      obstacle.Reset(&hitObject);
    } else {
      obstacle.Reset(nullptr);
    }
  }
  raycastSteer_ = Clamp(raycastSteer_, -1.0f, 1.0f);
  obstacleDetected_ = found;
  // Above half lock the obstacle takes over the steering from the route.
  ignoreWaypointNow = found && std::fabs(raycastSteer_) > 0.5f;
}

// Time spent at or below kStuckSpeed adds up; it starts the reversing at kReverseAfter and ends it
// at kReverseUntil. Reaching kReverseEndSpeed also ends it and clears the timer. Speeds in between
// merely pause the count.
void VEKO_AI::CheckReset() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  // A follower waiting within its stop distance stands still rightly and must not count as stuck.
  if (navigationMode == NavigationMode::FollowTarget && PathLengthToTarget() < static_cast<float>(stopFollowDistance)) {
    reversingNow = false;
    stuckTimer_ = 0;
    return;
  }
  const float absSpeed = std::fabs(car->speed);
  if (absSpeed <= kStuckSpeed) stuckTimer_ += engine::Time::deltaTime();
  if (stuckTimer_ >= kReverseAfter) reversingNow = true;
  if (stuckTimer_ >= kReverseUntil || absSpeed >= kReverseEndSpeed) {
    reversingNow = false;
    stuckTimer_ = 0;
  }
}

void VEKO_AI::CheckTargets() {
  const Vector3 here = transform().position();
  const float dropAt = static_cast<float>(startChaseDistance);
  // Drops targets that are gone, inactive or out of range before the nearest is chosen. If none is
  // left the target becomes null, and the chase and follow modes then stop the car.
  std::erase_if(targetsInZone, [&](const engine::Ref<engine::Transform>& t) {
    engine::Transform* tr = t.get();
    return !tr || !tr->sceneObject().activeInHierarchy() || Vector3::Distance(tr->position(), here) > dropAt;
  });
  targetChase.Reset(GetClosestEnemy(targetsInZone));
}

void VEKO_AI::OnTriggerStay(engine::Collider& other) {
  if (!enabled() || other.isTrigger) return;
  // The root carries the tag and goes into the list, so a target with many colliders is entered
  // just once.
  engine::Transform* root = other.transform().root();
  if (!root || !root->sceneObject().CompareTag(targetTag)) return;
  for (const auto& t : targetsInZone)
    if (t.get() == root) return;
  targetsInZone.emplace_back(root);
}

// ---- navigation agent ----

void VEKO_AI::CreateAgent(engine::SceneObject& nav) {
  auto& agent = nav.AddComponent<engine::NavMeshAgent>();
  agent.radius = 1;
  // The sideways part of the agent's velocity sets the steering, so this speed and kNavSteerGain
  // together decide how sharply the car turns.
  agent.speed = 2;
  agent.angularSpeed = 250;
  agent.acceleration = 20;
  agent.height = 1;
  agent.avoidancePriority = 0;
  // Test grounds and show rooms carry no roads to bake: there the driver heads straight for its goal.
  agent.straightWithoutMesh = true;
  navigatorAgent_.Reset(&agent);
}

// Without an agent the velocity is zero, which Navigation reads as steering straight ahead.
Vector3 VEKO_AI::DesiredVelocity() const {
  engine::NavMeshAgent* agent = navigatorAgent_.get();
  return agent ? agent->desiredVelocity() : Vector3::zero();
}

bool VEKO_AI::AgentOnNavMesh() const {
  engine::NavMeshAgent* agent = navigatorAgent_.get();
  return agent && agent->isOnNavMesh();
}

void VEKO_AI::SetDestination(Vector3 point) {
  if (engine::NavMeshAgent* agent = navigatorAgent_.get()) agent->SetDestination(point);
}

float VEKO_AI::PathLengthToTarget() const {
  // A path that cannot be planned is no arrival: it reads as endlessly long, so the car neither brakes
  // for it nor takes standing still as standing where it should.
  engine::NavMeshAgent* agent = navigatorAgent_.get();
  if (!agent) return std::numeric_limits<float>::infinity();
  const engine::NavMeshPath path = agent->path();
  if (path.status == engine::NavMeshPathStatus::PathInvalid) return std::numeric_limits<float>::infinity();
  return GetPathLength(true, path.corners);
}
