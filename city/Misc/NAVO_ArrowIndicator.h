#pragma once
// The 3D arrow floating ahead of the chase camera that points the player to the mission target.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class NAVO_ArrowIndicator : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_ArrowIndicator, ANAVO_Component)

  engine::Ref<engine::Transform> root;  ///< what the arrow hangs from (the chase camera)
  engine::Vector3 target;               ///< world point aimed at; zero = no target
  engine::Vector3 offset{0, 1.5f, 5};   ///< metres, in the root's heading: up and ahead
  engine::Vector3 extraOffset;          ///< metres, added to offset (the camera's field of view sets it)

  CD_FIELDS(root, offset)

  void SetTarget(engine::Vector3 newTarget) { target = newTarget; }
  void CleanTarget() { target = engine::Vector3::zero(); }

  void Update() override;
};
