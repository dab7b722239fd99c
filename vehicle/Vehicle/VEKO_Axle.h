#pragma once
// One axle: a left and a right wheel that it drives, brakes and steers from the inputs and the differential.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

class VEKO_Axle : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Axle, VEKO_Component)

  engine::Ref<VEKO_WheelCollider> leftWheelCollider;
  engine::Ref<VEKO_WheelCollider> rightWheelCollider;
  float antirollForce = 500;  ///< N per unit of travel difference
  bool isPower = false;
  bool isSteer = false;
  bool isBrake = false;
  bool isHandbrake = false;
  float powerMultiplier = 1;
  float steerMultiplier = 1;
  float brakeMultiplier = 1;
  float handbrakeMultiplier = 1;
  float throttleInput = 0;   ///< 0..1
  float brakeInput = 0;      ///< 0..1
  float steerInput = 0;      ///< -1..1
  float handbrakeInput = 0;  ///< 0..1
  float steerAngle = 0;      ///< degrees
  float steerSpeed = 1;
  bool isGrounded = false;
  float maxBrakeTorque = 5000;  ///< N·m at full brake
  float maxSteerAngle = 40;     ///< degrees at full steering
  float tractionHelpedSidewaysStiffness = 1;
  float producedMotorTorqueNM_Left = 0;   ///< N·m
  float producedMotorTorqueNM_Right = 0;  ///< N·m
  float producedBrakeTorqueNM = 0;        ///< N·m
  float producedHandbrakeTorqueNM = 0;    ///< N·m
  // Read only at setup: kept off the lines the drivetrain reads every step.
  engine::Ref<engine::Transform> leftWheelModel;
  engine::Ref<engine::Transform> rightWheelModel;

  CD_FIELDS(leftWheelModel, rightWheelModel, leftWheelCollider, rightWheelCollider, antirollForce, isPower, isSteer,
            isBrake, isHandbrake, powerMultiplier, steerMultiplier, brakeMultiplier, handbrakeMultiplier, steerSpeed,
            maxBrakeTorque, maxSteerAngle)

  void ReceiveOutput(float left, float right) {
    producedMotorTorqueNM_Left = left;
    producedMotorTorqueNM_Right = right;
  }
  void Reload();
  // Setup: replaces the wheels below the axle with a fresh left and right wheel.
  void Reset() override;

  void Update() override;
  void FixedUpdate() override;

 private:
  void AntiRoll();
  bool InPark();
};
