#pragma once
// Base of the traffic car and the spawner: the cached scene manager and the gear target-speed table.
#include <vector>

#include "engine/core/Component.h"

class ZELM_CarController;
class ZELM_SceneManager;

class ZELM_Core : public engine::Component {
 public:
  CD_COMPONENT(ZELM_Core, engine::Component)

  engine::Ref<ZELM_CarController> carController;
  engine::Ref<ZELM_SceneManager> sceneManagerCache;

  ZELM_SceneManager* ZELMSceneManager();

  // Per gear, the speed (km/h) above which the next gear is wanted: maximumSpeed / n * (k + 1) * threshold.
  std::vector<float> FindTargetSpeed() const;
  // The first gear whose target speed lies above the current speed; 0 above them all.
  int FindEligibleGear() const;
  void DestroyAllAudioSources();
  void DisableAllAudioSources() { DestroyAllAudioSources(); }
  static float AngleDir(engine::Vector3 forward, engine::Vector3 targetDirection, engine::Vector3 up);
};
