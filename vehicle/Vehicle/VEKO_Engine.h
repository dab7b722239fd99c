#pragma once
// The first drivetrain stage: turns fuel into engine speed and torque and hands the torque on.
#include "engine/math/AnimationCurve.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Event_Output.h"

class VEKO_Engine : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Engine, VEKO_Component)

  bool overrideEngineRPM = false;  ///< engine speed is left to OverrideRPM
  bool engineRunning = true;
  bool engineStarting = false;
  float engineRPM = 0;                              ///< smoothed, rpm
  float minEngineRPM = 750;                         ///< idle, rpm
  float maxEngineRPM = 7000;                        ///< rpm
  engine::AnimationCurve NMCurve = DefaultCurve();  ///< torque factor by rpm
  bool engineRevLimiter = true;
  bool cutFuel = false;
  bool turboCharged = false;
  float turboChargePsi = 0;               ///< psi
  float maxTurboChargePsi = 12;           ///< psi at full demand
  float turboChargerCoEfficient = 1.75f;  ///< torque factor at full boost
  bool turboBlowOut = false;
  float engineFriction = 0.2f;    ///< share of maxEngineRPM lost per second
  float engineInertia = 0.15f;    ///< smoothing time, seconds
  float fuelInput = 0;            ///< 0..1
  float idleInput = 0;            ///< 0..1
  float maximumTorqueAsNM = 300;  ///< N·m at curve factor 1
  float producedTorqueAsNM = 0;   ///< N·m
  VEKO_Event_Output outputEvent;
  VEKO_Output output;

  CD_FIELDS(overrideEngineRPM, engineRunning, minEngineRPM, maxEngineRPM, NMCurve, engineRevLimiter, turboCharged,
            maxTurboChargePsi, turboChargerCoEfficient, engineFriction, engineInertia, maximumTorqueAsNM, outputEvent)

  void StartEngine();
  void StopEngine();
  void OverrideRPM(float targetRPM);
  void Multiply(float multiplier);
  void Reload();

  CD_METHODS(StartEngine, StopEngine, OverrideRPM, Multiply)

  void Update() override;
  void FixedUpdate() override;

  static engine::AnimationCurve DefaultCurve();

 private:
  engine::Routine StartEngineDelayed();
  void Inputs();
  void RPM(float dt);
  void TurboCharger();
  void GenerateKW();
  void FeedbackKW();
  void Output();

  float rawEngineRPM = 0;
  float engineRPMVelocity = 0;
  float lastTurboChargePsi = 0;
  float torqueMultiplier = 1;
  // Bumped by StopEngine so a start routine already waiting does not undo the stop.
  int startGeneration_ = 0;
};
