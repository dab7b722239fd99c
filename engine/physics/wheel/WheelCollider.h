#pragma once
// A wheel on a rigid body: raycast suspension, slip-curve tyre forces and the wheel's own spin.
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RayCache.h"
#include "engine/physics/wheel/JointSpring.h"
#include "engine/physics/wheel/WheelFrictionCurve.h"
#include "engine/physics/wheel/WheelHit.h"

namespace engine {

class RigidBody;

class WheelCollider : public Collider {
 public:
  CD_COMPONENT(WheelCollider, Collider)
  WheelCollider();

  Vector3 center;       ///< local position of the hub at full compression
  float radius = 0.5f;  ///< metres, above 0
  float mass = 20;      ///< kg, above 0; the wheel's inertia is ½·m·r²
  // On the ground: rolling resistance, as a hundredth of the load per unit (1 = 1 % of the load);
  // in the air: N·m·s/rad resisting spin.
  float wheelDampingRate = 0.25f;
  float suspensionDistance = 0.3f;  ///< travel below `center`, metres
  float forceAppPointDistance = 0;  ///< height of the force point above the contact, metres
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
  CD_FIELDS(center, radius, mass, wheelDampingRate, suspensionDistance, forceAppPointDistance, suspensionSpring,
            forwardFriction, sidewaysFriction)

  // Inputs, applied at each physics step until changed.
  float motorTorque = 0;  ///< N·m, positive drives forward
  float brakeTorque = 0;  ///< N·m, 0 or more
  float steerAngle = 0;   ///< degrees about the wheel's up axis, positive turns right

  // Sub-steps of the wheel's solve per physics step below and above a speed (m/s).
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The body's mass carried by this wheel at rest, from the body's centre of mass; kg.
  float sprungMass() const { return sprungMass_; }
  // The contact of the last step; false (and `hit` unchanged) when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Hub position at the current compression; rotation = the object's rotation × steering × spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // The hub position of `GetWorldPose` alone, for callers that pose the wheel themselves.
  Vector3 hubPosition() const;
  // The same hub in the wheel's own frame, read without its world pose: equal to `hubPosition` brought into
  // that frame while the wheel's frame has no scale.
  Vector3 hubLocalPosition() const;

  Bounds localBounds() const override;
  Vector3 ClosestPoint(Vector3 position) const override;

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world ----
  // One physics step of the wheel on `body`: suspension, tyre forces onto the body, spin.
  void Simulate(RigidBody& body, float dt);
  void SetSprungMass(float kg) { sprungMass_ = kg; }
  float spinVelocity() const { return omega_; }  ///< rad/s
  float spinAngle() const { return spinAngle_; }  ///< degrees about the axle, as GetWorldPose turns the wheel

 private:
  float ValidRadius() const;
  void ReportBadValue(const char* what) const;

  float speedThreshold_ = 5;
  int stepsBelow_ = 5;
  int stepsAbove_ = 3;
  float rpm_ = 0;
  float omega_ = 0;      // rad/s
  float spinAngle_ = 0;  // degrees, for the pose
  bool grounded_ = false;
  float sprungMass_ = 0;
  float compression_ = 0;  // metres of travel used, 0 = fully extended
  bool holding_ = false;   // the contact patch sticks to the ground
  Vector3 anchor_;         // where the sticking patch came to rest
  WheelHit hit_;
  RayCache groundRays_;  // the still colliders around the suspension ray, kept from step to step
  mutable bool reported_ = false;
  int wheelSlot_ = -1;
  friend class PhysicsWorld;
};

}  // namespace engine
