/*
 * Turns the car's steering, speed, gear shifts and impacts into values for the driver's animator,
 * once per frame. OnCollisionEnter only raises the impact value; Update lets it fade and passes it
 * on.
 */
#include "vehicle/Others/VEKO_CharacterController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_CharacterController)

void VEKO_CharacterController::Start() {
  if (!animator) animator.Reset(GetComponentInChildren<engine::Animator>(true));
  carController.Reset(GetComponent<VEKO_CarController>());
}

void VEKO_CharacterController::Update() {
  VEKO_CarController* car = carController.get();
  if (!car) return;
  const float dt = engine::Time::deltaTime();
  steerInput = engine::Mathf::Lerp(steerInput, car->steerInput_V, dt * 5);
  if (engine::RigidBody* body = car->Rigid())
    directionInput = car->transform().InverseTransformDirection(body->velocity()).z;
  // Fades by 5 per second: a hit sets 1, and after 0.1 s the value is down to 0.5, where the
  // danger flag below goes off.
  impactInput = engine::Mathf::Clamp01(impactInput - dt * 5);
  // Between -2 and -1 the last state is kept, so a speed wavering around -1.5 does not flip the
  // animation back and forth.
  if (directionInput <= -2) reversing = true;
  else if (directionInput > -1)
    reversing = false;
  gearInput = car->shiftingNow ? 1 : engine::Mathf::Clamp01(gearInput - dt * 5);

  engine::Animator* a = animator.get();
  if (!a) return;
  // A parameter left without a name is not sent to the animator.
  if (!driverReversingParameter.empty()) a->SetBool(driverReversingParameter, reversing);
  if (!driverDangerParameter.empty()) a->SetBool(driverDangerParameter, impactInput > 0.5f);
  if (!driverShiftingGearParameter.empty()) a->SetBool(driverShiftingGearParameter, gearInput > 0.5f);
  if (!driverSteeringParameter.empty()) a->SetFloat(driverSteeringParameter, steerInput);
}

void VEKO_CharacterController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.relativeVelocity.magnitude() >= 2.5f) impactInput = 1;
}
