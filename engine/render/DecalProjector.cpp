/*
 * Keeps enabled projectors in EnabledList, and computes the world box and the distance-based
 * opacity of each decal.
 */
#include "engine/render/DecalProjector.h"

#include "engine/render/EnabledList.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

CD_REGISTER(engine::DecalProjector)

DecalProjector::~DecalProjector() { EnabledList<DecalProjector>::Remove(this); }
void DecalProjector::OnEnable() { EnabledList<DecalProjector>::Add(this); }
void DecalProjector::OnDisable() { EnabledList<DecalProjector>::Remove(this); }

Bounds DecalProjector::worldBounds() const {
  const Matrix4x4& m = transform().localToWorldMatrix();
  Vector3 s = size;
  if (scaleMode == ScaleMode::ScaleInvariant) {
    // The box ignores the hierarchy's scale: divide it back out of the matrix columns.
    const Vector3 ls = transform().lossyScale();
    // Undoes the scale the matrix columns apply below: size 2 under scale 4 becomes 0.5 and still
    // spans 2 m. A zero scale skips the division.
    s = {ls.x != 0 ? s.x / std::fabs(ls.x) : s.x, ls.y != 0 ? s.y / std::fabs(ls.y) : s.y,
         ls.z != 0 ? s.z / std::fabs(ls.z) : s.z};
  }
  const Vector3 c = m.MultiplyPoint3x4(pivot);
  Vector3 e;
  // Each half-extent sums the three box edges' absolute reach along that world axis; a unit cube
  // turned 45 degrees about y gets about 0.707 in x and z.
  for (int row = 0; row < 3; ++row)
    e[row] = 0.5f * (std::fabs(m.at(row, 0)) * s.x + std::fabs(m.at(row, 1)) * s.y + std::fabs(m.at(row, 2)) * s.z);
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

float DecalProjector::FadeAt(float distance) const {
  if (drawDistance <= 0 || distance >= drawDistance) return 0;
  const float start = Mathf::Clamp01(fadeScale) * drawDistance;
  // With drawDistance 1000 and fadeScale 0.9, distance 950 gives 1 - 50 / 100 = 0.5.
  const float f = distance <= start ? 1.0f : 1.0f - (distance - start) / std::max(drawDistance - start, 1e-4f);
  return Mathf::Clamp01(f) * Mathf::Clamp01(fadeFactor);
}

}  // namespace engine
