/*
 * Copies a joint's settings and its part's local pose and parent into this object, and later
 * writes them back. GetProperties has to run before SetProperties, or the defaults of this object
 * overwrite the joint. LockPart and LoosePart work on the joint alone and leave the snapshot as it
 * was.
 */
#include "vehicle/Others/VEKO_Joint.h"

#include "engine/core/SceneObject.h"

using Motion = engine::ConfigurableJoint::Motion;

void VEKO_Joint::GetProperties(engine::ConfigurableJoint& joint) {
  connectedBody = joint.connectedBody;
  anchor = joint.anchor;
  axis = joint.axis;
  angularXMotion = joint.angularXMotion;
  angularYMotion = joint.angularYMotion;
  angularZMotion = joint.angularZMotion;
  xMotion = joint.xMotion;
  yMotion = joint.yMotion;
  zMotion = joint.zMotion;
  linearLimit = joint.linearLimit;
  lowAngularXLimit = joint.lowAngularXLimit;
  highAngularXLimit = joint.highAngularXLimit;
  angularYLimit = joint.angularYLimit;
  angularZLimit = joint.angularZLimit;
  engine::Transform& t = joint.transform();
  orgLocalPosition = t.localPosition();
  orgLocalRotation = t.localRotation();
  // A part without a parent is stored as null, which SetProperties turns back into no parent.
  orgParent.Reset(t.parent());
}

void VEKO_Joint::SetProperties(engine::ConfigurableJoint& joint) {
  engine::Transform& t = joint.transform();
  engine::Transform* parent = orgParent.get();
  // The parent comes first because the stored position and rotation are relative to it; set
  // earlier, they would be applied under the wrong parent.
  t.sceneObject().SetParent(parent ? &parent->sceneObject() : nullptr, true);
  t.SetLocalPosition(orgLocalPosition);
  t.SetLocalRotation(orgLocalRotation);
  joint.connectedBody = connectedBody;
  joint.anchor = anchor;
  joint.axis = axis;
  joint.angularXMotion = angularXMotion;
  joint.angularYMotion = angularYMotion;
  joint.angularZMotion = angularZMotion;
  joint.xMotion = xMotion;
  joint.yMotion = yMotion;
  joint.zMotion = zMotion;
  joint.linearLimit = linearLimit;
  joint.lowAngularXLimit = lowAngularXLimit;
  joint.highAngularXLimit = highAngularXLimit;
  joint.angularYLimit = angularYLimit;
  joint.angularZLimit = angularZLimit;
  // Projection is not part of the snapshot: a restored joint ends up with these three values
  // whatever it had before.
  joint.projectionMode = engine::ConfigurableJoint::ProjectionMode::PositionAndRotation;
  joint.projectionAngle = 0;
  joint.projectionDistance = 0;
}

void VEKO_Joint::LockPart(engine::ConfigurableJoint& joint) {
  joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = Motion::Locked;
  joint.xMotion = joint.yMotion = joint.zMotion = Motion::Locked;
}

void VEKO_Joint::LoosePart(engine::ConfigurableJoint& joint) {
  joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = Motion::Free;
  joint.xMotion = joint.yMotion = joint.zMotion = Motion::Free;
}
