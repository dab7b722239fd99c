/*
 * Replaces the player's car with the chosen demo car. Spawn checks the index and template first,
 * then copies the old car's pose and motion, destroys it and creates the new one from those
 * copies. Without a usable old car it falls back to the active camera's pose.
 */
#include "vehicle/Demo/VEKO_Demo.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Settings/VEKO_DemoVehicles.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Demo)

using engine::Quaternion;
using engine::Vector3;

void VEKO_Demo::Spawn() {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr;
  if (cam) cam->cameraMode = cameraMode;

  VEKO_DemoVehicles* list = VEKO_DemoVehicles::Instance();
  // The index comes from a widget; an index past the list would read a car that is not there.
  if (!list || selectedVehicleIndex < 0 || selectedVehicleIndex >= static_cast<int>(list->vehicles.size())) {
    engine::Log::Warning("VEKO_Demo: there is no demo vehicle {}; check VEKO_DemoVehicles.", selectedVehicleIndex);
    return;
  }
  auto tmpl = engine::Assets::Template(list->vehicles[static_cast<size_t>(selectedVehicleIndex)]);
  // Leaving here, before anything is destroyed, keeps the old car when the template can't be had.
  if (!tmpl) return;

  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  Vector3 velocity, angularVelocity;
  VEKO_CarController* old = registry ? registry->activePlayerVehicle.get() : nullptr;
  // An old car exactly at the origin doesn't supply the pose; the camera does, if there is one.
  if (old && !(old->transform().position() == Vector3{})) {
    position = old->transform().position();
    rotation = old->transform().rotation();
    if (engine::RigidBody* body = old->Rigid()) {
      velocity = body->velocity();
      angularVelocity = body->angularVelocity();
    }
  } else if (cam) {
    position = cam->transform().position();
    rotation = cam->transform().rotation();
  }
  // Pose and velocities were copied above, so nothing below reads the old car.
  if (old) engine::World::Current().Destroy(&old->sceneObject());

  // Only the heading is kept, so a car that lay on its roof comes back upright, raised by 0.5:
  // from height 2 to 2.5.
  const Quaternion yawOnly = Quaternion::Euler(0, rotation.eulerAngles().y, 0);
  VEKO_CarController* car = VEKO::SpawnVEK(*tmpl, position + Vector3{0, 0.5f, 0}, yawOnly, true, true, true);
  if (!car) return;
  if (!(velocity == Vector3{}) && !(angularVelocity == Vector3{})) {
    if (engine::RigidBody* body = car->Rigid()) {
      body->SetVelocity(velocity);
      body->SetAngularVelocity(angularVelocity);
    }
  }
}

void VEKO_Demo::RestartScene() {
  engine::World& w = engine::World::Current();
  w.LoadScene(w.activeScene().buildIndex());
}

void VEKO_Demo::Quit() { engine::Log::Info("VEKO_Demo: quit requested; the application ends with its own loop."); }
