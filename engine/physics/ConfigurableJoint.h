#pragma once
// A joint with each of the six axes locked, limited or free, on Bullet's generic 6-DOF spring constraint.
#include "engine/physics/Joint.h"
#include "engine/physics/SoftJointLimit.h"

namespace engine {

class ConfigurableJoint : public Joint {
 public:
  CD_COMPONENT(ConfigurableJoint, Joint)
  ConfigurableJoint() = default;

  enum class Motion { Locked, Limited, Free };
  enum class ProjectionMode { None, PositionAndRotation };

  Vector3 secondaryAxis = Vector3::up();  ///< the joint's y axis, local
  Motion xMotion = Motion::Free;
  Motion yMotion = Motion::Free;
  Motion zMotion = Motion::Free;
  Motion angularXMotion = Motion::Free;
  Motion angularYMotion = Motion::Free;
  Motion angularZMotion = Motion::Free;
  SoftJointLimit linearLimit;        ///< metres from the anchor, per limited axis
  SoftJointLimit lowAngularXLimit;   ///< degrees, usually negative
  SoftJointLimit highAngularXLimit;  ///< degrees
  SoftJointLimit angularYLimit;      ///< ± degrees (up to 89)
  SoftJointLimit angularZLimit;      ///< ± degrees
  ProjectionMode projectionMode = ProjectionMode::None;
  float projectionDistance = 0.1f;      ///< metres of error before the body is snapped back
  float projectionAngle = 180;          ///< degrees of error before the body is snapped back
  bool configuredInWorldSpace = false;  ///< axes given in world space instead of local
  CD_FIELDS(secondaryAxis, xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion, linearLimit,
            lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit, projectionMode, projectionDistance,
            projectionAngle, configuredInWorldSpace)
};

}  // namespace engine

CD_ENUM_NAMES(engine::ConfigurableJoint::Motion, "Locked", "Limited", "Free")
CD_ENUM_NAMES(engine::ConfigurableJoint::ProjectionMode, "None", "PositionAndRotation")
