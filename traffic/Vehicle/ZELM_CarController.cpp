#include "traffic/Vehicle/ZELM_CarController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/StepRays.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "traffic/Base/ZELM.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"

CD_REGISTER(ZELM_CarController)

using engine::Vector3;
using engine::Mathf::Clamp01;

namespace {

// Below this speed (km/h) a car creeps: the steering brake and throttle cut would hold a car that has to turn
// away from a standstill.
constexpr float kCreepSpeed = 15;

float Heading(Vector3 f) { return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg; }

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

ZELM_CarController::ZELM_CarController() = default;
ZELM_CarController::~ZELM_CarController() = default;

engine::RigidBody* ZELM_CarController::Rigid() {
  if (!rigid_ || rigid_->isDestroyed()) rigid_ = GetComponent<engine::RigidBody>();
  return rigid_;
}

ZELM_Lane* ZELM_CarController::CurrentLane() const {
  return currentWaypoint ? currentWaypoint->connectedLane.get() : nullptr;
}
ZELM_Lane* ZELM_CarController::NextLane() const { return nextWaypoint ? nextWaypoint->connectedLane.get() : nullptr; }

void ZELM_CarController::Awake() {
  carController = this;
  if (engine::RigidBody* rb = Rigid(); rb && COM)
    rb->SetCenterOfMass(transform().InverseTransformPoint(COM->position()));
  baseRaycastDistance = raycastDistance;
  engine::SceneObject& nav = sceneObject().CreateChild("Navigator");
  navigator = &nav.transform();
  engine::SceneObject& proj = sceneObject().CreateChild("Projector");
  // Between the bounds' floor and roof: the same as (0, 0, front) and a height of 2 × up for bounds centred
  // on the car, and off the road for a car whose origin sits at its wheels' feet.
  proj.transform().SetLocalPosition({0, (bounds.up + bounds.down) / 2, bounds.front});
  proj.transform().SetLocalScale({2 * bounds.right, std::max(bounds.up - bounds.down, 0.01f), 1});
  auto& box = proj.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  projector = &box;
  if (autoGenerateEngineRPMCurve || engineTorqueCurve.length() == 0) CreateEngineTorqueCurve();
  if (engineSoundOn)
    engineSoundOnSource = &ZELM::NewAudioSource(sceneObject(), Vector3::zero(), engineSoundOn->name(), minAudioRadius,
                                                maxAudioRadius, 0, engineSoundOn, true, true);
  if (engineSoundOff)
    engineSoundOffSource = &ZELM::NewAudioSource(sceneObject(), Vector3::zero(), engineSoundOff->name(), minAudioRadius,
                                                 maxAudioRadius, 0, engineSoundOff, true, true);
  if (horn)
    hornSource = &ZELM::NewAudioSource(sceneObject(), Vector3::zero(), horn->name(), minAudioRadius, maxAudioRadius,
                                       0.5f, horn, false, false);
  if (!wheels.empty() && wheels[0].wheelCollider) wheels[0].wheelCollider->ConfigureVehicleSubsteps(5, 9, 6);
}

void ZELM_CarController::OnEnable() {
  OnTrafficSpawned.Raise(this);
  transform().SetPosition(transform().position() + spawnPositionOffset);
  if (!currentWaypoint) FindClosest();
  ResetVehicle();
  if (!paints.empty()) Paint();
  outputEvent_OnEnable.Invoke();
}

void ZELM_CarController::OnDisable() {
  OnTrafficDeSpawned.Raise(this);
  if (reverseRoutine_) {
    StopRoutine(reverseRoutine_);
    reverseRoutine_ = {};
  }
  ResetVehicle();
  outputEvent_OnDisable.Invoke();
}

void ZELM_CarController::OnCollisionEnter(const engine::Collision&) { outputEvent_OnCollision.Invoke(); }

void ZELM_CarController::SetWaypoint(ZELM_Waypoint* waypoint) {
  currentWaypoint = waypoint;
  nextWaypoint = waypoint;
}

void ZELM_CarController::FindClosest() {
  currentWaypoint = nextWaypoint = pastWaypoint = nullptr;
  ZELM_SceneManager* m = ZELMSceneManager();
  if (!m) return;
  const Vector3 p = transform().position();
  ZELM_Waypoint* best = nullptr;
  float bestD = 0;
  for (const auto& w : m->allWaypoints) {
    ZELM_Waypoint* wp = w.get();
    if (!wp) continue;
    const float d = Vector3::Distance(p, wp->transform().position());
    if (!best || d < bestD) best = wp, bestD = d;
  }
  if (!best) return;
  currentWaypoint = nextWaypoint = best;
  pastWaypoint = best->previousWaypoint;
}

void ZELM_CarController::PassWaypoint() {
  ZELM_Waypoint* cur = currentWaypoint.get();
  if (cur && cur->wait > 0) waitingAtWaypoint = cur->wait;
  pastWaypoint = cur;
  currentWaypoint = nextWaypoint;
  ZELM_Waypoint* c = currentWaypoint.get();
  interconnecting = c && c->interConnectionWaypoint && random_.Range(0, 3) == 1;
  nextWaypoint = nullptr;
  if (!c) return;
  auto allowed = [&](ZELM_Waypoint* w) {
    ZELM_Lane* lane = w ? w->connectedLane.get() : nullptr;
    return w && (!lane || ZELM::EqualVehicleType(vehicleType, *lane));
  };
  ZELM_Waypoint* link = c->interConnectionWaypoint.get();
  if (interconnecting) {
    if (allowed(link)) {
      nextWaypoint = link;
    } else {
      // A refused link: the car keeps to its lane and is not left in the turn state.
      interconnecting = false;
      nextWaypoint = c->nextWaypoint;
    }
  } else if (c->nextWaypoint) {
    nextWaypoint = c->nextWaypoint;
  } else if (allowed(link)) {
    // A lane's end: the link passes the same type check and the turn sets the approach speed.
    nextWaypoint = link;
    interconnecting = true;
  }
}

void ZELM_CarController::Reverse() {
  if (reverseRoutine_) return;
  reverseRoutine_ = StartRoutine(BackOut());
}

engine::Routine ZELM_CarController::BackOut() {
  constexpr float kBackSteer = 1;
  direction = -1;
  passingObstacle = true;
  ignoreInputs = true;
  steerInput = kBackSteer;
  throttleInput = 1;
  brakeInput = 0;
  co_await engine::WaitForSeconds(1);
  ignoreInputs = false;
  overtakingTimer = 1;
  // Pull away with the wheels turned the other way, so the nose keeps swinging off what stopped the car. The
  // lane's steer from before would be held through the passing second (the side rays own the steering then)
  // and turn a long car straight back into it, to stand there again. The passing state starts now, before
  // the next physics step, or the lane's steer would take the wheels back first.
  useSideRaycasts = true;
  steerInputRaw = -kBackSteer;
  direction = 1;
  stoppedTime = 0;
  reverseRoutine_ = {};
  RejoinIfBehind();
}

void ZELM_CarController::RejoinIfBehind() {
  // A car pushed past its waypoint (a missed turn, a shove) would try to turn on the spot for it forever:
  // it takes the nearest waypoint ahead of it on a lane running its way instead.
  constexpr float kSearchRadius = 60;
  ZELM_Waypoint* cur = currentWaypoint.get();
  ZELM_SceneManager* m = ZELMSceneManager();
  if (!cur || !m) return;
  const engine::Transform& t = transform();
  const Vector3 p = t.position(), fwd = t.forward();
  if (Vector3::Dot(cur->transform().position() - p, fwd) > 0) return;
  ZELM_Waypoint* best = nullptr;
  float bestD = kSearchRadius;
  for (const auto& w : m->allWaypoints) {
    ZELM_Waypoint* wp = w.get();
    if (!wp || !wp->nextWaypoint) continue;
    if (const ZELM_Lane* lane = wp->connectedLane.get(); lane && !ZELM::EqualVehicleType(vehicleType, *lane)) continue;
    const Vector3 to = wp->transform().position() - p;
    const float d = to.magnitude();
    const Vector3 laneDir = wp->nextWaypoint->transform().position() - wp->transform().position();
    if (d >= bestD || Vector3::Dot(to, fwd) <= 0 || Vector3::Dot(laneDir, fwd) <= 0) continue;
    best = wp, bestD = d;
  }
  if (!best) return;
  currentWaypoint = best;
  nextWaypoint = best->nextWaypoint.get();
  pastWaypoint = best->previousWaypoint;
  interconnecting = false;
}

void ZELM_CarController::ResetVehicle() {
  targetWheelSpeedForCurrentGear = 0;
  currentGear = 0;
  gearShiftingNow = false;
  lastTimeShifted = 0;
  desiredSpeed = 0;
  steerInputRaw = 0;
  clutchInputRaw = 0;
  interconnecting = willTurnLeft = willTurnRight = crashed = stoppedForReason = passingObstacle = stopNow = false;
  stoppedByLight_ = false;
  stoppedTime = raycastHitDistance = 0;
  raycastedVehicle = nullptr;
  tractionWheelRPM2EngineRPM = wheelRPM2Speed = 0;
  throttleInput = brakeInput = steerInput = clutchInput = fuelInput = idleInput = 0;
  throttleInputRaw = brakeInputRaw = 0;
  overtakingTimer = waitForHorn = currentSpeed = waitingAtWaypoint = indicatorTimer = 0;
  m_disableAfterCrash = m_checkUpsideDown = 0;
  direction = 1;
  if (engine::RigidBody* rb = Rigid(); rb && rb->physicsWorld()) {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
  for (auto& w : wheels)
    if (engine::WheelCollider* wc = w.wheelCollider.get()) wc->motorTorque = wc->steerAngle = wc->brakeTorque = 0;
  wantedEngineRPMRaw = currentEngineRPM = engineRunning ? minEngineRPM : 0;
  for (engine::AudioSource* s : {engineSoundOnSource.get(), engineSoundOffSource.get()})
    if (s) s->volume = s->pitch = 0;
}

// ---- each physics step ----

void ZELM_CarController::FixedUpdate() {
  engine::RigidBody* rb = Rigid();
  currentSpeed = rb ? rb->velocity().magnitude() * 3.6f : 0;
  Throttle();
  Brake();
  EngineStep();
  Clutch();
  Gearbox();
  Steering();
  FrontRays();
  SideRays();
  WheelColliders();
}

void ZELM_CarController::Throttle() {
  throttleInputRaw = 0;
  if (!currentWaypoint) return;
  // A desired speed of 0 asks for a stop, not for full throttle.
  if (desiredSpeed <= 0) return;
  const float r = Clamp01(currentSpeed / desiredSpeed);
  const float steerCut = currentSpeed >= kCreepSpeed ? std::fabs(steerInput) / 5 : 0;
  const float t = 1 - r - steerCut;
  if (currentSpeed > desiredSpeed) throttleInputRaw = 0;
  else if (t < 0.1f && currentSpeed < kCreepSpeed)
    throttleInputRaw = 0.1f;
  else
    throttleInputRaw = t;
  if (brakeInputRaw > 0.05f || gearShiftingNow) throttleInputRaw = 0;
  if (raycastHitDistance != 0)
    throttleInputRaw *= 1 - (raycastDistance != 0 ? Clamp01(raycastHitDistance / raycastDistance) : 0);
}

void ZELM_CarController::Brake() {
  if (!currentWaypoint) {
    brakeInputRaw = 1;
    return;
  }
  const float steerBrake = currentSpeed >= kCreepSpeed ? std::fabs(steerInput) / 5 : 0;
  brakeInputRaw = (currentSpeed > desiredSpeed ? 1.0f : 0.0f) + steerBrake;
  if (raycastHitDistance != 0)
    brakeInputRaw = 1 - (raycastDistance != 0 ? Clamp01(raycastHitDistance / raycastDistance) : 0);
}

void ZELM_CarController::Steering() {
  if (!navigator) return;
  const engine::Quaternion lr = navigator->localRotation();
  if (std::fabs(engine::Quaternion::Dot(lr, engine::Quaternion::identity())) > 0.999999f) {
    if (!useSideRaycasts) steerInputRaw = 0;
    return;
  }
  if (useSideRaycasts) return;  // the side rays steer while avoiding
  const float diff = engine::Mathf::DeltaAngle(Heading(transform().forward()), Heading(navigator->forward()));
  steerInputRaw = std::fabs(diff) <= 1e-6f ? 0 : diff / 35;
}

bool ZELM_CarController::IsPartOfThisCar(const engine::Collider* c) const {
  if (!c || !c->owner()) return false;
  for (const engine::SceneObject* o = c->owner(); o; o = o->parent())
    if (o == owner()) return true;
  return false;
}

namespace {

// Calls `f` with every hit along the ray, nearest first. A fixed buffer answers in one walk of the world;
// the allocating query walks it twice (to count, then to fill), so it is asked only when the buffer fills.
template <class F>
void ForEachHit(Vector3 origin, Vector3 dir, float distance, engine::LayerMask mask, F&& f) {
  std::array<engine::RaycastHit, 16> buffer;
  const int n = engine::Physics::RaycastNonAlloc(origin, dir, buffer, distance, mask);
  if (n < static_cast<int>(buffer.size())) {
    for (int i = 0; i < n; ++i) f(buffer[static_cast<size_t>(i)]);
    return;
  }
  for (const engine::RaycastHit& h : engine::Physics::RaycastAll(origin, dir, distance, mask)) f(h);
}

}  // namespace

void ZELM_CarController::FrontRays() {
  if (!useRaycasts || useSideRaycasts || crashed) {
    raycastHitDistance = 0;
    raycastedVehicle = nullptr;
    return;
  }
  const engine::StepRays once;
  raycastOrder = raycastOrder >= 1 ? -1 : raycastOrder + 1;
  const float target = raycastDistanceRate * baseRaycastDistance * currentSpeed / 100;
  raycastDistance = engine::Mathf::Lerp(raycastDistance, target, Clamp01(engine::Time::fixedDeltaTime() * 5));
  raycastDistance = std::max(raycastDistance, baseRaycastDistance);
  const engine::Transform& t = transform();
  const Vector3 dir = engine::Quaternion::AngleAxis(steerInput * steerAngle * 0.9f, t.up()) * t.forward();
  const Vector3 origin = t.TransformPoint({bounds.right * 0.85f * static_cast<float>(raycastOrder) + raycastOrigin.x,
                                           raycastOrigin.y, bounds.front + raycastOrigin.z});
  auto keep = [&](const engine::RaycastHit& h) {
    const bool known = std::any_of(hit.begin(), hit.end(), [&](const engine::RaycastHit& k) {
      return k.collider.get() == h.collider.get() && k.distance == h.distance;
    });
    if (!known) hit.push_back(h);
  };
  // Only the nearest hit that is not this car counts below. While the step's rays skip the collider sync
  // that one is asked for alone, past the car's own body; every hit is listed only when it still belongs to
  // the car (a part not on its body).
  engine::RaycastHit nearest;
  const auto past = engine::Physics::RaycastPastBody(origin, dir, raycastDistance, raycastLayermask,
                                                    engine::Physics::Q::UseGlobal, Rigid(),
                                                    frontRayCaches_[static_cast<size_t>(raycastOrder + 1)], nearest);
  using PastBody = engine::Physics::PastBody;
  const bool listAll = past == PastBody::Unanswered ||
                       (past == PastBody::Hit && (!nearest.collider || IsPartOfThisCar(nearest.collider.get())));
  if (past == PastBody::Hit && !listAll) keep(nearest);
  if (listAll) ForEachHit(origin, dir, raycastDistance, raycastLayermask, keep);
  const engine::RaycastHit* best = nullptr;
  for (const engine::RaycastHit& h : hit) {
    if (!h.collider || IsPartOfThisCar(h.collider.get()) || h.distance >= raycastDistance) continue;
    if (!best || h.distance < best->distance) best = &h;
  }
  if (!best) {
    if (raycastOrder == 1) {
      raycastedVehicle = nullptr;
      raycastHitDistance = 0;
      stoppedForReason = stoppedByLight_ = false;
    }
  } else {
    const engine::SceneObject& o = best->collider->sceneObject();
    if (!raycastedVehicle) raycastedVehicle = best->collider->GetComponentInParent<ZELM_CarController>();
    raycastHitDistance = o.layer() == engine::Layers::IgnoreRaycast ? 0 : best->distance;
    static const int lightLayer = engine::LayerMask::NameToLayer("ZELM_TrafficLight");
    stoppedForReason = stoppedByLight_ = lightLayer >= 0 && o.layer() == lightLayer;
  }
  if (ZELM_CarController* ahead = raycastedVehicle.get())
    if (ahead->stoppedForReason || ahead->currentSpeed >= 2 || ahead->waitingAtWaypoint > 0) stoppedForReason = true;
  if (raycastOrder == 1) hit.clear();
}

void ZELM_CarController::SideRays() {
  if (!useSideRaycasts || crashed) return;
  const engine::StepRays once;
  const engine::Transform& t = transform();
  float nearest = engine::Physics::kInfinity;
  auto cast = [&](Vector3 corner, float yaw, float steer) {
    const Vector3 dir = engine::Quaternion::AngleAxis(yaw, t.up()) * t.forward();
    // At the front rays' height and through their mask: from the car's floor a ray grazes the road it stands on.
    corner.y += raycastOrigin.y;
    ForEachHit(t.TransformPoint(corner), dir, 10, raycastLayermask, [&](const engine::RaycastHit& h) {
      // A trigger (a signal's stop box beside the lane) is nothing to steer round: avoiding it forever would
      // keep the front rays off and the car from ever backing out.
      if (!h.collider || h.collider->isTrigger || IsPartOfThisCar(h.collider.get())) return;
      if (h.collider->sceneObject().layer() == engine::Layers::IgnoreRaycast || h.distance >= nearest) return;
      nearest = h.distance;
      overtakingTimer = 1;
      steerInputRaw = steer;
    });
  };
  cast({bounds.right, 0, bounds.rear}, 5, -1);
  cast({bounds.left, 0, bounds.rear}, -5, 1);
}

// ---- each frame ----

void ZELM_CarController::Update() {
  Inputs();
  ClampInputs();
  Navigation();
  WheelAlign();
  LightsStep();
  Optimization();
  Sounds();
  Takeover();
  CrashCountdown();
  UpsideDown();
  if (lastTimeShifted > 0) lastTimeShifted -= engine::Time::deltaTime();
  lastTimeShifted = std::clamp(lastTimeShifted, 0.0f, 10.0f);
}

void ZELM_CarController::Inputs() {
  if (ignoreInputs) return;
  const float dt = engine::Time::deltaTime();
  if (crashed) {
    throttleInput = 0;
    brakeInput = 1;
    return;
  }
  if (smoothInputs) {
    throttleInput = engine::Mathf::MoveTowards(throttleInput, throttleInputRaw, 5 * dt);
    brakeInput = engine::Mathf::MoveTowards(brakeInput, brakeInputRaw, 10 * dt);
    steerInput = engine::Mathf::MoveTowards(steerInput, steerInputRaw, 10 * dt);
  } else {
    throttleInput = throttleInputRaw;
    brakeInput = brakeInputRaw;
    steerInput = steerInputRaw;
  }
  if (stopNow) {
    throttleInput = 0;
    brakeInput = 1;
  }
}

void ZELM_CarController::ClampInputs() {
  throttleInput = Clamp01(throttleInput);
  brakeInput = Clamp01(brakeInput);
  throttleInputRaw = Clamp01(throttleInputRaw);
  brakeInputRaw = Clamp01(brakeInputRaw);
  steerInput = std::clamp(steerInput, -1.0f, 1.0f);
  steerInputRaw = std::clamp(steerInputRaw, -1.0f, 1.0f);
}

void ZELM_CarController::Navigation() {
  if (vehicleType == ZELM_VehicleTypes::VehicleType::Police && !useWaypointNavigation) {
    desiredSpeed = maximumSpeed;
    return;
  }
  const float dt = engine::Time::deltaTime();
  const engine::Transform& t = transform();
  if (crashed || !currentWaypoint) {
    if (navigator) navigator->SetLocalRotation(engine::Quaternion::identity());
    desiredSpeed = 0;
    nextWaypoint = pastWaypoint = nullptr;
    passingObstacle = useSideRaycasts = willTurnLeft = willTurnRight = false;
  } else {
    passingObstacle = useSideRaycasts = overtakingTimer > 0;
    overtakingTimer = std::max(overtakingTimer - dt, 0.0f);
    stopNow = waitingAtWaypoint > 0;
    waitingAtWaypoint = std::max(waitingAtWaypoint - dt, 0.0f);
    if (reverseRoutine_) passingObstacle = true;

    // Each handle read checks the target is alive: read once per step, again only after a pass moved it.
    const ZELM_Waypoint* current = currentWaypoint.get();
    const ZELM_Waypoint* past = pastWaypoint.get();
    // Nothing below moves the car itself (only its navigator and projector), so its pose is read once.
    const Vector3 here = t.position(), ahead = t.forward();
    const Vector3 cur = current->transform().position();
    Vector3 look = here;
    if (past) {
      const Vector3 p = past->transform().position();
      const Vector3 d = cur - p;
      look = ZELM::NearestPointOnLine(cur, d, here) + d.normalized() * ((currentSpeed + 10) * lookAhead);
      look = ZELM::ClampVector(look, cur, p);
    }
    if (engine::Transform* nav = navigator.get()) {
      // Frames without a physics step find the car where the last one left it: the same point seen from the
      // same place turns the navigator the same way, so it is neither turned again nor its pose rebuilt.
      const Vector3 target = past ? look : cur;
      if (!navAimed_ || nav->changeCount() != navAimedAt_ || !SameBits(target, navTarget_)) {
        Vector3 aim = target - nav->position();
        aim.y = 0;
        if (aim.sqrMagnitude() > 1e-8f) nav->SetRotation(engine::Quaternion::LookRotation(aim.normalized()));
        navTarget_ = target;
        navAimedAt_ = nav->changeCount();
        navAimed_ = true;
      }
    }
    if (Vector3::Distance(look, cur) < current->radius) {
      PassWaypoint();
      current = currentWaypoint.get();
      if (!current) return;
    }
    const Vector3 toCur = current->transform().position() - here;
    if (toCur.magnitude() < 10 && Vector3::Dot(toCur, ahead) < 0) {
      PassWaypoint();
      current = currentWaypoint.get();
      if (!current) return;
    }
    const ZELM_Waypoint& c = *current;
    desiredSpeed = interconnecting ? c.desiredSpeedForInterConnectionWaypoint : c.desiredSpeedForNextWaypoint;
    const float d = Vector3::Distance(look, c.transform().position());
    if (d > 60) desiredSpeed = maximumSpeed;
    else if (desiredSpeed != 0)
      desiredSpeed *= std::min(d / 60, 1.0f) * 0.5f + 0.75f;
    willTurnLeft = willTurnRight = false;
    if (ZELM_Waypoint* n = nextWaypoint.get()) {
      const float a = AngleDir(ahead, n->transform().forward(), Vector3::up());
      if (a >= 0.5f) willTurnRight = true;
      else if (a <= -0.5f)
        willTurnLeft = true;
    }
    if (Vector3::Distance(here, c.transform().position()) >= 40) willTurnLeft = willTurnRight = false;
  }
  if (engine::BoxCollider* box = projector.get()) {
    // The depth moves in half-metre steps: a changed size rebuilds the physics shape, which every frame
    // would cost more than the car's whole driving logic. A standing car keeps one step of box.
    const float depth = std::max(std::ceil(currentSpeed * 0.25f / 0.5f) * 0.5f, 0.5f);
    if (const engine::Vector3 size = box->size; size.z != depth) {
      box->size = {size.x, size.y, depth};
      box->center = {0, 0, depth * 0.5f};
    }
    // Turned with the wheels; written only when the angle moved, as each write makes the physics move the box.
    const float yaw = steerAngle * steerInput;
    if (!projectorTurned_ || yaw != projectorYaw_) {
      box->transform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
      projectorYaw_ = yaw;
      projectorTurned_ = true;
    }
  }
}

void ZELM_CarController::Takeover() {
  if (crashed) return;
  if (!canTakeover || stopNow) {
    stoppedTime = 0;
    return;
  }
  if (currentSpeed <= 2) {
    if (!stoppedForReason || WaitsForNoRealReason()) stoppedTime += engine::Time::deltaTime();
  } else {
    stoppedTime = 0;
  }
  // One back-out at a time: the side-ray flag it sets is recomputed each frame, so it alone cannot hold it.
  // Side avoidance that keeps seeing a wall while the car stands gets it nowhere: after twice the wait the
  // car backs out all the same.
  const bool avoidingInVain = passingObstacle && stoppedTime >= 2 * timeNeededToTakeover;
  if (stoppedTime >= timeNeededToTakeover && (!passingObstacle || avoidingInVain) && !reversing()) {
    stoppedTime = 0;
    Reverse();
  }
}

bool ZELM_CarController::WaitsForNoRealReason() const {
  // Longer queues than this are taken as real: a circle that long is not worth the walk each frame.
  constexpr int kLongestQueue = 32;
  auto ownReason = [](const ZELM_CarController& c) {
    return c.stoppedByLight_ || c.waitingAtWaypoint > 0 || c.currentSpeed >= 2;
  };
  if (!stoppedForReason || stoppedByLight_) return false;
  const ZELM_CarController* c = this;
  uint64_t first = sceneObject().instanceId();
  for (int i = 0; i < kLongestQueue; ++i) {
    const ZELM_CarController* next = c->raycastedVehicle.get();
    if (!next) return !ownReason(*c);
    if (next == this) return first == sceneObject().instanceId();
    if (!next->enabled() || !next->sceneObject().activeInHierarchy()) return true;
    if (ownReason(*next)) return false;
    first = std::min(first, next->sceneObject().instanceId());
    c = next;
  }
  return false;
}

void ZELM_CarController::CrashCountdown() {
  if (m_disableAfterCrash <= 0) return;
  m_disableAfterCrash -= engine::Time::deltaTime();
  if (m_disableAfterCrash < 0) {
    m_disableAfterCrash = 0;
    sceneObject().SetActive(false);
  }
}

void ZELM_CarController::UpsideDown() {
  if (!checkUpsideDown) return;
  engine::Transform& t = transform();
  if (Vector3::Dot(t.up(), Vector3::down()) > -0.1f) {
    m_checkUpsideDown += engine::Time::deltaTime();
    if (m_checkUpsideDown >= 3) {
      m_checkUpsideDown = 0;
      Vector3 f = t.forward();
      f.y = 0;
      if (f.sqrMagnitude() < 1e-6f) f = Vector3::forward();
      t.SetRotation(engine::Quaternion::LookRotation(f.normalized(), Vector3::up()));
      if (engine::RigidBody* rb = Rigid()) rb->SetRotation(t.rotation());
    }
  }
}
