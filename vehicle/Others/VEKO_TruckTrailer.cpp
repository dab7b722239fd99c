/*
 * Couples a trailer to a car by giving the joint the car's body and restoring the joint limits
 * read at start, and uncouples it by clearing that body and freeing the axes. Start has to run
 * before either, since it finds the body and joint and saves the limits. After that the physics
 * step passes the car's throttle or the parking brake to the wheels, while the frame update counts
 * down the cool-down, then steers and poses the wheels.
 */
#include "vehicle/Others/VEKO_TruckTrailer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/wheel/WheelHit.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_TruckTrailer)

void VEKO_TruckTrailer::TrailerWheel::Torque(float torque) {
  if (engine::WheelCollider* w = wheelCollider.get()) w->motorTorque = torque;
}

void VEKO_TruckTrailer::TrailerWheel::Brake(float torque) {
  if (engine::WheelCollider* w = wheelCollider.get()) w->brakeTorque = torque;
}

void VEKO_TruckTrailer::JointRestrictions::Get(const engine::ConfigurableJoint& j) {
  motionX = j.xMotion;
  motionY = j.yMotion;
  motionZ = j.zMotion;
  angularMotionX = j.angularXMotion;
  angularMotionY = j.angularYMotion;
  angularMotionZ = j.angularZMotion;
}

void VEKO_TruckTrailer::JointRestrictions::Set(engine::ConfigurableJoint& j) const {
  j.xMotion = motionX;
  j.yMotion = motionY;
  j.zMotion = motionZ;
  j.angularXMotion = angularMotionX;
  j.angularYMotion = angularMotionY;
  j.angularZMotion = angularMotionZ;
}

// With all six axes free the joint holds nothing, so it can stay on the trailer while uncoupled.
void VEKO_TruckTrailer::JointRestrictions::Reset(engine::ConfigurableJoint& j) {
  j.xMotion = j.yMotion = j.zMotion = Motion::Free;
  j.angularXMotion = j.angularYMotion = j.angularZMotion = Motion::Free;
}

void VEKO_TruckTrailer::AutoFocus(bool onTrailer) {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_Camera* camera = registry ? registry->activePlayerCamera.get() : nullptr;
  if (!camera || !camera->TPSAutoFocus) return;
  VEKO_CarController* car = attachedVehicle.get();
  // Uncoupling takes the focus without targets, and so does a coupling that has no car to frame.
  if (onTrailer && car) camera->StartRoutine(camera->AutoFocus(&transform(), &car->transform()));
  else
    camera->StartRoutine(camera->AutoFocus());
}

void VEKO_TruckTrailer::AttachTrailer(VEKO_CarController* vehicle) {
  // The two trigger boxes may still be close just after an uncoupling; the cool-down keeps a fresh
  // contact from coupling the trailer again at once.
  if (attachCooldown > 0) return;
  attachedVehicle.Reset(vehicle);
  attachCooldown = kCooldownSeconds;
  if (engine::ConfigurableJoint* j = joint.get()) {
    j->connectedBody.Reset(vehicle ? vehicle->Rigid() : nullptr);
    jointRestrictions.Set(*j);
  }
  if (engine::SceneObject* l = legs.get()) l->SetActive(false);
  // A kinematic body ignores joint forces, so it has to be dynamic before the car can pull it.
  if (engine::RigidBody* body = rigid.get()) body->isKinematic = false;
  AutoFocus(true);
}

void VEKO_TruckTrailer::DetachTrailer() {
  // Clearing the car also ends the wheel writes in FixedUpdate, so the torque and brake set below
  // last until the next coupling.
  attachedVehicle.Reset();
  attachCooldown = kCooldownSeconds;
  if (engine::ConfigurableJoint* j = joint.get()) {
    j->connectedBody.Reset();
    JointRestrictions::Reset(*j);
  }
  if (engine::SceneObject* l = legs.get()) l->SetActive(true);
  // Left rolling with the last throttle, an uncoupled trailer would drive off on its own.
  for (TrailerWheel& w : trailerWheels) {
    w.Torque(0);
    w.Brake(kParkingBrake);
  }
  AutoFocus(false);
}

void VEKO_TruckTrailer::Start() {
  rigid.Reset(GetComponent<engine::RigidBody>());
  joint.Reset(GetComponent<engine::ConfigurableJoint>());
  // Saved before the axes can be freed below; read after that, the limits would come back as all
  // free.
  if (engine::ConfigurableJoint* j = joint.get()) jointRestrictions.Get(*j);
  if (engine::RigidBody* body = rigid.get()) body->interpolation = engine::RigidBody::Interpolation::Interpolate;
  if (engine::ConfigurableJoint* j = joint.get()) {
    j->configuredInWorldSpace = true;
    // A joint already connected in the scene starts out coupled. The cool-down is still 0 here, so
    // the call is not ignored.
    if (engine::RigidBody* other = j->connectedBody.get()) {
      AttachTrailer(other->GetComponent<VEKO_CarController>());
      return;
    }
    attachedVehicle.Reset();
    JointRestrictions::Reset(*j);
  }
}

void VEKO_TruckTrailer::Update() {
  engine::RigidBody* body = rigid.get();
  // Without a body the trailer never counts as at rest, so its wheels go on being aligned.
  isAtRest = body && body->velocity().magnitude() < kRestSpeed && body->angularVelocity().magnitude() < kRestSpeed;
  if (attachCooldown > 0) attachCooldown -= engine::Time::deltaTime();
  // The last step can overshoot: 0.01 s left less a 0.02 s frame gives -0.01, which becomes 0.
  attachCooldown = engine::Mathf::Clamp(attachCooldown, 0.0f, kCooldownSeconds);
  AlignWheels();
}

void VEKO_TruckTrailer::AlignWheels() {
  if (isAtRest || trailerWheels.empty()) return;
  float slip = 0;
  int steering = 0;
  // The sign of the slip is flipped when the trailer is not moving forwards along its own z axis.
  const bool backwards = rigid && transform().InverseTransformDirection(rigid->velocity()).z <= 0;
  for (TrailerWheel& w : trailerWheels) {
    engine::WheelCollider* collider = w.wheelCollider.get();
    if (!w.wheelModel) {
      engine::Log::ErrorText(sceneObject().name() + " wheel of the " + sceneObject().name() +
                             " is missing wheel model. This wheel is disabled");
      SetEnabled(false);
      return;
    }
    if (!collider) continue;
    engine::Vector3 p;
    engine::Quaternion q;
    collider->GetWorldPose(p, q);
    w.wheelModel->SetPositionAndRotation(p, q);
    if (w.steering) {
      engine::WheelHit hit;
      collider->GetGroundHit(hit);
      slip += backwards ? -hit.sidewaysSlip : hit.sidewaysSlip;
      ++steering;
    }
  }
  // The steering wheels share one average: slips of 0.25 and 0.75 turn each of them by 0.5 degrees
  // this frame.
  if (steering > 0) slip /= static_cast<float>(steering);
  for (TrailerWheel& w : trailerWheels) {
    engine::WheelCollider* collider = w.wheelCollider.get();
    if (!w.steering || !collider) continue;
    // A zero vector means the rest position is not taken yet. It is taken before the shift below,
    // so that later shifts start from rest and do not add up.
    if (w.localPosition == engine::Vector3{}) w.localPosition = collider->transform().localPosition();
    // The slip adds to the angle already there, so steering builds up over frames until the limit:
    // 39.8 plus 0.5 stops at 40.
    collider->steerAngle = engine::Mathf::Clamp(collider->steerAngle + slip, -w.maxSteerAngle, w.maxSteerAngle);
    const float steer = collider->steerAngle;
    const float s = w.localPosition.x < 0 ? -1.0f : 1.0f;
    // The shift follows the steer angle. At 10 degrees a wheel resting at x = 1 moves to x = 0.9
    // and back by 0.15 in z, while one at x = -1 moves to x = -1.1 and forward by 0.15.
    collider->transform().SetLocalPosition(
        {w.localPosition.x - 0.01f * steer, w.localPosition.y, w.localPosition.z - s * 0.015f * steer});
  }
}

void VEKO_TruckTrailer::FixedUpdate() {
  engine::ConfigurableJoint* j = joint.get();
  // Read from the joint and not from attachedVehicle: if the joint has lost its body while the car
  // is still set, the wheels get no torque and the parking brake.
  attached = j && j->connectedBody;
  engine::RigidBody* body = rigid.get();
  if (body && COM) body->SetCenterOfMass(transform().InverseTransformPoint(COM->position()));
  VEKO_CarController* car = attachedVehicle.get();
  if (!car) return;
  for (TrailerWheel& w : trailerWheels) {
    w.Torque(car->throttleInput_V * (attached ? 1.0f : 0.0f));
    w.Brake(attached ? 0.0f : kParkingBrake);
  }
}

// Children and components that exist are reused and keep their place, so this can be run again
// without making duplicates; the mass is set to 500 each time.
void VEKO_TruckTrailer::Reset() {
  engine::SceneObject& self = sceneObject();
  auto child = [&](const char* name, engine::Vector3 at) -> engine::SceneObject& {
    engine::SceneObject* c = self.Find(name);
    if (!c) {
      c = &self.CreateChild(name);
      c->transform().SetLocalPosition(at);
    }
    return *c;
  };
  COM.Reset(&child("COM", {}).transform());
  child("Wheel Models", {});
  child("Wheel Colliders", {});
  engine::SceneObject& hitch = child("VEKO_TrailerAttacher", {0, 0, 2.75f});
  VEKO_TrailerAttacher* a = hitch.GetComponent<VEKO_TrailerAttacher>();
  if (!a) {
    a = &hitch.AddComponent<VEKO_TrailerAttacher>();
    a->Reset();
    // The attacher's own Reset puts it at z = -2.75, the rear of a car; a trailer needs it at the
    // front.
    hitch.transform().SetLocalPosition({0, 0, 2.75f});
  }
  attacher.Reset(a);
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  if (!body) body = &self.AddComponent<engine::RigidBody>();
  body->mass = 500;
}
