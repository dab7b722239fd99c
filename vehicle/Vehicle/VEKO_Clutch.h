#pragma once
// The drivetrain stage between engine and gearbox: an automatic or player-worked clutch.
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Event_Output.h"

class VEKO_Clutch : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Clutch, VEKO_Component)

  bool overrideClutch = false;   ///< the input is left to OverrideInput
  float clutchInput = 1;         ///< 0..1, 1 = fully pressed (no torque passes)
  float clutchInputRaw = 1;      ///< 0..1, target before smoothing
  float clutchInertia = 0.125f;  ///< half the smoothing time, seconds
  bool automaticClutch = true;
  bool forceToPressClutch = false;
  bool pressClutchWhileShiftingGears = true;
  bool pressClutchWhileHandbraking = true;
  float engageRPM = 1000;        ///< engine rpm above which the clutch may engage
  float receivedTorqueAsNM = 0;  ///< N·m
  float producedTorqueAsNM = 0;  ///< N·m
  VEKO_Event_Output outputEvent;
  VEKO_Output output;

  CD_FIELDS(overrideClutch, clutchInertia, automaticClutch, forceToPressClutch, pressClutchWhileShiftingGears,
            pressClutchWhileHandbraking, engageRPM, outputEvent)

  void ReceiveOutput(VEKO_Output output);
  void OverrideInput(float targetInput);
  void Reload();

  CD_METHODS(ReceiveOutput, OverrideInput)

  void FixedUpdate() override;

 private:
  void Input(float dt);
  void Output();

  float clutchVelocity = 0;
};
