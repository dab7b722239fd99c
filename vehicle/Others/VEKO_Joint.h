/*
 * Keeps a joint's settings as plain values beside references to the connected body and the former
 * parent. No link to the joint itself is stored, so the caller passes it each time, and a second
 * capture replaces the first.
 */
#pragma once
// A snapshot of a configurable joint and its part's pose, so a detachable part can be loosened and restored.
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"

class VEKO_Joint {
 public:
  engine::Ref<engine::RigidBody> connectedBody;
  engine::Vector3 anchor;
  engine::Vector3 axis;
  // Motions start as Free, so restoring from an object that never captured anything leaves the
  // joint unconstrained.
  engine::ConfigurableJoint::Motion angularXMotion = engine::ConfigurableJoint::Motion::Free;
  engine::ConfigurableJoint::Motion angularYMotion = engine::ConfigurableJoint::Motion::Free;
  engine::ConfigurableJoint::Motion angularZMotion = engine::ConfigurableJoint::Motion::Free;
  engine::ConfigurableJoint::Motion xMotion = engine::ConfigurableJoint::Motion::Free;
  engine::ConfigurableJoint::Motion yMotion = engine::ConfigurableJoint::Motion::Free;
  engine::ConfigurableJoint::Motion zMotion = engine::ConfigurableJoint::Motion::Free;
  engine::SoftJointLimit linearLimit;
  engine::SoftJointLimit lowAngularXLimit;
  engine::SoftJointLimit highAngularXLimit;
  engine::SoftJointLimit angularYLimit;
  engine::SoftJointLimit angularZLimit;
  // Pose relative to orgParent; the three values only make sense together.
  engine::Vector3 orgLocalPosition;
  engine::Quaternion orgLocalRotation;
  engine::Ref<engine::Transform> orgParent;

  void GetProperties(engine::ConfigurableJoint& joint);
  void SetProperties(engine::ConfigurableJoint& joint);
  // Both static calls overwrite all six motions, so the configured ones survive only in a snapshot
  // taken beforehand.
  static void LockPart(engine::ConfigurableJoint& joint);
  static void LoosePart(engine::ConfigurableJoint& joint);
};
