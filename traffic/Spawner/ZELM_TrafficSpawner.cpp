/*
 * Runs a fixed pool of traffic cars. Awake builds the pool switched off, Start announces the
 * spawner and begins the repeating Check, and Check puts idle cars on random waypoints in the ring
 * and switches on those that pass CheckTraffic. Update switches off cars outside the outer radius
 * and records the ones still driving, and LateUpdate moves the ring with the camera. A mission
 * sets hidden_, which pauses Check and Update until the completion signal.
 */
#include "traffic/Spawner/ZELM_TrafficSpawner.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "traffic/Base/ZELM.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"
#include "traffic/Spawner/ZELM_DontSpawnAround.h"
#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_TrafficSpawner)

using engine::Vector3;

void ZELM_TrafficSpawner::Awake() {
  engine::World& w = world();
  engine::SceneObject* c = w.Find("ZELM_TrafficVehiclesContainer");
  if (!c) c = &w.CreateObject("ZELM_TrafficVehiclesContainer");
  c->transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
  container = &c->transform();
  // The container must be set first: the copies are parented to it, and missions hide the pool by
  // switching it off.
  CreateAllVehicles();
}

void ZELM_TrafficSpawner::CreateAllVehicles() {
  engine::SceneObject* parent = container ? &container->sceneObject() : nullptr;
  for (auto& entry : trafficVehicles) {
    if (entry.trafficVehicle.empty()) continue;
    auto tmpl = engine::Assets::Template(entry.trafficVehicle);
    if (!tmpl) continue;
    for (int i = 0; i < entry.amount; ++i) {
      engine::SceneObject* o = world().Instantiate(*tmpl, Vector3::zero(), engine::Quaternion::identity(), parent);
      if (!o) break;
      ZELM_CarController* car = o->GetComponent<ZELM_CarController>();
      // Every copy comes from the same template, so one failure ends this entry and the outer loop
      // goes on with the next.
      if (!car) {
        engine::Log::Warning("{}: the template \"{}\" has no traffic car on its root; left out of the pool", name(),
                             entry.trafficVehicle);
        world().Destroy(o);
        break;
      }
      o->SetActive(false);
      spawnedTrafficVehicles.emplace_back(car);
      if (car->vehicleType != ZELM_VehicleTypes::VehicleType::Police) continue;
      const PoliceRegistration r = registerPolice ? registerPolice(*car) : PoliceRegistration::NoPoliceManager;
      if (r == PoliceRegistration::NoPoliceManager)
        engine::Log::Warning("{}: no police manager in the scene; \"{}\" drives as plain traffic", name(), o->name());
      else if (r == PoliceRegistration::NoPoliceComponent)
        engine::Log::Warning("{}: the police template \"{}\" has no police component; it drives as plain traffic",
                             name(), entry.trafficVehicle);
    }
  }
  // One uniform key per car, then ordered by it.
  std::vector<std::pair<float, engine::Ref<ZELM_CarController>>> keyed;
  // The pool was filled one template after another and Check walks it from the front. Unshuffled,
  // 100 copies of the first template could take all 6 active slots before a second template got a
  // turn.
  for (auto& c : spawnedTrafficVehicles) keyed.emplace_back(random_.value(), c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) spawnedTrafficVehicles[i] = keyed[i].second;
  // isNight is copied into the cars, so a later change needs another CheckIsNight call to reach
  // them.
  CheckIsNight();
}

void ZELM_TrafficSpawner::OnEnable() {
  if (ignoreCloseRadiusOnEnable) ignoreRoutine_ = StartRoutine(IgnoreCloseRadius());
  OnMissionChangedSignal.Add(this, &ZELM_TrafficSpawner::NAVO_Events_OnMissionChanged);
  OnMissionCompletedSignal.Add(this, &ZELM_TrafficSpawner::NAVO_Events_OnMissionCompleted);
}

void ZELM_TrafficSpawner::OnDisable() {
  OnMissionChangedSignal.RemoveTarget(this);
  OnMissionCompletedSignal.RemoveTarget(this);
  // Switched off during the wait: the saved inner radius comes back instead of staying 0 for good.
  if (closeRadiusSaved_) {
    closeRadius = savedCloseRadius_;
    autoCalculateCloseRadius = savedAutoCalculate_;
    closeRadiusSaved_ = false;
  }
  if (ignoreRoutine_) StopRoutine(ignoreRoutine_);
  ignoreRoutine_ = {};
}

// Opens the whole disc for the first checks, so cars can also appear close by. closeRadiusSaved_
// tells OnDisable that there is something to put back.
engine::Routine ZELM_TrafficSpawner::IgnoreCloseRadius() {
  savedCloseRadius_ = closeRadius;
  savedAutoCalculate_ = autoCalculateCloseRadius;
  closeRadiusSaved_ = true;
  closeRadius = 0;
  // Left on, the automatic calculation would overwrite the 0 in the next Update.
  autoCalculateCloseRadius = false;
  // The extra 0.1 s outlasts the next check: with a period of 1, checks fall about 0.04 and 1.04 s
  // after Start, and the wait lasts 1.1 s.
  co_await engine::WaitForSeconds(static_cast<double>(checkTrafficPerSecond) + 0.1);
  closeRadius = savedCloseRadius_;
  autoCalculateCloseRadius = savedAutoCalculate_;
  closeRadiusSaved_ = false;
  ignoreRoutine_ = {};
}

void ZELM_TrafficSpawner::Start() {
  OnSpawnerSpawned.Raise(this);
  // checkTrafficPerSecond is used as a period in seconds: 5 means one check every five seconds,
  // and 0 or less is raised to 1.
  InvokeRepeating("Check", 0.04f, static_cast<float>(std::max(checkTrafficPerSecond, 1)), [this] { Check(); });
}

int ZELM_TrafficSpawner::ActiveCount() const {
  int n = 0;
  for (const auto& c : spawnedTrafficVehicles)
    if (c && c->sceneObject().activeSelf()) ++n;
  return n;
}

void ZELM_TrafficSpawner::Update() {
  if (hidden_) return;  // the pool is hidden for a mission: nothing to keep up until it is back
  if (autoCalculateCloseRadius) closeRadius = radius * 0.5f;
  // The radius is raised to at least 0 before the clamp because std::clamp needs a lower bound no
  // greater than its upper one.
  radius = std::max(radius, 0.0f);
  closeRadius = std::clamp(closeRadius, 0.0f, radius);
  const Vector3 p = transform().position();
  activeBeforeMission_.clear();
  for (auto& c : spawnedTrafficVehicles) {
    ZELM_CarController* car = c.get();
    if (!car || !car->sceneObject().activeSelf()) continue;
    if (Vector3::Distance(car->transform().position(), p) > radius) DeactivateVehicle(*car);
    else
      activeBeforeMission_.push_back(c);
  }
}

void ZELM_TrafficSpawner::LateUpdate() {
  // The camera is looked up here only with checkMainCameraRuntime set; without an active camera
  // the spawner is not moved.
  if (checkMainCameraRuntime && !mainCamera) mainCamera = engine::Camera::main();
  engine::Camera* cam = mainCamera.get();
  if (!cam || !cam->sceneObject().activeInHierarchy()) return;
  engine::Transform& ct = cam->transform();
  switch (followType) {
    case FollowType::ParentCamera:
      if (transform().parent() != &ct) transform().SetParent(&ct);
      transform().SetLocalPosition(Vector3::zero());
      transform().SetLocalRotation(engine::Quaternion::identity());
      break;
    case FollowType::FollowCamera:
      // Lets go of the camera if an earlier ParentCamera setting attached the spawner to it.
      if (transform().parent() == &ct) transform().SetParent(nullptr);
      transform().SetPosition(ct.position());
      transform().SetForward(ct.forward());
      break;
    case FollowType::Off: break;
  }
}

void ZELM_TrafficSpawner::GetClosestWaypoints() {
  waypointsInRadius.clear();
  ZELM_SceneManager* m = ZELMSceneManager();
  if (!m) return;
  const Vector3 p = transform().position();
  for (const auto& w : m->allWaypoints) {
    ZELM_Waypoint* wp = w.get();
    if (!wp) continue;
    const float d = Vector3::Distance(wp->transform().position(), p);
    // Both bounds are exclusive: with radii 300 and 150 a waypoint at 200 m qualifies and one at
    // 100 m does not. Waypoints with a junction link are left out.
    if (d < radius && d > closeRadius && !wp->interConnectionWaypoint) waypointsInRadius.push_back(w);
  }
}

bool ZELM_TrafficSpawner::BehindCamera(Vector3 position) const {
  const engine::Camera* cam = mainCamera.get();
  if (!cam) return false;
  // Negative means behind the plane through the spawner, not the camera, that faces along the
  // camera's view.
  return Vector3::Dot(position - transform().position(), cam->transform().forward()) < 0;
}

void ZELM_TrafficSpawner::Check() {
  if (!isActiveAndEnabled() || hidden_) return;
  GetClosestWaypoints();
  if (waypointsInRadius.empty()) return;
  const Vector3 p = transform().position();
  // Counted once and kept up as cars are switched on: recounting for every pooled car grows with the
  // square of the pool.
  int activeCount = ActiveCount();
  for (auto& c : spawnedTrafficVehicles) {
    ZELM_CarController* car = c.get();
    if (!car) continue;
    const bool active = car->sceneObject().activeSelf();
    if (!active && activeCount < maximumActiveVehicles) {
      ZELM_Waypoint* wp =
          waypointsInRadius[static_cast<size_t>(random_.Range(0, static_cast<int>(waypointsInRadius.size())))].get();
      if (!wp) continue;
      // Position and waypoint are set before the test because CheckTraffic reads the car's
      // position and current lane. A car that fails stays off and can draw another random spot at
      // a later check.
      car->transform().SetPositionAndRotation(wp->transform().position(), wp->transform().rotation());
      car->SetWaypoint(wp);
      const bool ok = CheckTraffic(*car);
      ActivateVehicle(*car, ok);
      activeCount += ok;
    } else if (active && disableVehiclesBehindCamera && mainCamera) {
      const Vector3 cp = car->transform().position();
      // Both conditions must hold: with distanceToDisable at 50, a car 30 m behind keeps driving.
      if (BehindCamera(cp) && Vector3::Distance(cp, p) >= distanceToDisable) {
        DeactivateVehicle(*car);
        --activeCount;
      }
    }
  }
}

bool ZELM_TrafficSpawner::CheckTraffic(ZELM_CarController& car) {
  const Vector3 cp = car.transform().position();
  ZELM_SceneManager* m = ZELMSceneManager();
  // The registry lists the cars that are switched on, so the test costs the active cars, not the pool.
  if (m)
    for (const auto& o : m->allVehicles) {
      const ZELM_CarController* other = o.get();
      if (!other || other == &car || !other->sceneObject().activeInHierarchy()) continue;
      // A new car needs at least 15 m to each other active car, measured between their positions.
      if (Vector3::Distance(other->transform().position(), cp) < 15) return false;
    }
  if (ZELM_Lane* lane = car.CurrentLane(); lane && !ZELM::EqualVehicleType(car.vehicleType, *lane)) return false;
  if (m)
    for (const auto& z : m->dontSpawnArounds)
      if (const ZELM_DontSpawnAround* zone = z.get();
          zone && Vector3::Distance(zone->transform().position(), cp) < zone->radius)
        return false;
  if (dontSpawnBehindCamera && BehindCamera(cp)) return false;
  return true;
}

void ZELM_TrafficSpawner::ActivateVehicle(ZELM_CarController& car, bool active) {
  car.sceneObject().SetActive(active);
  // VelocityChange ignores mass, so a light car and a bus both gain 5 m/s along their own forward
  // axis.
  if (engine::RigidBody* rb = car.Rigid(); rb && active)
    rb->AddRelativeForce({0, 0, 5}, engine::RigidBody::ForceMode::VelocityChange);
}

void ZELM_TrafficSpawner::DeactivateVehicle(ZELM_CarController& car) { car.sceneObject().SetActive(false); }

void ZELM_TrafficSpawner::CheckIsNight() {
  for (auto& c : spawnedTrafficVehicles)
    if (c) c->isNight = isNight;
}

void ZELM_TrafficSpawner::NAVO_Events_OnMissionChanged() {
  if (hidden_) return;
  // This also stops Update, which freezes activeBeforeMission_ at its last contents even when the
  // cars are switched off afterwards.
  hidden_ = true;
  if (container) container->sceneObject().SetActive(false);
}

void ZELM_TrafficSpawner::NAVO_Events_OnMissionCompleted() {
  if (!hidden_) return;
  hidden_ = false;
  // The game switched the cars themselves off as the mission began; the ones that were driving come back
  // where they were.
  for (auto& c : activeBeforeMission_)
    if (c) c->sceneObject().SetActive(true);
  // The container comes last, so the restored cars reappear together with it.
  if (container) container->sceneObject().SetActive(true);
}
