#pragma once
// The hub on every car's root: copies inputs in, averages what the axles apply and gathers drivetrain read-outs.
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "vehicle/Base/VEKO_MainComponent.h"
#include "vehicle/Event/VEKO_EventList.h"

class VEKO_CarController : public VEKO_MainComponent {
 public:
  CD_COMPONENT(VEKO_CarController, VEKO_MainComponent)

  // What the drivetrain, clutch, gearbox, aero and aids read of the hub in every physics step, on one cache
  // line: the hub's other read-outs are written in the frame but read in it by few.
  alignas(64) float engineRPM = 0;
  float speed = 0;           ///< km/h along the car's forward axis, signed; tripled while NewUseNos
  float wheelRPM2Speed = 0;  ///< km/h implied by the driven wheels
  float maximumSpeed = 0;    ///< km/h at maximum engine speed in the highest gear
  float tractionWheelRPM2EngineRPM = 0;
  int direction = 1;     ///< -1 in reverse
  float steerAngle = 0;  ///< degrees, front axle
  // What the car applies (the rest below).
  float throttleInput_V = 0, handbrakeInput_V = 0, clutchInput_V = 0, gearInput_V = 1;
  // What the player's input asks for, in the order the axles copy it (clutch and nitrous below).
  float throttleInput_P = 0, brakeInput_P = 0, steerInput_P = 0, handbrakeInput_P = 0;
  bool shiftingNow = false;

  bool canControl = true;            ///< takes the player's inputs
  bool externalControl = false;      ///< an AI driver drives the car
  bool ineffectiveBehavior = false;  ///< behaviour presets are never applied to this car
  float minEngineRPM = 800;
  float maxEngineRPM = 8000;
  int currentGear = 0;  ///< 0 = first gear; also 0 in reverse
  float currentGearRatio = 1;
  float lastGearRatio = 1;
  float differentialRatio = 1;
  bool NewUseNos = false;
  bool UseDrift = false;
  float targetWheelSpeedForCurrentGear = 0;  ///< km/h
  float producedEngineTorque = 0;            ///< N·m
  float producedGearboxTorque = 0;           ///< N·m
  float producedDifferentialTorque = 0;      ///< N·m
  bool engineStarting = false;
  bool engineRunning = false;
  bool NGearNow = false;
  bool reversingNow = false;
  float fuelInput_V = 0, brakeInput_V = 0, steerInput_V = 0, nosInput_V = 0;
  float clutchInput_P = 0, nosInput_P = 0;
  bool lowBeamLights = false, highBeamLights = false, indicatorsLeftLights = false, indicatorsRightLights = false,
       indicatorsAllLights = false;

  CD_FIELDS(canControl, externalControl, ineffectiveBehavior, NewUseNos, UseDrift)

  float physicalSpeed() const { return speed; }
  float absoluteSpeed() const { return speed < 0 ? -speed : speed; }
  bool IsGrounded();

  void StartEngine();
  void KillEngine();
  void SetEngine(bool state);
  void SetCanControl(bool state) { canControl = state; }
  bool IsControllableByPlayer() const { return canControl && !externalControl; }
  void SetDrift(bool IsDrift);
  std::string GetCurrentGearDisplay() const;
  void CheckBehavior();
  // The input part's steering factor by speed from a preset's steering angles by speed: the angles divided
  // by the angle at rest.
  static engine::AnimationCurve SteeringFactorCurve(const engine::AnimationCurve& angles);
  void OnWheelDeflated();
  void OnWheelInflated();

  CD_METHODS(StartEngine, KillEngine, SetEngine, SetCanControl, SetDrift, CheckBehavior)

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

 private:
  struct AxleWalk;
  void WalkAxles(AxleWalk& walk);
  void PlayerInputs();
  void VehicleInputs(VEKO_Engine* e, VEKO_Gearbox* g, const AxleWalk& walk);
  void Drivetrain(VEKO_Engine* e, VEKO_Gearbox* g, const AxleWalk& walk);
  engine::Routine CheckBehaviorDelayed();
  bool HasAIDriver();

  VEKO_EventList<>::Id behaviorSubscription_ = 0;
};
