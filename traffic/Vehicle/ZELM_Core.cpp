/*
 * Finds and caches the scene manager and works out which gear suits a car's speed, by searching a
 * table of target speeds built afresh on each call. The gear and audio methods work through
 * carController; while it is empty they return an empty table or gear 0, or do nothing.
 */
#include "traffic/Vehicle/ZELM_Core.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Vehicle/ZELM_CarController.h"

CD_REGISTER(ZELM_Core)

ZELM_SceneManager* ZELM_Core::ZELMSceneManager() {
  if (!sceneManagerCache) sceneManagerCache = ZELM_SceneManager::Instance();
  return sceneManagerCache.get();
}

std::vector<float> ZELM_Core::FindTargetSpeed() const {
  const ZELM_CarController* c = carController.get();
  if (!c) return {};
  const size_t n = c->gearRatios.size();
  std::vector<float> t(n);
  // A maximumSpeed of 160 with four gears and a threshold of 0.8 gives 32, 64, 96 and 128.
  for (size_t k = 0; k < n; ++k)
    t[k] = c->maximumSpeed / static_cast<float>(n) * static_cast<float>(k + 1) * c->gearShiftThreshold;
  return t;
}

int ZELM_Core::FindEligibleGear() const {
  const ZELM_CarController* c = carController.get();
  if (!c) return 0;
  const std::vector<float> t = FindTargetSpeed();
  for (size_t k = 0; k < t.size(); ++k)
    if (c->currentSpeed < t[k]) return static_cast<int>(k);
  return 0;
}

void ZELM_Core::DestroyAllAudioSources() {
  ZELM_CarController* c = carController.get();
  if (!c) return;
  // The source's whole scene object is destroyed, along with whatever else sits on it.
  for (auto* src : {c->engineSoundOnSource.get(), c->engineSoundOffSource.get()})
    if (src) world().Destroy(&src->sceneObject());
  c->engineSoundOnSource = nullptr;
  c->engineSoundOffSource = nullptr;
}

float ZELM_Core::AngleDir(engine::Vector3 forward, engine::Vector3 targetDirection, engine::Vector3 up) {
  // Positive when the target lies to the right: forward (0,0,1), target (1,0,0) and up (0,1,0)
  // give +1.
  return engine::Vector3::Dot(engine::Vector3::Cross(forward, targetDirection), up);
}
