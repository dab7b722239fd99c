#include "vehicle/Vehicle/VEKO_AeroDynamics.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_AeroDynamics)

using engine::Vector3;
using engine::Mathf::Clamp;

engine::Transform* VEKO_AeroDynamics::COM() {
  if (!comCache) {
    engine::SceneObject* com = sceneObject().Find("COM");
    if (!com) {
      com = &sceneObject().CreateChild("COM");
      com->transform().SetLocalPosition({0, -0.3f, 0});
      com->transform().SetLocalRotation(engine::Quaternion::identity());
    }
    comCache.Reset(&com->transform());
  }
  return comCache.get();
}

void VEKO_AeroDynamics::StartComponent() {
  VEKO_Component::StartComponent();
  ApplyCenterOfMass();
}

void VEKO_AeroDynamics::ApplyCenterOfMass() {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  body->SetCenterOfMass(transform().InverseTransformPoint(COM()->position()));
}

void VEKO_AeroDynamics::FixedUpdate() {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  if (dynamicCOM) ApplyCenterOfMass();
  float dt = engine::Time::fixedDeltaTime();
  float speed = std::fabs(car->speed);
  body->AddRelativeForce(Vector3::down() * downForce * speed);
  // Linear up to 180 km/h, where it reaches airResistance x 50; above it, growing with the square of speed
  // as air drag does (held at its 180 km/h value, the cars would have no top speed short of the rev limit).
  float drag = speed <= 180 ? speed / 180 : (speed / 180) * (speed / 180);
  body->AddRelativeForce(Vector3::back() * airResistance * 50 * drag * static_cast<float>(car->direction));
  if (car->IsGrounded()) {
    float sign = veko::InverseRotateZ(veko::WorldRotation(transform()), body->velocity()) < 0 ? -1.0f : 1.0f;
    body->AddRelativeForce(Vector3::back() * wheelResistance * Clamp(car->absoluteSpeed(), 0.0f, 1.0f) *
                           (1 - car->throttleInput_V) * 15 * sign);
  }
  if (autoReset) CheckUpsideDown(dt);
}

void VEKO_AeroDynamics::CheckUpsideDown(float dt) {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body || std::fabs(car->speed) >= 5 || body->isKinematic) return;
  engine::Transform& root = car->transform();
  // The roll below is atan2 of the up axis's height against at most 1, so a car whose up axis keeps a
  // height above 0.55 rolls by less than 57 degrees: the angle is only worked out when it can pass 60.
  if (root.up().y > 0.55f) return;
  float roll = root.eulerAngles().z;
  if (!(roll > 60 && roll < 300)) return;
  upsideDownTimer += dt;
  if (upsideDownTimer > autoResetTime) {
    float yaw = root.eulerAngles().y;
    root.SetPositionAndRotation(root.position() + Vector3::up() * 3, engine::Quaternion::Euler(0, yaw, 0));
    upsideDownTimer = 0;
  }
}
