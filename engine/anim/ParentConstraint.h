#pragma once
// Makes its object follow the weighted pose of one or more source transforms, keeping the offsets the object
// had to them when the constraint was switched on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

class ParentConstraint : public Component {
 public:
  CD_COMPONENT(ParentConstraint, Component)

  struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1;  ///< 0..1, share of this source in the blend
    CD_PLAIN_FIELDS(sourceTransform, weight)
  };

  float weight = 1;  ///< 0..1, how far the object is pulled from its own pose to the sources'
  std::vector<ConstraintSource> sources;
  std::vector<Vector3> translationOffsets;  ///< per source, in the source's space
  std::vector<Quaternion> rotationOffsets;  ///< per source

  CD_FIELDS(weight, sources, translationOffsets, rotationOffsets)

  int AddSource(ConstraintSource source);
  int sourceCount() const { return static_cast<int>(sources.size()); }
  bool constraintActive() const { return active_; }
  // Switching on takes the present offsets to every source, so nothing jumps.
  void SetConstraintActive(bool active);
  // Applies the sources' pose now; runs every frame after the late updates' camera-free work.
  void Apply();

  void LateUpdate() override { Apply(); }

 private:
  bool active_ = false;
};

}  // namespace engine
