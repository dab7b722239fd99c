#pragma once
// Shared start-up of the moving crash obstacles: a kinematic hinge body at the hinge point holds the
// obstacle's own configurable joint.
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_CrashObstacle : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CrashObstacle, VEKO_GenericComponent)

  engine::Ref<engine::Transform> hingePoint;
  engine::Ref<engine::RigidBody> rigid;  ///< own body, fetched at start

 protected:
  // False when the obstacle has no configurable joint (logged).
  bool BuildHinge();
};
