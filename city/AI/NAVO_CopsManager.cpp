#include "city/AI/NAVO_CopsManager.h"

#include "city/AI/NAVO_AI_Cop.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

CD_REGISTER(NAVO_CopsManager)

NAVO_CopsManager* NAVO_CopsManager::Instance() {
  static engine::Ref<NAVO_CopsManager> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_CopsManager>());
  return cache.get();
}

void NAVO_CopsManager::RestoreCop(NAVO_AI_Cop* cop) {
  if (!engine::Alive(cop)) return;
  cop->damage = 0;
  StartRoutine(HoldStill(cop));
}

engine::Routine NAVO_CopsManager::HoldStill(engine::Ref<NAVO_AI_Cop> cop) {
  engine::RigidBody* body = cop ? cop->GetComponent<engine::RigidBody>() : nullptr;
  if (!body) co_return;
  body->SetKinematic(true);
  co_await engine::WaitForFixedUpdate();
  if (cop)
    if (engine::RigidBody* b = cop->GetComponent<engine::RigidBody>()) b->SetKinematic(false);
}
