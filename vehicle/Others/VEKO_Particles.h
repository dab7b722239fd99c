#pragma once
// The car's particle part: contact sparks on impacts and scratch sparks while the body scrapes along.
#include <vector>

#include "engine/core/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class Collision;
}  // namespace engine

class VEKO_Particles : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Particles, VEKO_Component)

  std::vector<engine::Ref<engine::ParticleSystem>> contactSparkles;
  std::vector<engine::Ref<engine::ParticleSystem>> scratchSparkles;
  engine::LayerMask collisionFilter = engine::LayerMask::Everything();

  CD_FIELDS(contactSparkles, scratchSparkles)

  void OnCollision(const engine::Collision& collision);
  void OnScrape(const engine::Collision& collision);
  void OnScrapeEnd(const engine::Collision& collision);
};
