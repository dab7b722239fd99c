#pragma once
// The player car's game state: damage and wreck, felony, the busting meter and arrest, score, keyboard reset.
#include <string>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"

class VEKO_CarController;

class NAVO_Player : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Player, ANAVO_Component)

  static constexpr float kMinimumImpactSpeed = 5;    ///< m/s of relative speed below which a contact is harmless
  static constexpr float kImpulsePerDamage = 3000;   ///< N·s of impulse per point of damage
  static constexpr float kChasedFelony = 25;         ///< felony at which the police chase
  static constexpr float kPoliceNearDistance = 100;  ///< m
  static constexpr float kEscapeSpeed = 40;          ///< km/h above which a near police car loses ground
  static constexpr float kFinePerFelony = 50;        ///< money per point of felony
  static constexpr float kSpeedingSpeed = 200;       ///< km/h
  static constexpr float kStuntSpeed = 80;           ///< km/h
  static constexpr float kDriftSlip = 0.25f;
  static constexpr float kFallingSpeed = 15;  ///< m/s downwards past which an airborne car is falling, not jumping
  static constexpr float kHardResetHold = 3;  ///< s of holding the reset key
  static constexpr float kResetCooldown = 2;  ///< s between soft resets

  std::string vehicleSaveName;
  float damage = 0;    ///< 0..100; 100 = wrecked
  float damageMP = 1;  ///< multiplier of collision damage
  float score_Speed = 0;
  float score_Drift = 0;
  float score_Stunt = 0;
  float scoreMultiplier = 1;
  float felony = 0;  ///< 0..100
  float felonyMultiplier = 0.02f;
  float speedingTime = 0;  ///< s
  float stuntingTime = 0;  ///< s
  float driftingTime = 0;  ///< s
  float busting = 0;       ///< 0..100; 100 = busted
  float bustingMP = 20;    ///< busting meter change per second
  bool policeNearby = false;
  bool inPursue = false;
  bool busted = false;
  float policeFineMoney = 0;  ///< the fine on the busted label: what paying takes
  float timeForGarage = 0;    ///< s
  bool garaging = false;
  float resetCooldown = 0;  ///< s
  float resetHoldTime = 0;  ///< s

  CD_FIELDS(vehicleSaveName, damageMP, scoreMultiplier, felonyMultiplier, bustingMP, garaging)

  VEKO_CarController* CarController();
  bool Alive() const { return damage < 100; }
  bool CanControl();
  bool OnMission();
  float Score() const { return (score_Speed + score_Drift + score_Stunt) * scoreMultiplier; }
  // The fine for the current felony, truncated toward zero.
  int Fine() const { return static_cast<int>(felony * kFinePerFelony); }

  void Busting();
  void Busted();
  void ReleaseFromBusted();
  void ReleaseFelony();
  void Wrecked();
  void ResetVehicle();
  void HardResetVehicle();
  bool PoliceNearby();
  bool PoliceInPursue();
  void Scores();
  void CheckBusted();
  void CheckReset();

  CD_METHODS(ReleaseFromBusted, ReleaseFelony, ResetVehicle, HardResetVehicle)

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Reset() override;

 private:
  engine::Routine RestoreResetVehicle();
  void Release();
  void ToastInPursuit();

  engine::Ref<VEKO_CarController> carControllerCache;
};
