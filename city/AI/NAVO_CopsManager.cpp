#include "city/AI/NAVO_CopsManager.h"

#include <algorithm>

#include "city/AI/NAVO_AI_Cop.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_CopsManager)

namespace {

// The traffic spawner's police copies join the police through this: the spawner sits below the framework.
ZELM_TrafficSpawner::PoliceRegistration RegisterTrafficPolice(ZELM_CarController& car) {
  NAVO_CopsManager* manager = NAVO_CopsManager::Instance();
  if (!manager) return ZELM_TrafficSpawner::PoliceRegistration::NoPoliceManager;
  NAVO_AI_Cop* cop = car.GetComponent<NAVO_AI_Cop>();
  if (!cop) return ZELM_TrafficSpawner::PoliceRegistration::NoPoliceComponent;
  manager->AddNewCop(cop);
  return ZELM_TrafficSpawner::PoliceRegistration::Added;
}

}  // namespace

// Set before any Awake of the scene, so a spawner that wakes first still finds the police.
NAVO_CopsManager::NAVO_CopsManager() { ZELM_TrafficSpawner::registerPolice = &RegisterTrafficPolice; }

NAVO_CopsManager* NAVO_CopsManager::Instance() {
  static engine::Ref<NAVO_CopsManager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_CopsManager>());
  return cache.get();
}

void NAVO_CopsManager::RestoreCop(NAVO_AI_Cop* cop) {
  if (!engine::Alive(cop)) return;
  cop->damage = 0;
  StartRoutine(RestoreResetVehicle(cop));
}

engine::Routine NAVO_CopsManager::RestoreResetVehicle(engine::Ref<NAVO_AI_Cop> cop) {
  // A police traffic car has no vehicle-package controller: its body is reached through the traffic car.
  engine::RigidBody* body = cop ? cop->Body() : nullptr;
  if (!body) co_return;
  body->interpolation = engine::RigidBody::Interpolation::None;
  body->SetKinematic(true);
  co_await engine::WaitForFixedUpdate();
  if (!cop) co_return;
  if (engine::RigidBody* b = cop->Body()) {
    b->interpolation = engine::RigidBody::Interpolation::Interpolate;
    b->SetKinematic(false);
  }
}

void NAVO_CopsManager::CheckCopsToRestore() {
  // Nearly every frame no cop is wrecked: the list of the other cars is gathered only for one that is.
  if (std::none_of(allCops.begin(), allCops.end(), [](const engine::Ref<NAVO_AI_Cop>& c) {
        const NAVO_AI_Cop* cop = c.get();
        return cop && cop->damage >= 100;
      }))
    return;
  std::vector<const engine::SceneObject*> copObjects;
  for (const auto& c : allCops)
    if (NAVO_AI_Cop* cop = c.get()) copObjects.push_back(&cop->sceneObject());
  std::vector<engine::Vector3> others;
  if (VEKO_SceneManager* registry = engine::World::CurrentOrNull() ? VEKO_SceneManager::Instance() : nullptr)
    for (const auto& v : registry->allVehicles)
      if (VEKO_CarController* car = v.get())
        if (std::find(copObjects.begin(), copObjects.end(), &car->sceneObject()) == copObjects.end())
          others.push_back(car->transform().position());
  for (const auto& c : std::vector<engine::Ref<NAVO_AI_Cop>>(allCops)) {
    NAVO_AI_Cop* cop = c.get();
    if (!cop || cop->damage < 100) continue;
    const engine::Vector3 here = cop->transform().position();
    const bool seen = std::any_of(others.begin(), others.end(), [&](const engine::Vector3& p) {
      return engine::Vector3::Distance(p, here) < kOutOfSightDistance;
    });
    if (!seen) RestoreCop(cop);
  }
}

void NAVO_CopsManager::RecordInitialTransforms() {
  for (const auto& c : allCops)
    if (NAVO_AI_Cop* cop = c.get())
      initialTransforms_[cop] = {cop->transform().position(), cop->transform().rotation()};
}

void NAVO_CopsManager::AddNewCop(NAVO_AI_Cop* cop) {
  allCops.emplace_back(cop);
  RecordInitialTransforms();
}
