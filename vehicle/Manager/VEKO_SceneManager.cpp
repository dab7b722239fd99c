/*
 * Keeps track of the cars, player car, camera, dashboard and terrains of a scene, fed mostly by
 * spawn and destroy events. Awake subscribes first and applies the global settings afterwards;
 * Start launches two routines that gather terrain data and probe the thread pool over several
 * frames. Registering a player stores the car and retargets the camera at once, while the
 * vehicle-changed events follow in Update. Objects are held through handles that turn empty when
 * the object is destroyed, so each use tests the handle first. Key rebinds are loaded in Awake and
 * saved in OnDisable if the settings ask for it.
 */
#include "vehicle/Manager/VEKO_SceneManager.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/tasks/ThreadPool.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_RebindSaveLoad.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/UI/VEKO_UIManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_SceneManager)

namespace {

using CarList = std::vector<engine::Ref<VEKO_CarController>>;

// Player and AI spawn events feed the same list, so a car announced by both, or announced twice,
// must still end up with one entry. Null is ignored.
void AddCar(CarList& list, VEKO_CarController* car) {
  if (!car) return;
  // Entries of destroyed cars are dropped on the way.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
  if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == car; })) list.emplace_back(car);
}

// Also drops handles that have already gone empty, so the list shrinks properly even if a car
// vanished without its event. A car that is not in the list is no error.
void RemoveCar(CarList& list, VEKO_CarController* car) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r || r.get() == car; }), list.end());
}

}  // namespace

void VEKO_SceneManager::Awake() {
  // Handlers reach this registry through a handle, so a raise after it is gone does nothing.
  engine::Ref<VEKO_SceneManager> self(this);
  // The order of these six push_back calls is a contract: OnDestroy finds each subscription by its
  // position. Insert or reorder one here and the indices there must change with it.
  subscriptions_.push_back(VEKO_Events::OnVEKOCameraSpawned.Subscribe([self](VEKO_Camera* camera) {
    if (auto* s = self.get()) s->activePlayerCamera.Reset(camera);
  }));
  // The car joins the list before it may become the player. With registerLastVehicleAsPlayer set,
  // each newly announced car takes over as player, so the last one spawned wins; AI cars announced
  // through their own event are just listed.
  subscriptions_.push_back(VEKO_Events::OnVEKOSpawned.Subscribe([self](VEKO_CarController* car) {
    auto* s = self.get();
    if (!s) return;
    AddCar(s->allVehicles, car);
    if (s->registerLastVehicleAsPlayer) s->RegisterPlayer(car);
  }));
  subscriptions_.push_back(VEKO_Events::OnVEKOAISpawned.Subscribe([self](VEKO_CarController* car) {
    if (auto* s = self.get()) AddCar(s->allVehicles, car);
  }));
  subscriptions_.push_back(VEKO_Events::OnVEKOUISpawned.Subscribe([self](VEKO_UIManager* ui) {
    if (auto* s = self.get()) s->activePlayerCanvas.Reset(ui);
  }));
  subscriptions_.push_back(VEKO_Events::OnVEKODestroyed.Subscribe([self](VEKO_CarController* car) {
    if (auto* s = self.get()) RemoveCar(s->allVehicles, car);
  }));
  subscriptions_.push_back(VEKO_Events::OnVEKOAIDestroyed.Subscribe([self](VEKO_CarController* car) {
    if (auto* s = self.get()) RemoveCar(s->allVehicles, car);
  }));
  // A chase camera that comes before the registry in its scene raised its spawned event before anyone
  // listened; without this the player car would never become its target.
  if (!activePlayerCamera)
    if (VEKO_Camera* camera = world().FindObjectOfType<VEKO_Camera>())
      if (camera->isActiveAndEnabled()) activePlayerCamera.Reset(camera);

  // Subscriptions are already in place at this point, so a missing settings record costs the
  // global options but not the tracking of cars.
  VEKO_Settings* settings = VEKOSettings();
  if (!settings) {
    engine::Log::Warning("VEKO_SceneManager: settings record VEKO_Settings is missing; global options not applied.");
    return;
  }
  if (settings->useTelemetry && !settings->VEKOTelemetry.empty()) {
    if (auto tmpl = engine::Assets::Template(settings->VEKOTelemetry))
      world().Instantiate(*tmpl, engine::Vector3::zero(), engine::Quaternion::identity());
  }
  // Each engine-wide value is touched only when its own override flag is set; otherwise the
  // project's current value stays.
  if (settings->overrideFixedTimeStep) engine::Time::SetFixedDeltaTime(settings->fixedTimeStep);
  if (settings->overrideFPS) engine::Time::SetTargetFrameRate(settings->maxFPS);
  if (settings->overrideAutoSyncTransforms) engine::Physics::SetAutoSyncTransforms(settings->autoSyncTransforms);
  if (settings->autoSaveLoadInputRebind) VEKO_RebindSaveLoad::Load();
}

// Saving here rather than in OnDestroy means that switching the component off is enough to store
// the rebinds.
void VEKO_SceneManager::OnDisable() {
  VEKO_Settings* settings = VEKOSettings();
  if (settings && settings->autoSaveLoadInputRebind) VEKO_RebindSaveLoad::Save();
}

void VEKO_SceneManager::OnDestroy() {
  // Index 0 to 5 match the push order in Awake. The size tests cover a component destroyed before
  // Awake ran, when the vector is empty.
  VEKO_Events::OnVEKOCameraSpawned.Unsubscribe(subscriptions_.size() > 0 ? subscriptions_[0] : 0);
  VEKO_Events::OnVEKOSpawned.Unsubscribe(subscriptions_.size() > 1 ? subscriptions_[1] : 0);
  VEKO_Events::OnVEKOAISpawned.Unsubscribe(subscriptions_.size() > 2 ? subscriptions_[2] : 0);
  VEKO_Events::OnVEKOUISpawned.Unsubscribe(subscriptions_.size() > 3 ? subscriptions_[3] : 0);
  VEKO_Events::OnVEKODestroyed.Unsubscribe(subscriptions_.size() > 4 ? subscriptions_[4] : 0);
  VEKO_Events::OnVEKOAIDestroyed.Unsubscribe(subscriptions_.size() > 5 ? subscriptions_[5] : 0);
  subscriptions_.clear();
}

// Both routines finish some time after Start, so terrainsInitialized and mutlithreadingSupported
// still read false during the first frames.
void VEKO_SceneManager::Start() {
  StartRoutine(GetAllTerrains());
  StartRoutine(CheckMultithreading());
  Invoke("CheckCamera", 0.5f, [this]() { CheckCamera(); });
}

void VEKO_SceneManager::Update() {
  VEKO_CarController* player = activePlayerVehicle.get();
  // Compares once per frame, so two registrations between updates announce just the later car.
  // Losing the player raises nothing and keeps lastPlayerVehicle, hence registering the same car
  // again is not announced either.
  if (player && player != lastPlayerVehicle.get()) {
    VEKO_Events::Event_OnVehicleChanged();
    VEKO_Events::Event_OnVehicleChangedToVehicle(player);
    // Stored after the events, so their handlers can still read the previous car from
    // lastPlayerVehicle.
    lastPlayerVehicle.Reset(player);
  }
  // When there is no main camera in this frame, the handle from an earlier frame is left in place.
  if (engine::Camera* main = engine::Camera::main()) activeMainCamera.Reset(main);
}

// Null is accepted: it clears the player handle and is handed to the camera as its target.
void VEKO_SceneManager::RegisterPlayer(VEKO_CarController* playerVehicle) {
  activePlayerVehicle.Reset(playerVehicle);
  if (VEKO_Camera* cam = activePlayerCamera.get()) cam->SetTarget(playerVehicle);
}

void VEKO_SceneManager::RegisterPlayer(VEKO_CarController* playerVehicle, bool isControllable) {
  activePlayerVehicle.Reset(playerVehicle);
  if (playerVehicle) playerVehicle->canControl = isControllable;
  if (VEKO_Camera* cam = activePlayerCamera.get()) cam->SetTarget(playerVehicle);
}

void VEKO_SceneManager::RegisterPlayer(VEKO_CarController* playerVehicle, bool isControllable, bool engineState) {
  activePlayerVehicle.Reset(playerVehicle);
  if (playerVehicle) {
    playerVehicle->canControl = isControllable;
    playerVehicle->SetEngine(engineState);
  }
  if (VEKO_Camera* cam = activePlayerCamera.get()) cam->SetTarget(playerVehicle);
}

void VEKO_SceneManager::DeRegisterPlayer() {
  // Control has to be withdrawn before the next line empties the handle, since the car could no
  // longer be reached through it.
  if (VEKO_CarController* player = activePlayerVehicle.get()) player->canControl = false;
  activePlayerVehicle.Reset();
  if (VEKO_Camera* cam = activePlayerCamera.get()) cam->RemoveTarget();
}

// Common end of all Transport overloads. A null car is ignored, which covers a transport request
// while no player is registered.
void VEKO_SceneManager::Place(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation,
                              bool clearMotion) {
  if (!vehicle) return;
  if (clearMotion) {
    // Linear and angular velocity are both zeroed so that the car does not slide or spin on from
    // its new place, and the wheel torque below is cleared so that old drive does not push it off.
    if (engine::RigidBody* body = vehicle->Rigid()) {
      body->SetVelocity(engine::Vector3::zero());
      body->SetAngularVelocity(engine::Vector3::zero());
    }
    for (const auto& w : vehicle->AllWheelColliders())
      if (VEKO_WheelCollider* wheel = w.get())
        if (engine::WheelCollider* wc = wheel->WheelCollider()) wc->motorTorque = 0;
  }
  vehicle->transform().SetPositionAndRotation(position, rotation);
}

void VEKO_SceneManager::Transport(engine::Vector3 position, engine::Quaternion rotation) {
  Place(activePlayerVehicle.get(), position, rotation, true);
}

void VEKO_SceneManager::Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation) {
  Place(vehicle, position, rotation, true);
}

void VEKO_SceneManager::Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation,
                                  bool resetVelocity) {
  Place(vehicle, position, rotation, resetVelocity);
}

void VEKO_SceneManager::ChangeCamera() {
  if (VEKO_Camera* cam = activePlayerCamera.get()) cam->ChangeCamera();
}

void VEKO_SceneManager::SetBehavior(int behaviorIndex) {
  VEKO_Settings* settings = VEKO_Settings::Instance();
  if (!settings) {
    engine::Log::Warning("SetBehavior: settings record VEKO_Settings is missing.");
    return;
  }
  // Both fields are written before the event is raised, because listeners that read the settings
  // in response must find the new index.
  settings->overrideBehavior = true;
  settings->behaviorSelectedIndex = behaviorIndex;
  VEKO_Events::Event_OnBehaviorChanged();
}

engine::Routine VEKO_SceneManager::GetAllTerrains() {
  co_await engine::WaitForFixedUpdate();
  allTerrains.clear();
  // Active terrains can belong to other worlds; comparing the world's address keeps just those of
  // this one.
  for (engine::Terrain* t : engine::Terrain::activeTerrains())
    if (&t->world() == &world()) allTerrains.emplace_back(t);
  co_await engine::WaitForFixedUpdate();
  if (allTerrains.empty()) co_return;

  // Sized in one go so that terrains[i] describes allTerrains[i]; the slots stay at their defaults
  // until the second pass fills them.
  terrains.assign(allTerrains.size(), Terrains{});
  bool complete = true;
  for (auto& ref : allTerrains) {
    engine::Terrain* t = ref.get();
    if (!t || !t->terrainData) {
      // The loop carries on after a failure so that each terrain without data gets its own
      // message, one per frame. One failure is enough to leave terrainsInitialized false.
      complete = false;
      engine::Log::ErrorText("Terrain data of the " + (t ? t->sceneObject().name() : std::string("?")) +
                             " is missing! Check the terrain data...");
      co_await engine::NextFrame();
    }
  }
  if (!complete) co_return;
  for (size_t i = 0; i < allTerrains.size(); ++i) {
    engine::Terrain* t = allTerrains[i].get();
    if (!t) co_return;
    Terrains& slot = terrains[i];
    slot.terrain.Reset(t);
    slot.mTerrainData = t->terrainData;
    auto* collider = t->GetComponent<engine::TerrainCollider>();
    slot.terrainCollider = collider ? collider->sharedMaterial() : nullptr;
    slot.alphamapWidth = t->terrainData->alphamapWidth;
    slot.alphamapHeight = t->terrainData->alphamapHeight;
    slot.mSplatmapData = t->terrainData->GetAlphamaps(0, 0, slot.alphamapWidth, slot.alphamapHeight);
    // The layer count follows from the weights: a 512 x 512 map has 262144 cells, and 1048576
    // weights divided by that give 4 textures. An empty map gives 0 instead of a division by zero.
    int cells = slot.alphamapWidth * slot.alphamapHeight;
    slot.mNumTextures =
        cells > 0 ? static_cast<float>(slot.mSplatmapData.weights.size()) / static_cast<float>(cells) : 0.0f;
  }
  // Set last, so a reader that sees true finds all slots filled.
  terrainsInitialized = true;
}

engine::Routine VEKO_SceneManager::CheckMultithreading() {
  multithreadStarted = multithreadFinished = false;
  VEKO_Settings* settings = VEKOSettings();
  if (!settings || !settings->multithreading) {
    mutlithreadingSupported = false;
    co_return;
  }
  multithreadStarted = true;
  // The task is empty on purpose: what counts is whether the pool runs it to completion within the
  // time below.
  engine::Task task = engine::ThreadPool::Shared().Run([](engine::CancellationToken) {});
  // One second of frame time, about 50 frames at 0.02 s each. The loop runs to its end even if the
  // task completes at once, so the verdict comes after that second.
  float timer = 1;
  while (timer > 0) {
    // The flag is set here, on the main thread, once the pool reports the task done.
    if (!multithreadFinished && task.IsCompleted() && !task.IsFaulted() && !task.IsCanceled())
      multithreadFinished = true;
    co_await engine::NextFrame();
    timer -= engine::Time::deltaTime();
  }
  // Repeated because the loop's last pass checks before it waits; a task that completes during
  // that final frame would otherwise be missed.
  if (!multithreadFinished && task.IsCompleted() && !task.IsFaulted() && !task.IsCanceled()) multithreadFinished = true;
  mutlithreadingSupported = multithreadStarted && multithreadFinished;
  if (!mutlithreadingSupported)
    engine::Log::WarningText(
        "Multithreading is disabled on this platform, async can't be used with it. Regular methods will be used.");
  co_await engine::NextFrame();
}

void VEKO_SceneManager::CheckCamera() {
  // The renderer has no per-camera post-processing component to switch on; nothing to check.
}
