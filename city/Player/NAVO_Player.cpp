/*
 * Updates the player's car once a frame: police flags first, then score, arrest, reset and wreck,
 * since later steps read what earlier ones set. Collisions add damage and felony outside that
 * sequence. Calls to Busting fill the meter, and CheckBusted drains it or turns it into an arrest.
 * Wrecked and Busted both take control away, and without control Update only clamps, clears its
 * timers and the meter, and returns.
 */
#include "city/Player/NAVO_Player.h"

#include <algorithm>
#include <cmath>

#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/NAVO_Events.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(NAVO_Player)

VEKO_CarController* NAVO_Player::CarController() {
  if (!carControllerCache) carControllerCache.Reset(GetComponent<VEKO_CarController>());
  return carControllerCache.get();
}

bool NAVO_Player::CanControl() {
  VEKO_CarController* car = CarController();
  return car && car->canControl;
}

bool NAVO_Player::OnMission() {
  NAVO_SceneManager* sm = SceneManager();
  NAVO_GameplayManager* gm = sm ? sm->GameplayManager() : nullptr;
  return gm && gm->OnMission();
}

void NAVO_Player::Update() {
  // Both fields are public and can be pushed out of range elsewhere, so each frame starts by
  // restoring 0..100.
  damage = std::clamp(damage, 0.0f, 100.0f);
  felony = std::clamp(felony, 0.0f, 100.0f);
  // Losing control drops any half-finished timer, so a hold of the reset key or a drift does not
  // carry on when control comes back.
  if (!CanControl()) {
    resetCooldown = resetHoldTime = timeForGarage = 0;
    speedingTime = stuntingTime = driftingTime = 0;
    busting = 0;
    return;
  }
  // CheckBusted reads these two flags, so they must be refreshed before it runs.
  policeNearby = PoliceNearby();
  inPursue = PoliceInPursue();
  timeForGarage = garaging ? timeForGarage + engine::Time::deltaTime() : 0;
  Scores();
  CheckBusted();
  CheckReset();
  // Catches damage that reached 100 by a way other than a collision. Once control is off, the
  // early return above keeps this from repeating.
  if (damage >= 100) {
    damage = 100;
    Wrecked();
  }
}

void NAVO_Player::OnCollisionEnter(const engine::Collision& collision) {
  if (damage >= 100) return;
  if (collision.relativeVelocity.magnitude() < kMinimumImpactSpeed) return;
  // With a damageMP of 1, an impulse of 30000 N·s costs 10 points, and ten such hits wreck the
  // car.
  damage += collision.impulse.magnitude() / kImpulsePerDamage * damageMP;
  if (damage >= 100) {
    damage = 100;
    Wrecked();
    return;
  }
  if (!CanControl() || busted) return;
  engine::SceneObject* other = collision.sceneObject.get();
  // Ramming a police car lifts felony to the chase level once: 10 becomes 35, while 25 or more
  // stays unchanged.
  if (other && other->GetComponentInParent<NAVO_AI_Cop>(true) && felony < kChasedFelony) felony += kChasedFelony;
}

void NAVO_Player::Wrecked() {
  VEKO_CarController* car = CarController();
  VEKO::SetControl(car, false);
  VEKO::DeRegisterPlayerVehicle();
  NAVO_Events::Event_OnLocalPlayerWrecked(this);
}

// Counts a police car within 100 m in a straight line, whether or not it is chasing.
bool NAVO_Player::PoliceNearby() {
  NAVO_SceneManager* sm = SceneManager();
  NAVO_CopsManager* cops = sm ? sm->CopsManager() : nullptr;
  if (!cops) return false;
  engine::Vector3 here = transform().position();
  for (const auto& c : cops->allCops)
    if (NAVO_AI_Cop* cop = c.get())
      if (engine::Vector3::Distance(cop->transform().position(), here) < kPoliceNearDistance) return true;
  return false;
}

bool NAVO_Player::PoliceInPursue() {
  NAVO_SceneManager* sm = SceneManager();
  NAVO_CopsManager* cops = sm ? sm->CopsManager() : nullptr;
  if (!cops) return false;
  for (const auto& c : cops->allCops)
    if (NAVO_AI_Cop* cop = c.get())
      if (cop->InPursue() && cop->targetChase.get() == this) return true;
  return false;
}

// Adds one frame's worth of busting, so it has to be called on each frame of an arrest. At 20 per
// second an empty meter takes 5 s of undrained filling to reach 100.
void NAVO_Player::Busting() {
  if (!CanControl() || !Alive() || busted) return;
  busting = std::clamp(busting + engine::Time::deltaTime() * bustingMP, 0.0f, 100.0f);
}

void NAVO_Player::CheckBusted() {
  // Tested before the drain below, or a meter that has just reached 100 could slip under it and
  // miss the arrest.
  if (!busted && busting >= 100) Busted();
  VEKO_CarController* car = CarController();
  float speed = car ? car->absoluteSpeed() : 0;
  // Draining runs at the same rate as filling, so a Busting call in the same frame is cancelled
  // out. It happens when no one pursues, or when the car does 40 km/h or more with police near.
  if (!inPursue || (policeNearby && speed >= kEscapeSpeed)) busting -= engine::Time::deltaTime() * bustingMP;
  busting = std::clamp(busting, 0.0f, 100.0f);
}

void NAVO_Player::Busted() {
  if (!CanControl() || !Alive() || busted) return;
  busted = true;
  // The label shows exactly what paying will take.
  policeFineMoney = static_cast<float>(Fine());
  VEKO::SetControl(CarController(), false);
  NAVO_Events::Event_OnLocalPlayerBusted(this);
}

// Ends both an arrest and a plain felony. Damage is left alone, which is why both callers first
// refuse a wrecked car.
void NAVO_Player::Release() {
  felony = 0;
  busting = 0;
  busted = false;
  policeFineMoney = 0;
  VEKO::SetControl(CarController(), true);
  NAVO_Events::Event_OnLocalPlayerReleased(this);
}

void NAVO_Player::ReleaseFromBusted() {
  if (!Alive() || !busted) return;
  Release();
}

void NAVO_Player::ReleaseFelony() {
  if (!Alive()) return;
  Release();
}

void NAVO_Player::ToastInPursuit() { NAVO_UI_Informer::Show("You can't reset the vehicle in pursue!"); }

// A press gives a soft reset at once, and holding the key on for 3 s adds a hard one. Any busting
// above zero blocks both.
void NAVO_Player::CheckReset() {
  float dt = engine::Time::deltaTime();
  if (resetCooldown > 0) resetCooldown -= dt;
  if (resetCooldown < 0) resetCooldown = 0;
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
    if (busting > 0) {
      ToastInPursuit();
      return;
    }
    // The exact comparison works because the cooldown was raised to 0 above if it had dropped
    // below.
    if (resetCooldown != 0) return;
    ResetVehicle();
  }
  if (engine::Input::GetKey(engine::KeyCode::R)) {
    if (busting > 0) {
      ToastInPursuit();
      return;
    }
    resetHoldTime += dt;
    if (resetHoldTime >= kHardResetHold) HardResetVehicle();
  } else {
    // Separate short presses never add up to a hard reset.
    resetHoldTime = 0;
  }
}

namespace {

// Makes the body kinematic without interpolation, so that physics does not move it during the
// teleport; RestoreResetVehicle undoes both.
void HoldBody(VEKO_CarController* car) {
  if (engine::RigidBody* body = car ? car->Rigid() : nullptr) {
    body->interpolation = engine::RigidBody::Interpolation::None;
    body->SetKinematic(true);
  }
}

}  // namespace

void NAVO_Player::ResetVehicle() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  resetCooldown = kResetCooldown;
  HoldBody(car);
  engine::Vector3 position = car->transform().position() + engine::Vector3::up() * 2;
  // Only the heading is kept. Dropping pitch and roll puts an overturned car back on its wheels,
  // and the 2 m lift lets it settle from above.
  float yaw = car->transform().eulerAngles().y;
  VEKO::Transport(car, position, engine::Quaternion::Euler({0, yaw, 0}));
  StartRoutine(RestoreResetVehicle());
}

void NAVO_Player::HardResetVehicle() {
  // Cleared before the checks, so a key held without a spawn point warns every 3 s rather than
  // every frame.
  resetHoldTime = 0;
  VEKO_CarController* car = CarController();
  if (!car) return;
  NAVO_SceneManager* sm = SceneManager();
  NAVO_GameplayManager* gm = sm ? sm->GameplayManager() : nullptr;
  NAVO_SpawnPoint* spawn = gm ? gm->spawnPoint.get() : nullptr;
  if (!spawn) {
    engine::Log::Warning("NAVO_Player: no spawn point to reset {} to.", name());
    return;
  }
  HoldBody(car);
  VEKO::Transport(car, spawn->transform().position(), spawn->transform().rotation());
  StartRoutine(RestoreResetVehicle());
}

engine::Routine NAVO_Player::RestoreResetVehicle() {
  // Waiting for a physics step lets the new pose take effect while the body is still kinematic.
  co_await engine::WaitForFixedUpdate();
  if (VEKO_CarController* car = CarController())
    if (engine::RigidBody* body = car->Rigid()) {
      body->interpolation = engine::RigidBody::Interpolation::Interpolate;
      body->SetKinematic(false);
      // The teleport of the kinematic body must not come back as speed once it is dynamic again.
      body->SetVelocity(engine::Vector3::zero());
      body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void NAVO_Player::Scores() {
  // Clearing the timers makes the player earn each warm-up period again after an arrest.
  if (busted) {
    speedingTime = stuntingTime = driftingTime = 0;
    return;
  }
  VEKO_CarController* car = CarController();
  if (!car) return;
  float dt = engine::Time::deltaTime();
  float speed = car->speed;
  float absSpeed = std::fabs(speed);
  // Speed and drift are earned on the wheels, stunts in a jump; a car dropping out of the city earns nothing,
  // however fast its nose-down body moves along its own forward axis.
  const bool grounded = car->IsGrounded();
  const engine::RigidBody* body = car->Rigid();
  const bool falling = !grounded && body && body->velocity().y < -kFallingSpeed;

  if (grounded && absSpeed >= kSpeedingSpeed) {
    speedingTime += dt;
    // Points start after 2 s of unbroken speeding: at 250 km/h and a multiplier of 1 that is 250 a
    // second.
    if (speedingTime >= 2) score_Speed += absSpeed * scoreMultiplier * dt;
  } else {
    speedingTime = 0;
  }

  // Speed is signed here, so a jump made in reverse earns nothing.
  if (!grounded && !falling && speed > kStuntSpeed) {
    stuntingTime += dt;
    // The factors make 5 in all: 100 km/h in the air at a multiplier of 1 earns 500 points a
    // second.
    if (stuntingTime >= 0.5f) score_Stunt += dt * absSpeed * scoreMultiplier * 2 * 2.5f;
  } else {
    stuntingTime = 0;
  }

  float slip = 0;
  // The left rear wheel alone stands for the whole car; without it the slip stays 0 and no drift
  // is scored.
  if (VEKO_Axle* rear = car->RearAxle())
    if (VEKO_WheelCollider* w = rear->leftWheelCollider.get()) slip = w->wheelSlipAmountSideways;
  if (grounded && std::fabs(slip) > kDriftSlip) {
    driftingTime += dt;
    // At 60 km/h with a slip of 0.5 and a multiplier of 1, this earns 300 points a second.
    if (driftingTime >= 0.5f) score_Drift += dt * scoreMultiplier * std::fabs(speed * slip * 10);
  } else {
    driftingTime = 0;
  }
}

void NAVO_Player::Reset() {
  if (vehicleSaveName.empty()) vehicleSaveName = "Player_" + sceneObject().name();
}
