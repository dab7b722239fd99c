/*
 * Compares the speeds of one axle's two wheels in each physics step and splits the final-drive
 * torque between them. Gears must run before Output, which uses its slip ratios.
 */
#include "vehicle/Vehicle/VEKO_Differential.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Differential)

void VEKO_Differential::ReceiveOutput(VEKO_Output received) {
  if (!overrideDifferential) receivedTorqueAsNM = received.NM;
}

void VEKO_Differential::OverrideDifferential(float targetOutputLeft, float targetOutputRight) {
  outputLeft = targetOutputLeft;
  outputRight = targetOutputRight;
  producedTorqueAsNM = outputLeft + outputRight;
  if (VEKO_Axle* axle = connectedAxle.get()) {
    axle->isPower = true;
    axle->ReceiveOutput(outputLeft, outputRight);
  }
}

void VEKO_Differential::Reload() {
  receivedTorqueAsNM = producedTorqueAsNM = 0;
  leftWheelRPM = rightWheelRPM = 0;
  wheelSlipRatio = leftWheelSlipRatio = rightWheelSlipRatio = 0;
  outputLeft = outputRight = 0;
}

void VEKO_Differential::FixedUpdate() {
  // Gears and Output use the axle without testing it, so this check has to precede them.
  if (overrideDifferential || !connectedAxle) return;
  Gears();
  Output();
}

namespace {

float WheelRPM(VEKO_WheelCollider* w) {
  if (!w || !w->isActiveAndEnabled()) return 0;
  engine::WheelCollider* platform = w->WheelCollider();
  return platform ? std::fabs(platform->rpm()) : 0;
}

}  // namespace

void VEKO_Differential::Gears() {
  VEKO_Axle* axle = connectedAxle.get();
  leftWheelRPM = WheelRPM(axle->leftWheelCollider.get());
  rightWheelRPM = WheelRPM(axle->rightWheelCollider.get());
  float L = leftWheelRPM, R = rightWheelRPM;
  // The speed difference as a share of the sum: 300 and 100 rpm give 0.5. Two standing wheels
  // would divide by zero and read 0.
  wheelSlipRatio = (L + R) != 0 ? engine::Mathf::Clamp01(std::fabs(L - R) / (L + R)) : 0;
  float s = wheelSlipRatio;
  switch (differentialType) {
    case DifferentialType::Open:
      leftWheelSlipRatio = L >= R ? s : -s;
      rightWheelSlipRatio = L >= R ? -s : s;
      break;
    case DifferentialType::Limited:
      // At 80 percent only a fifth of the shift remains, so 0.5 becomes 0.1.
      s *= 1 - engine::Mathf::Clamp01(limitedSlipRatio / 100);
      wheelSlipRatio = s;
      leftWheelSlipRatio = L >= R ? s : -s;
      rightWheelSlipRatio = L >= R ? -s : s;
      break;
    case DifferentialType::FullLocked:
      leftWheelSlipRatio = L >= R ? 0.5f : -0.5f;
      rightWheelSlipRatio = L >= R ? -0.5f : 0.5f;
      break;
    case DifferentialType::Direct: leftWheelSlipRatio = rightWheelSlipRatio = 0; break;
  }
}

void VEKO_Differential::Output() {
  producedTorqueAsNM = receivedTorqueAsNM * finalDriveRatio;
  float T = producedTorqueAsNM;
  // The faster wheel's ratio is positive and loses torque to the other. A ratio of 0.1 splits 1000
  // N·m into 400 and 600; opposite signs keep the sum at T.
  outputLeft = T * 0.5f - leftWheelSlipRatio * T;
  outputRight = T * 0.5f - rightWheelSlipRatio * T;
  VEKO_Axle* axle = connectedAxle.get();
  // Marks the axle as driven, which the car's walk over its axles relies on.
  axle->isPower = true;
  axle->ReceiveOutput(outputLeft, outputRight);
}
