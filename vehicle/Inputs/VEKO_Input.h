#pragma once
// A car's input part: turns an input record into the six values the car hub copies, and carries out commands.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"

class VEKO_InputManager;

class VEKO_Input : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Input, VEKO_Component)

  bool overridePlayerInputs = false;    ///< the manager's record is not taken; the override record stays
  bool overrideExternalInputs = false;  ///< the driving rules after the speed rules are skipped
  std::shared_ptr<VEKO_Inputs> inputs = std::make_shared<VEKO_Inputs>();  ///< the record being processed
  float throttleInput = 0;                                                ///< 0..1
  float steerInput = 0;                                                   ///< -1..1
  float brakeInput = 0;                                                   ///< 0..1
  float handbrakeInput = 0;                                               ///< 0..1
  float clutchInput = 0;                                                  ///< 0..1
  float nosInput = 0;                                                     ///< 0..1
  engine::AnimationCurve steeringCurve = DefaultSteeringCurve();          ///< steering factor by |speed| (km/h)
  bool steeringLimiter = true;
  bool counterSteering = true;
  float counterSteerFactor = 0.5f;
  float counterSteerAmount = 0;  ///< counter-steer added in the last frame
  bool autoReverse = true;
  bool inverseThrottleBrakeOnReverse = true;
  bool cutThrottleWhenShifting = true;
  bool applyBrakeOnDisable = true;
  bool applyHandBrakeOnDisable = true;
  bool lastCanControl = false;
  bool lastExternalControl = false;

  CD_FIELDS(overridePlayerInputs, overrideExternalInputs, steeringCurve, steeringLimiter, counterSteering,
            counterSteerFactor, autoReverse, inverseThrottleBrakeOnReverse, cutThrottleWhenShifting,
            applyBrakeOnDisable, applyHandBrakeOnDisable)

  // Keys (0, 1), (100, 0.2), (200, 0.15).
  static engine::AnimationCurve DefaultSteeringCurve();

  // Computer drivers and replays hand in their own record; the first form shares it, the second copies it.
  void OverrideInputs(std::shared_ptr<VEKO_Inputs> overridedInputs);
  void OverrideInputs(const VEKO_Inputs& overridedInputs);
  void DisableOverrideInputs() { overridePlayerInputs = false; }
  void ResetInputs();
  bool overrideInternalInputs() const { return overridePlayerInputs; }
  void overrideInternalInputs(bool v) { overridePlayerInputs = v; }
  VEKO_InputManager* VEKOInputManager();

  void PlayerInputs();
  void VehicleControlledInputs();

  void Reset() override;
  void ReloadOnEnable() override;
  void ReloadOnDisable() override;
  void Update() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void Inform(const std::string& message);
  bool Controllable();

  void VEKO_InputManager_OnStartEngine();
  void VEKO_InputManager_OnStopEngine();
  void VEKO_InputManager_OnSteeringHelper();
  void VEKO_InputManager_OnTractionHelper();
  void VEKO_InputManager_OnAngularDragHelper();
  void VEKO_InputManager_OnABS();
  void VEKO_InputManager_OnESP();
  void VEKO_InputManager_OnTCS();
  void VEKO_InputManager_OnGearShiftedUp();
  void VEKO_InputManager_OnGearShiftedDown();
  void VEKO_InputManager_OnGearShiftedTo(int gear);
  void VEKO_InputManager_OnGearShiftedToN();
  void VEKO_InputManager_OnGearToggle(VEKO_Gearbox::TransmissionType type);
  void VEKO_InputManager_OnAutomaticGearChanged(VEKO_Gearbox::SemiAutomaticDNRPGear position);
  void VEKO_InputManager_OnPressedLowBeamLights();
  void VEKO_InputManager_OnPressedHighBeamLights();
  void VEKO_InputManager_OnPressedLeftIndicatorLights();
  void VEKO_InputManager_OnPressedRightIndicatorLights();
  void VEKO_InputManager_OnPressedIndicatorLights();
  void VEKO_InputManager_OnTrailerDetach();
  void VEK_InputManager_OnRecord();
  void VEK_InputManager_OnReplay();

  engine::Ref<VEKO_InputManager> inputManager_;
  std::shared_ptr<VEKO_Inputs> overrideRecord_;  // reused by the copying override
  std::vector<std::function<void()>> unsubscribers_;
};
