/*
 * Turns the driver's inputs into steering, motor and brake commands for a left and a right wheel.
 * Update copies the car's processed inputs; FixedUpdate converts them to an angle and torques, and
 * passes these on according to the axle's power, steer, brake and handbrake flags. Motor torque is
 * not worked out here but read from the two produced fields. AntiRoll acts on the car's body
 * directly, whatever the flags say.
 */
#include "vehicle/Vehicle/VEKO_Axle.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Axle)

void VEKO_Axle::Reload() {
  throttleInput = brakeInput = steerInput = handbrakeInput = 0;
  steerAngle = 0;
  producedMotorTorqueNM_Left = producedMotorTorqueNM_Right = 0;
  producedBrakeTorqueNM = producedHandbrakeTorqueNM = 0;
  tractionHelpedSidewaysStiffness = 1;
}

void VEKO_Axle::Reset() {
  // Old wheel objects go first, so the axle ends with one pair. A collider on the axle's own
  // object is spared, because destroying that object would take this axle with it.
  for (VEKO_WheelCollider* w : GetComponentsInChildren<VEKO_WheelCollider>(true))
    if (&w->sceneObject() != &sceneObject()) world().DestroyImmediate(&w->sceneObject());
  auto make = [&](const char* name) {
    engine::SceneObject& obj = sceneObject().CreateChild(name);
    obj.transform().SetLocalPosition(engine::Vector3::zero());
    auto& wheel = obj.AddComponent<VEKO_WheelCollider>();
    wheel.connectedAxle.Reset(this);
    return &wheel;
  };
  // Both wheels start at the axle's origin and still have to be moved to their sides.
  leftWheelCollider.Reset(make("WheelCollider_L"));
  rightWheelCollider.Reset(make("WheelCollider_R"));
}

void VEKO_Axle::Update() {
  if (VEKO_CarController* car = CarController()) {
    throttleInput = car->throttleInput_P;
    steerInput = car->steerInput_P;
    brakeInput = car->brakeInput_P;
    handbrakeInput = car->handbrakeInput_P;
  }
  VEKO_WheelCollider* l = leftWheelCollider.get();
  VEKO_WheelCollider* r = rightWheelCollider.get();
  if (l && r) {
    engine::WheelCollider* lw = l->WheelCollider();
    engine::WheelCollider* rw = r->WheelCollider();
    // One wheel on the ground is enough; with a wheel reference missing, the last value stays.
    isGrounded = (lw && lw->enabled() && lw->isGrounded()) || (rw && rw->enabled() && rw->isGrounded());
  }
}

// The selector counts only with the Automatic_DNRP transmission; other types are never in park.
bool VEKO_Axle::InPark() {
  VEKO_CarController* car = CarController();
  VEKO_Gearbox* g = car ? car->Gearbox() : nullptr;
  return g && g->transmissionType == VEKO_Gearbox::TransmissionType::Automatic_DNRP &&
         g->automaticGearSelector == VEKO_Gearbox::SemiAutomaticDNRPGear::P;
}

void VEKO_Axle::FixedUpdate() {
  VEKO_WheelCollider* l = leftWheelCollider.get();
  VEKO_WheelCollider* r = rightWheelCollider.get();
  // Set again only when it points elsewhere: a reset copies the life record's shared count.
  if (l && l->connectedAxle.get() != this) l->connectedAxle.Reset(this);
  if (r && r->connectedAxle.get() != this) r->connectedAxle.Reset(this);

  float dt = engine::Time::fixedDeltaTime();
  // The angle moves at a limited rate: with a step of 0.02 s and steerSpeed 1 it changes by at
  // most 3 degrees per step.
  steerAngle = engine::Mathf::MoveTowards(steerAngle, steerInput * maxSteerAngle, dt * steerSpeed * 150);
  producedBrakeTorqueNM = brakeInput * maxBrakeTorque;
  producedHandbrakeTorqueNM = handbrakeInput * maxBrakeTorque;
  AntiRoll();

  // Scaled in place, so both motor torques must be written afresh before each step or the
  // multiplier compounds.
  producedMotorTorqueNM_Left *= powerMultiplier;
  producedMotorTorqueNM_Right *= powerMultiplier;
  producedBrakeTorqueNM *= brakeMultiplier;
  producedHandbrakeTorqueNM *= handbrakeMultiplier;
  if (isPower) {
    if (l) l->AddMotorTorque(producedMotorTorqueNM_Left);
    if (r) r->AddMotorTorque(producedMotorTorqueNM_Right);
  }
  if (isSteer) {
    if (l) l->ApplySteering(steerMultiplier * steerAngle);
    if (r) r->ApplySteering(steerMultiplier * steerAngle);
  }
  if (isBrake) {
    // Park overrides pedal and multiplier with the full brake torque, so it has to come after the
    // scaling above. Each wheel takes half: 3000 N·m becomes 1500 per wheel.
    if (InPark()) producedBrakeTorqueNM = maxBrakeTorque;
    if (l) l->AddBrakeTorque(producedBrakeTorqueNM * 0.5f);
    if (r) r->AddBrakeTorque(producedBrakeTorqueNM * 0.5f);
  }
  // Below an input of 0.2 no handbrake torque is passed on, even in park.
  if (isHandbrake && handbrakeInput >= 0.2f) {
    if (InPark()) producedHandbrakeTorqueNM = maxBrakeTorque;
    if (l) l->AddHandbrakeTorque(producedHandbrakeTorqueNM * 0.5f);
    if (r) r->AddHandbrakeTorque(producedHandbrakeTorqueNM * 0.5f);
  }
}

void VEKO_Axle::AntiRoll() {
  VEKO_WheelCollider* l = leftWheelCollider.get();
  VEKO_WheelCollider* r = rightWheelCollider.get();
  if (!l || !r) return;
  engine::WheelCollider* lw = l->WheelCollider();
  engine::WheelCollider* rw = r->WheelCollider();
  if (!lw || !rw || !lw->enabled() || !rw->enabled()) return;
  if (!l->wheelHit.collider || !r->wheelHit.collider) return;
  // A contact point within 0.00001 of the world origin counts as no contact.
  if (l->wheelHit.point.sqrMagnitude() < 1e-10f || r->wheelHit.point.sqrMagnitude() < 1e-10f) return;

  auto travel = [](VEKO_WheelCollider& w, engine::WheelCollider& wc) {
    if (!wc.isGrounded()) return 1.0f;
    // A wheel without travel would divide by zero; it counts as fully extended.
    if (wc.suspensionDistance <= 0) return 1.0f;
    float y = veko::InverseTransformPointY(w.transform(), w.wheelHit.point);
    // 0 is fully compressed, 1 fully extended: a contact 0.5 below the wheel's origin, radius 0.35
    // and suspension distance 0.2 give 0.75.
    return (-y - wc.radius) / wc.suspensionDistance;
  };
  float force = (travel(*l, *lw) - travel(*r, *rw)) * antirollForce;
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  // Equal travel (both wheels in the air, say) gives a zero force, which the body ignores.
  if (!body || force == 0) return;
  // The more extended side is pulled down and the other pushed up. Travel 0.75 left and 0.25 right
  // with antirollForce 5000 gives 2500 N on each side; a wheel in the air gets none.
  if (lw->isGrounded()) body->AddForceAtPosition(-l->transform().up() * force, l->transform().position());
  if (rw->isGrounded()) body->AddForceAtPosition(r->transform().up() * force, r->transform().position());
}
