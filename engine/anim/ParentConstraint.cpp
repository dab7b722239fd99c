/*
 * Records the object's pose relative to its sources and later rebuilds a blended pose from it.
 * SetConstraintActive must switch the constraint on before Apply has any effect. Both offset lists
 * run parallel to sources and are indexed by the same position.
 */
#include "engine/anim/ParentConstraint.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

CD_REGISTER(ParentConstraint)

int ParentConstraint::AddSource(ConstraintSource source) {
  sources.push_back(std::move(source));
  // New entries mean zero offset and no turn, so a source added while active pulls towards its own
  // pose until the next switch-on records offsets.
  translationOffsets.resize(sources.size());
  rotationOffsets.resize(sources.size(), Quaternion::identity());
  return sourceCount() - 1;
}

void ParentConstraint::SetConstraintActive(bool active) {
  // Switching on while already active keeps the recorded offsets.
  if (active && !active_) {
    translationOffsets.resize(sources.size());
    rotationOffsets.resize(sources.size(), Quaternion::identity());
    const Transform& self = transform();
    for (size_t i = 0; i < sources.size(); ++i) {
      const Transform* src = sources[i].sourceTransform.get();
      if (!src) continue;
      const Quaternion inv = Quaternion::Inverse(src->rotation());
      translationOffsets[i] = inv * (self.position() - src->position());
      rotationOffsets[i] = inv * self.rotation();
    }
  }
  active_ = active;
}

void ParentConstraint::Apply() {
  if (!active_ || weight <= 0) return;
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  float total = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const Transform* src = sources[i].sourceTransform.get();
    const float w = std::clamp(sources[i].weight, 0.0f, 1.0f);
    if (!src || w <= 0) continue;
    const Vector3 offset = i < translationOffsets.size() ? translationOffsets[i] : Vector3{};
    const Quaternion turn = i < rotationOffsets.size() ? rotationOffsets[i] : Quaternion::identity();
    const Vector3 p = src->position() + src->rotation() * offset;
    const Quaternion q = src->rotation() * turn;
    total += w;
    position = position + p * w;
    // Running blend: each source pulls the rotation by its share of the weight so far.
    rotation = total == w ? q : Quaternion::Slerp(rotation, q, w / total);
  }
  // Without a usable source the object stays where it is.
  if (total <= 0) return;
  // Sources at x 0 and 10 with weights 1 and 0.5 sum to 5; divided by 1.5 that is x 3.33.
  position = position * (1.0f / total);
  Transform& self = transform();
  const float k = std::clamp(weight, 0.0f, 1.0f);
  self.SetPositionAndRotation(self.position() + (position - self.position()) * k,
                              Quaternion::Slerp(self.rotation(), rotation, k));
}

}  // namespace engine
