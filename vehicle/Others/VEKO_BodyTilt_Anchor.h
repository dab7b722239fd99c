#pragma once
// The object the body tilt turns; the listed body parts follow it through parent constraints.
#include <vector>

#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_BodyTilt_Anchor : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_BodyTilt_Anchor, VEKO_GenericComponent)

  std::vector<engine::Ref<engine::Transform>> targetTransforms;
  std::vector<engine::Ref<VEKO_Component>> targetComponents;

  CD_FIELDS(targetTransforms, targetComponents)

  bool AddTarget(engine::Transform* target);
  bool RemoveTarget(engine::Transform* target);
  bool AddComponentTarget(VEKO_Component* target);
  bool RemoveComponentTarget(VEKO_Component* target);
  bool ClearTargets();
  // Ties every listed target to the anchor; true when at least one was newly tied.
  bool CheckParentConsts();
};
