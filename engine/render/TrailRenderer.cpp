/*
 * Records the object's path as points in birth order, with expired ones leaving at the front and
 * new ones joining at the back. LateUpdate drives the sampling, and the bounds are built from the
 * recorded points.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

CD_REGISTER(engine::TrailRenderer)

Vector3 TrailRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)].position : Vector3{};
}

void TrailRenderer::Sample(float now) {
  // Old points go first; they are in birth order.
  const float life = time > 0 ? time : 0;
  // Finds the first point still alive: at now 7 with a life of 5, a point born at 2 goes because 7
  // - 2 is not below 5.
  auto dead = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.birthTime < life; });
  points_.erase(points_.begin(), dead);
  if (emitting) {
    const Vector3 pos = transform().position();
    if (points_.empty() || (pos - points_.back().position).sqrMagnitude() >= minVertexDistance * minVertexDistance)
      points_.push_back({pos, now});
  }
}

void TrailRenderer::LateUpdate() {
  Sample(Time::time());
  // Runs after Sample, so points that expired this frame are already gone.
  if (autodestruct && !emitting && points_.empty() && owner()) world().Destroy(owner());
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Renderer::bounds();
  Vector3 mn = points_[0].position, mx = mn;
  for (const Point& p : points_) {
    mn = Vector3::Min(mn, p.position);
    mx = Vector3::Max(mx, p.position);
  }
  Bounds b;
  b.SetMinMax(mn, mx);
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

}  // namespace engine
