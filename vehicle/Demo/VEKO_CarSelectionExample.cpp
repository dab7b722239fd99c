/*
 * Runs a car selection screen: the demo cars are spawned on one spot, kept inactive except the
 * chosen one, and browsed by index. Start reads the last confirmed index and builds the list;
 * NextVehicle and PreviousVehicle move the index and let SpawnVehicle switch cars. SelectVehicle
 * hands the shown car to the player and stores the index, and DeSelectVehicle takes it back to the
 * selection screen.
 */
#include "vehicle/Demo/VEKO_CarSelectionExample.h"

#include "engine/core/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Camera/VEKO_CameraCarSelection.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Settings/VEKO_DemoVehicles.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_CarSelectionExample)

void VEKO_CarSelectionExample::Start() {
  VEKO_SceneManager* registry = VEKSceneManager();
  // A camera already assigned is kept; the registry's is only the fallback.
  if (!VEKCamera && registry) VEKCamera = registry->activePlayerCamera;
  selectedIndex = engine::KeyValueStore::Shared().GetInt(kSelectedKey, 0);
  CreateVehicles();
}

VEKO_CarController* VEKO_CarSelectionExample::Selected() {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(spawnedVehicles.size())) return nullptr;
  return spawnedVehicles[static_cast<size_t>(selectedIndex)].get();
}

void VEKO_CarSelectionExample::SetSelectionCamera(bool enabled) {
  VEKO_Camera* cam = VEKCamera.get();
  if (auto* selection = cam ? cam->GetComponent<VEKO_CameraCarSelection>() : nullptr) selection->SetEnabled(enabled);
}

void VEKO_CarSelectionExample::CreateVehicles() {
  VEKO_DemoVehicles* demo = VEKO_DemoVehicles::Instance();
  const engine::Transform* at = spawnPosition.get();
  const engine::Vector3 p = at ? at->position() : engine::Vector3{};
  const engine::Quaternion q = at ? at->rotation() : engine::Quaternion::identity();
  if (demo)
    for (const std::string& name : demo->vehicles) {
      auto tmpl = engine::Assets::Template(name);
      VEKO_CarController* car = tmpl ? VEKO::SpawnVEK(*tmpl, p, q, false, false, false) : nullptr;
      // Names that yield no car are skipped, so indexes count spawned cars: if the second of three
      // names fails, the third car has index 1.
      if (!car) continue;
      car->sceneObject().SetActive(false);
      spawnedVehicles.emplace_back(car);
    }
  SpawnVehicle();
  SetSelectionCamera(true);
}

void VEKO_CarSelectionExample::SpawnVehicle() {
  if (spawnedVehicles.empty()) return;
  // A stored index from a longer list than today's shows the nearest car that exists.
  selectedIndex = engine::Mathf::Clamp(selectedIndex, 0, static_cast<int>(spawnedVehicles.size()) - 1);
  // All cars are switched off before one is switched on, as they share one spawn point and would
  // overlap.
  for (auto& ref : spawnedVehicles)
    if (VEKO_CarController* car = ref.get()) car->sceneObject().SetActive(false);
  if (VEKO_CarController* car = Selected()) car->sceneObject().SetActive(true);
}

void VEKO_CarSelectionExample::NextVehicle() {
  if (spawnedVehicles.empty()) return;
  // Wraps round: with 3 cars, 2 is followed by 0.
  selectedIndex = selectedIndex + 1 >= static_cast<int>(spawnedVehicles.size()) ? 0 : selectedIndex + 1;
  SpawnVehicle();
}

void VEKO_CarSelectionExample::PreviousVehicle() {
  if (spawnedVehicles.empty()) return;
  // With 3 cars, going back from 0 gives 2.
  selectedIndex = selectedIndex - 1 < 0 ? static_cast<int>(spawnedVehicles.size()) - 1 : selectedIndex - 1;
  SpawnVehicle();
}

void VEKO_CarSelectionExample::SelectVehicle() {
  VEKO_CarController* car = Selected();
  if (!car) return;
  VEKO_SceneManager* registry = VEKSceneManager();
  if (VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr)
    cam->cameraMode = VEKO_Camera::CameraMode::TPS;
  VEKO::RegisterPlayerVehicle(car, true, true);
  car->StartEngine();
  car->canControl = true;
  // Stored only on confirming, not while browsing, and before the scene changes, so the next Start
  // finds this car.
  engine::KeyValueStore::Shared().SetInt(kSelectedKey, selectedIndex);
  SetSelectionCamera(false);
  if (!nextScene.empty()) OpenScene();
}

void VEKO_CarSelectionExample::DeSelectVehicle() {
  VEKO_SceneManager* registry = VEKSceneManager();
  if (VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr) {
    cam->cameraMode = VEKO_Camera::CameraMode::TPS;
    cam->ResetCamera();
  }
  VEKO::DeRegisterPlayerVehicle();
  if (VEKO_CarController* car = Selected()) {
    // Without a spawn point the car stays where it is but is still stopped.
    if (const engine::Transform* at = spawnPosition.get())
      car->transform().SetPositionAndRotation(at->position(), at->rotation());
    car->KillEngine();
    car->canControl = false;
    if (engine::RigidBody* body = car->Rigid()) {
      body->ResetInertiaTensor();
      // Clears the speed left from driving, so the car does not carry on moving from the spawn
      // point.
      body->SetVelocity({});
      body->SetAngularVelocity({});
    }
  }
  SetSelectionCamera(true);
}

void VEKO_CarSelectionExample::OpenScene() { world().LoadScene(nextScene); }
