#pragma once
// Draws the live particles of the ParticleSystem on the same object as camera-facing quads.
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
 public:
  CD_COMPONENT(ParticleSystemRenderer, Renderer)
  ParticleSystemRenderer() { SetReceivesUpdates(false); }

  enum class RenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };
  RenderMode renderMode = RenderMode::Billboard;
  float maxParticleSize = 0.5f;  ///< fraction of the view height a particle may cover
  CD_FIELDS(renderMode, maxParticleSize)

  Bounds bounds() const override;
  bool hasGeometry() const override;
  ParticleSystem* system() const;
};

}  // namespace engine
