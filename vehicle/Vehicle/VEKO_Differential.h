#pragma once
// The last drivetrain stage: multiplies the gearbox torque by the final drive and splits it over one axle.
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Output.h"

class VEKO_Differential : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Differential, VEKO_Component)

  enum class DifferentialType { Open = 0, Limited = 1, FullLocked = 2, Direct = 3 };

  bool overrideDifferential = false;  ///< outputs come only from OverrideDifferential
  DifferentialType differentialType = DifferentialType::Limited;
  float limitedSlipRatio = 80;  ///< percent by which Limited reduces Open's torque shift
  float finalDriveRatio = 3.73f;
  float receivedTorqueAsNM = 0;  ///< N·m
  float producedTorqueAsNM = 0;  ///< N·m
  float leftWheelRPM = 0;
  float rightWheelRPM = 0;
  float wheelSlipRatio = 0;  ///< 0..1
  float leftWheelSlipRatio = 0;
  float rightWheelSlipRatio = 0;
  float outputLeft = 0;   ///< N·m
  float outputRight = 0;  ///< N·m
  engine::Ref<VEKO_Axle> connectedAxle;

  CD_FIELDS(overrideDifferential, differentialType, limitedSlipRatio, finalDriveRatio, connectedAxle)

  void ReceiveOutput(VEKO_Output output);
  void OverrideDifferential(float targetOutputLeft, float targetOutputRight);
  void Reload();

  CD_METHODS(ReceiveOutput)

  void FixedUpdate() override;

 private:
  void Gears();
  void Output();
};

CD_ENUM_NAMES(VEKO_Differential::DifferentialType, "Open", "Limited", "FullLocked", "Direct")
