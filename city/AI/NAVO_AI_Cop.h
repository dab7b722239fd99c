#pragma once
// A police car of the traffic: patrols as traffic, chases and busts a wanted player near it, drives the
// traffic car itself while chasing and stands wrecked until the police manager restores it.
#include <vector>

#include <span>

#include "city/Base/ANAVO_Vehicle.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/nav/NavMeshAgent.h"
#include "vehicle/Others/VEKO_PoliceLights.h"

class NAVO_Player;
class ZELM_CarController;

class NAVO_AI_Cop : public ANAVO_Vehicle {
 public:
  CD_COMPONENT(NAVO_AI_Cop, ANAVO_Vehicle)

  static constexpr float kWantedFelony = 25;         ///< felony from which a player is chased
  static constexpr float kBustDistance = 15;         ///< m, below which a slow player is busted
  static constexpr float kBustSpeed = 20;            ///< km/h, at or below which a near player is busted
  static constexpr float kNavSteerGain = 3.5f;       ///< steering per unit of sideways desired velocity
  static constexpr float kAimPerKmh = 0.1f;          ///< m ahead of the player per km/h of its speed
  static constexpr float kSteerBrakeSpeed = 30;      ///< km/h above which steering brakes
  static constexpr float kSteerBrakeCut = 0.25f;     ///< brake from steering above which throttle is cut
  static constexpr float kStuckSpeed = 5;            ///< km/h at or below which the stuck timer runs
  static constexpr float kStuckForward = 1;          ///< m/s of forward motion at or below which it runs
  static constexpr float kReverseAfter = 2;          ///< s
  static constexpr float kReverseUntil = 4;          ///< s
  static constexpr float kReverseEndSpeed = 25;      ///< km/h
  static constexpr float kImpactSpeed = 5;           ///< m/s of relative velocity below which a hit is harmless
  static constexpr float kImpulsePerDamage = 1200;   ///< N·s per point of damage
  static constexpr float kSirenLightsHeight = 1.5f;  ///< m above the car's origin

  std::vector<engine::Ref<NAVO_Player>> targetsInZone;
  float detectorRadius = 100;  ///< m
  engine::Ref<NAVO_Player> targetChase;
  float steerInput = 0;      ///< -1..1
  float throttleInput = 0;   ///< may fall below 0, which the traffic car treats as 0
  float brakeInput = 0;      ///< 0..1
  float handbrakeInput = 0;  ///< 0..1; computed, not passed on
  bool useWaypointNavigation = true;
  engine::Ref<VEKO_PoliceLights> policeSiren;
  engine::Ref<engine::AudioSource> sirenAudio;

  CD_FIELDS(detectorRadius, policeSiren, sirenAudio)

  bool InPursue() const { return static_cast<bool>(targetChase); }
  void Stop();
  void FeedVEK();
  void CheckTargets();
  NAVO_Player* GetClosestEnemy(std::span<const engine::Ref<NAVO_Player>> players) const;
  void CheckReset();
  void Navigation();

  ZELM_CarController* trafficCar() const { return trafficCar_.get(); }
  engine::NavMeshAgent* navigatorAgent() const { return navigatorAgent_.get(); }
  bool reversingNow() const { return reversingNow_; }
  // The police car's body: the traffic car's, else a vehicle-package car's; nullptr when it has none.
  engine::RigidBody* Body();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  // Editor set-up: the siren sound and, when the car has none, the settings' siren lights.
  void Reset() override;

 private:
  void SetBarAndSmoke(bool on);
  void SetSiren(bool on);
  // Hands the traffic car back its own inputs and lanes, from the lane waypoint nearest to it.
  void ReleaseTrafficCar();
  void HoldWrecked();

  engine::Ref<engine::SceneObject> navigator_;
  engine::Ref<engine::NavMeshAgent> navigatorAgent_;
  engine::Ref<ZELM_CarController> trafficCar_;
  float stuckTimer_ = 0;
  bool reversingNow_ = false;
  bool drivingTrafficCar_ = false;  ///< the chase or the wreck writes the traffic car's inputs
};
