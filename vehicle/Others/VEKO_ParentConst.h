#pragma once
// Holds the engine parent constraint that ties a body part to the body-tilt anchor.
#include "engine/anim/ParentConstraint.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_ParentConst : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_ParentConst, VEKO_GenericComponent)

  // The constraint on this object, added when missing; never null.
  engine::ParentConstraint* ParentConstraint();
  // Hands the children back to this object's parent (keeping their world poses) and removes this object.
  void Restore();

 private:
  engine::Ref<engine::ParentConstraint> parentConstraint_;
};
