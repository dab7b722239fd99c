#pragma once
// The car's particle part: per wheel one slip effect per ground (only the one under a skidding wheel emits),
// rim sparks of a flat tyre spinning fast, and two pools of sparks for hits and scrapes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class Collision;
}  // namespace engine
class VEKO_WheelCollider;
class VEKO_WheelSlipParticles;

class VEKO_Particles : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Particles, VEKO_Component)

  // One wheel's slip effects; the list index is the ground index.
  struct WheelParticles {
    engine::Ref<VEKO_WheelCollider> wheelCollider;
    std::vector<engine::Ref<VEKO_WheelSlipParticles>> allWheelParticles;
    void EnableParticleByIndex(int index, float totalSlip, float totalTemp);
    void DisableParticles();
    // Emission volume of a skidding tyre: cold (20 °C or less) emits at the minimum, 125 °C at the slip.
    static float Volume(float totalSlip, float totalTemp);
    // How many effects were all switched off by the last DisableParticles, while nothing was enabled since
    // (a wheel rolls without skidding most of the time).
    size_t offFor = SIZE_MAX;
    // The emission last given to this wheel's rim sparks (-1: none yet); nothing else switches them.
    signed char sparksSetTo = -1;
  };

  std::string contactSparklePrefab;  ///< template names
  std::string scratchSparklePrefab;
  std::string wheelSparklePrefab;
  engine::LayerMask collisionFilter = engine::LayerMask::Everything();
  std::vector<engine::Ref<engine::ParticleSystem>> contactSparkles;
  std::vector<engine::Ref<engine::ParticleSystem>> scratchSparkles;
  std::vector<engine::Ref<engine::ParticleSystem>> wheelSparkles;
  std::vector<WheelParticles> wheelParticles;
  int poolSize = 5;

  CD_FIELDS(contactSparklePrefab, scratchSparklePrefab, wheelSparklePrefab, collisionFilter, poolSize)

  void StartComponent() override;
  void Update() override;
  void OnCollision(const engine::Collision& collision);
  void OnScrape(const engine::Collision& collision);
  void OnScrapeEnd(const engine::Collision& collision);

 private:
  void FillPool(const std::string& prefab, std::vector<engine::Ref<engine::ParticleSystem>>& pool);
};
