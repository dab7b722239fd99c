#pragma once
// Base of joints: ties this object's RigidBody to a connected body, or to the world when none is set.
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
 public:
  CD_COMPONENT(Joint, Component)
  ~Joint() override;

  Ref<RigidBody> connectedBody;              ///< empty: anchored to the world
  Vector3 anchor;                            ///< in this object's local space
  Vector3 connectedAnchor;                   ///< in the connected body's local space (world space without one)
  bool autoConfigureConnectedAnchor = true;  ///< take connectedAnchor from the current poses when built
  Vector3 axis = Vector3::right();           ///< the joint's primary axis, local
  bool enableCollision = false;              ///< the two bodies collide with each other
  float massScale = 1;                       ///< kept for callers
  float connectedMassScale = 1;              ///< 0: the connected body is not moved by the joint
  CD_FIELDS(connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, axis, enableCollision, massScale,
            connectedMassScale)
  // Force and torque above which the joint breaks and its component is destroyed (set in code).
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world ----
  PhysicsWorld* physicsWorld() const { return physicsWorld_; }

 protected:
  Joint();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physicsWorld_ = nullptr;
  int slot_ = -1;
};

}  // namespace engine
