/*
 * Registers a joint with its world's physics while it is enabled and removes it on disable or
 * destruction; physicsWorld_ guards both removals, since a physics world that dies first clears
 * it.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

CD_REGISTER(engine::Joint)
CD_REGISTER(engine::ConfigurableJoint)
CD_REGISTER(engine::FixedJoint)

namespace engine {

Joint::Joint() { SetReceivesUpdates(false); }

Joint::~Joint() {
  if (physicsWorld_) physicsWorld_->RemoveJoint(*this);
}

void Joint::OnEnable() { PhysicsWorld::Of(*this).AddJoint(*this); }

void Joint::OnDisable() {
  if (physicsWorld_) physicsWorld_->RemoveJoint(*this);
}

}  // namespace engine
