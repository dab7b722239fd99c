/*
 * Gives a moving obstacle a fixed point to hang from: a new kinematic body is placed at the hinge
 * point, or at the obstacle itself when none is set, and the obstacle's joint is connected to it.
 */
#include "vehicle/Props/VEKO_CrashObstacle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"

bool VEKO_CrashObstacle::BuildHinge() {
  // Fetched before the joint is looked up, so a false return still leaves the body set for the
  // derived classes.
  rigid.Reset(GetComponent<engine::RigidBody>());
  engine::Transform& pivot = hingePoint ? *hingePoint : transform();
  engine::SceneObject& hinge = sceneObject().world().CreateObject("Hinge_" + sceneObject().name());
  hinge.transform().SetPositionAndRotation(pivot.position(), pivot.rotation());
  auto& body = hinge.AddComponent<engine::RigidBody>();
  body.isKinematic = true;
  body.useGravity = false;
  auto* joint = GetComponent<engine::ConfigurableJoint>();
  if (!joint) {
    engine::Log::Warning(
        "Configurable Joint of the {} not found! Be sure this gameobject has Configurable Joint with right config.",
        sceneObject().name());
    return false;
  }
  // Automatic anchoring must be off for the zero anchor below, the hinge body's own origin, to
  // hold.
  joint->autoConfigureConnectedAnchor = false;
  joint->connectedBody.Reset(&body);
  joint->connectedAnchor = engine::Vector3::zero();
  return true;
}
