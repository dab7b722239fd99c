/*
 * Supplies the renderer with its emptiness test and world bounds, both computed afresh from the
 * particle system on the same object. With no system or no live particles there is no geometry,
 * and the bounds fall back to the base class's.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

namespace engine {

CD_REGISTER(engine::ParticleSystemRenderer)

ParticleSystem* ParticleSystemRenderer::system() const { return owner() ? GetComponent<ParticleSystem>() : nullptr; }

bool ParticleSystemRenderer::hasGeometry() const {
  const ParticleSystem* ps = system();
  return ps && ps->particleCount() > 0;
}

Bounds ParticleSystemRenderer::bounds() const {
  const ParticleSystem* ps = system();
  if (!ps || ps->particleCount() == 0) return Renderer::bounds();
  float size = 0;
  // Starting from a real particle keeps the world origin out of the box.
  Vector3 first = ps->WorldPosition(ps->particles()[0]);
  Vector3 mn = first, mx = first;
  for (const auto& p : ps->particles()) {
    const Vector3 w = ps->WorldPosition(p);
    mn = Vector3::Min(mn, w);
    mx = Vector3::Max(mx, w);
    size = std::max(size, p.size);
  }
  Bounds b;
  b.SetMinMax(mn, mx);
  // The min/max box covers particle centres only, so it is widened by the largest particle size.
  b.Expand(size);
  return b;
}

}  // namespace engine
