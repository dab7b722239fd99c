#pragma once
// The drivetrain stage after the clutch: gear ratios, the gear state and the automatic shift rules.
#include <cstdint>
#include <vector>

#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Event_Output.h"

class VEKO_Gearbox : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Gearbox, VEKO_Component)

  enum class TransmissionType { Manual = 0, Automatic = 1, Automatic_DNRP = 2 };
  enum class SemiAutomaticDNRPGear { D = 0, N = 1, R = 2, P = 3 };
  struct CurrentGearState {
    enum class GearState { Park = 0, InReverseGear = 1, Neutral = 2, InForwardGear = 3 };
    GearState gearState = GearState::InForwardGear;
    CD_PLAIN_FIELDS(gearState)
  };
  using GearState = CurrentGearState::GearState;

  bool overrideGear = false;  ///< gear driven from outside through OverrideGear
  std::vector<float> gearRatios = {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};  ///< first gear first
  std::vector<float> gearRPMs;
  int currentGear = 0;  ///< index into gearRatios
  float gearInput = 0;  ///< 1 with a gear engaged
  bool forceToNGear = false;
  bool forceToRGear = false;
  CurrentGearState currentGearState;
  GearState defaultGearState = GearState::InForwardGear;
  std::vector<float> targetSpeeds;  ///< km/h per gear
  float shiftingTime = 0.2f;        ///< seconds
  bool shiftingNow = false;
  bool dontShiftTimer = true;
  float lastTimeShifted = 0;  ///< seconds of shift block left, 0..10
  TransmissionType transmissionType = TransmissionType::Automatic;
  SemiAutomaticDNRPGear automaticGearSelector = SemiAutomaticDNRPGear::D;
  float shiftThreshold = 0.8f;
  float shiftUpRPM = 5500;
  float shiftDownRPM = 2750;
  float receivedTorqueAsNM = 0;  ///< N·m
  float producedTorqueAsNM = 0;  ///< N·m
  VEKO_Event_Output outputEvent;

  CD_FIELDS(overrideGear, gearRatios, forceToNGear, forceToRGear, defaultGearState, shiftingTime, dontShiftTimer,
            transmissionType, automaticGearSelector, shiftThreshold, shiftUpRPM, shiftDownRPM, outputEvent)

  void ReceiveOutput(VEKO_Output output);
  void ShiftUp();
  void ShiftDown();
  void ShiftReverse();
  void ShiftToGear(int gear);
  void ShiftToN();
  void OverrideGear(int targetGear, GearState state);
  const std::vector<float>& FindTargetSpeed();
  int FindEligibleGear();
  const std::vector<float>& GearRPMs();
  void InitGears(int totalGears);
  void Reload();

  CD_METHODS(ReceiveOutput, ShiftUp, ShiftDown, ShiftReverse, ShiftToGear, ShiftToN, InitGears)

  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Routine ShiftTo(int gear);
  void AutomaticTransmission();
  void AutomaticTransmissionDNRP();
  void Output();
  bool SelectorBlocks(SemiAutomaticDNRPGear required) const;

  VEKO_Output outputRecord;
  // What targetSpeeds was last filled from (the top speed and the threshold, bit for bit).
  bool targetsFilled_ = false;
  uint32_t targetsTopSpeed_ = 0, targetsThreshold_ = 0;
};

CD_ENUM_NAMES(VEKO_Gearbox::TransmissionType, "Manual", "Automatic", "Automatic_DNRP")
CD_ENUM_NAMES(VEKO_Gearbox::SemiAutomaticDNRPGear, "D", "N", "R", "P")
CD_ENUM_NAMES(VEKO_Gearbox::GearState, "Park", "InReverseGear", "Neutral", "InForwardGear")
