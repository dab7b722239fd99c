/*
 * Trails a traffic car from behind and above. Start launches a routine that waits until the scene
 * manager lists a car; PickRandom may then hand one to SetTarget, which sizes the offsets that
 * LateUpdate applies.
 */
#include "traffic/Demo/ZELM_DemoCamera.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "traffic/Base/ZELM_GetBounds.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_DemoCamera)

void ZELM_DemoCamera::Start() { StartRoutine(WaitForTraffic()); }

engine::Routine ZELM_DemoCamera::WaitForTraffic() {
  // The manager or its first car may appear after Start, so both are polled for.
  co_await engine::WaitUntil([] {
    ZELM_SceneManager* m = ZELM_SceneManager::Instance();
    return m && !m->allVehicles.empty();
  });
  PickRandom();
}

bool ZELM_DemoCamera::PickRandom() {
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  if (!pickRandomVehicleOnStart || !m || m->allVehicles.empty()) return false;
  // Drawn from the active ones only, so the pick ends even when every listed car is switched off.
  std::vector<ZELM_CarController*> active;
  for (const auto& v : m->allVehicles)
    if (v && v->sceneObject().activeInHierarchy()) active.push_back(v.get());
  if (active.empty()) return false;
  SetTarget(&active[static_cast<size_t>(random_.Range(0, static_cast<int>(active.size())))]->transform());
  return true;
}

void ZELM_DemoCamera::SetTarget(engine::Transform* target) {
  targetVehicle = target;
  if (!target || !autoCalculateDistanceAndHeight) return;
  // The offsets scale with the bounds diagonal: a 6 m diagonal gives distance 6 and height 2.1.
  const float s = ZELM_GetBounds::GetBounds(target->sceneObject()).size().magnitude();
  distance = s;
  height = s * 0.35f;
}

void ZELM_DemoCamera::LateUpdate() {
  engine::Transform* target = targetVehicle.get();
  if (!target) return;
  engine::Transform& t = transform();
  t.SetPosition(target->position() - target->forward() * distance);
  // The lift runs along the camera's own up axis, still turned as the last LookAt left it.
  t.SetPosition(t.position() + t.up() * height);
  t.LookAt(target->position());
}
