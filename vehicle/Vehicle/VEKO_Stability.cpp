/*
 * Corrects the car's behaviour once per physics step, from wheel slip and body motion. ABS, ESP
 * and TCS leave brake or cut requests on the wheels, while the helpers and the drift code change
 * the body's motion or the front axle's grip directly. StartComponent must run first: it stores
 * the axles and the addresses of the hub's axle lists, which are read only while the hub lives.
 * Wheel requests are used up by the wheels, so the checks repeat them every step.
 */
#include "vehicle/Vehicle/VEKO_Stability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_AeroDynamics.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Axles.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Stability)

using engine::Vector3;
using engine::Mathf::Clamp;

// Clears the readings but keeps the axles and lists found by StartComponent, so the part goes on
// working without a new start.
void VEKO_Stability::Reload() {
  ABSEngaged = ESPEngaged = TCSEngaged = false;
  driftAngle = yawRate = 0;
}

void VEKO_Stability::StartComponent() {
  VEKO_Component::StartComponent();
  VEKO_CarController* car = CarController();
  if (!car) return;
  AxleManager.Reset(car->AxleManager());
  frontAxle.Reset(car->FrontAxle());
  rearAxle.Reset(car->RearAxle());
  // Addresses of the hub's lists, not copies: they stay valid only as long as the hub, which
  // listsOwner_ tracks.
  poweredAxles_ = &car->PoweredAxles();
  steeringAxles_ = &car->SteeredAxles();
  brakedAxles_ = &car->BrakedAxles();
  listsOwner_.Reset(car);
}

void VEKO_Stability::FixedUpdate() {
  // The lists belong to the hub; once it is gone they are not read.
  if (!listsOwner_) poweredAxles_ = steeringAxles_ = brakedAxles_ = nullptr;
  if (ESP) ESPCheck();
  if (TCS) TCSCheck();
  if (ABS) ABSCheck();
  if (steeringHelper || tractionHelper) {
    // Both helpers act only on a grounded body the physics moves, seen through the part's rotation. The
    // steering helper changes only the body's velocities, so the three are asked once for both.
    VEKO_CarController* car = CarController();
    engine::RigidBody* body = car ? car->Rigid() : nullptr;
    if (body && car->IsGrounded() && !body->isKinematic) {
      const engine::Quaternion q = veko::WorldRotation(transform());
      if (steeringHelper) SteerHelper(*car, *body, q);
      if (tractionHelper) TractionHelper(*body, q);
    }
  }
  if (angularDragHelper) AngularDragHelper();
  if (driftAngleLimiter) LimitDriftAngle();
  VEKO_Settings* settings = VEKOSettings();
  const VEKO_Settings::BehaviorType* preset = settings ? settings->SelectedBehaviorType() : nullptr;
  // Drift forces depend on the selected preset, not on a switch of this part.
  if (preset && preset->driftMode) Drift();
}

void VEKO_Stability::ABSCheck() {
  ABSEngaged = false;
  if (!AxleManager || !brakedAxles_) return;
  // The braked axles in the order the hub's list keeps them, read from the manager the hub fills it from:
  // nothing else refills that list every step, and a brake flag changed since then shows here.
  VEKO_CarController* owner = listsOwner_.get();
  VEKO_Axles* manager = owner ? owner->AxleManager() : nullptr;
  if (!manager) return;
  for (const auto& ref : manager->Axles()) {
    VEKO_Axle* axle = ref.get();
    if (!axle || !axle->isBrake) continue;
    // Unbraked, every wheel's product below is zero (or NaN), which only a threshold of 0 or less meets.
    if (axle->brakeInput == 0 && engageABSThreshold > 0) continue;
    for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()}) {
      if (!w) continue;
      // Slip is weighted by the pedal: 0.5 slip at 0.8 brake gives 0.40 and passes the 0.35
      // threshold, while at half brake it gives 0.25 and does not.
      if (std::fabs(w->wheelSlipAmountForward) * axle->brakeInput >= engageABSThreshold) {
        // An intensity of 1 takes the wheel's whole brake torque away for its next step; 0.5 would
        // leave half.
        w->CutBrakeABS(ABSIntensity);
        ABSEngaged = true;
      }
    }
  }
}

namespace {

// A signed sum, not an average: two wheels at 0.25 reach an ESP threshold of 0.5, and opposite
// slips cancel out.
float SideSlip(const VEKO_Axle& a) {
  float s = 0;
  if (VEKO_WheelCollider* l = a.leftWheelCollider.get()) s += l->wheelSlipAmountSideways;
  if (VEKO_WheelCollider* r = a.rightWheelCollider.get()) s += r->wheelSlipAmountSideways;
  return s;
}

}  // namespace

void VEKO_Stability::ESPCheck() {
  ESPEngaged = false;
  VEKO_Axle* front = frontAxle.get();
  VEKO_Axle* rear = rearAxle.get();
  if (!AxleManager || !front || !rear) return;
  float f = SideSlip(*front), r = SideSlip(*rear);
  bool frontSlides = std::fabs(f) >= engageESPThreshold;
  bool rearSlides = std::fabs(r) >= engageESPThreshold;
  // Reports the slide itself, so it is also true when the sliding axle has no brakes and receives
  // no torque.
  ESPEngaged = frontSlides || rearSlides;
  // The sliding axle is braked on one side, chosen by the sign of the other axle's slip. With
  // front slip 0.6, rear slip 0.4, maxBrakeTorque 2000 and intensity 0.5, m is 100 and the front
  // right wheel gets 40 N·m while the left gets none.
  if (frontSlides && front->isBrake) {
    float m = front->maxBrakeTorque * ESPIntensity * 0.1f;
    if (VEKO_WheelCollider* w = front->leftWheelCollider.get()) w->AddBrakeTorque(std::max(0.0f, -r) * m);
    if (VEKO_WheelCollider* w = front->rightWheelCollider.get()) w->AddBrakeTorque(std::max(0.0f, r) * m);
  }
  if (rearSlides && rear->isBrake) {
    float m = rear->maxBrakeTorque * ESPIntensity * 0.1f;
    if (VEKO_WheelCollider* w = rear->leftWheelCollider.get()) w->AddBrakeTorque(std::max(0.0f, -f) * m);
    if (VEKO_WheelCollider* w = rear->rightWheelCollider.get()) w->AddBrakeTorque(std::max(0.0f, f) * m);
  }
}

void VEKO_Stability::TCSCheck() {
  TCSEngaged = false;
  VEKO_CarController* car = CarController();
  if (!AxleManager || !poweredAxles_ || !car) return;
  for (const auto& ref : *poweredAxles_) {
    VEKO_Axle* axle = ref.get();
    if (!axle) continue;
    for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()}) {
      if (!w) continue;
      // The wheel's forward slip is negative while it drives forwards, so a wheel spinning in the direction
      // of travel reads below -threshold going forwards and above +threshold in reverse.
      float spin = -w->wheelSlipAmountForward;
      // Any direction other than 1 or -1 leaves TCS idle, however fast the wheel spins.
      bool spinning =
          (car->direction == 1 && spin >= engageTCSThreshold) || (car->direction == -1 && spin <= -engageTCSThreshold);
      if (spinning) {
        w->CutTractionTCS(TCSIntensity);
        TCSEngaged = true;
      }
    }
  }
}

void VEKO_Stability::SteerHelper(VEKO_CarController& car, engine::RigidBody& body, const engine::Quaternion& q) {
  // With the default strength of 0.1, k is 0.035, and every effect below scales with it.
  float k = steerHelperStrength * 0.35f;
  // q is the part's rotation, read once: the same products as the transform's direction helpers.
  Vector3 v = engine::Quaternion::Inverse(q) * body.velocity();
  // Removes a share of the sideways speed per step, 0.875% at default strength. The share does not
  // depend on the step length, so a shorter step damps more per second.
  Vector3 damped{v.x * (1 - 0.25f * k), v.y, v.z};
  body.SetVelocity(q * damped);
  float a = damped.x;
  const Vector3 right = q * Vector3::right();
  body.AddForce(-right * a * k * 0.1f, engine::ForceMode::VelocityChange);
  // Driving straight (or slowly) the steering pushes are zero, which the body would ignore: they are not sent.
  const float steer = car.steerAngle / 40.0f;
  // Rises from 0 at a speed of 10 to 1 at 60; 35 gives 0.5.
  const float lateral = Clamp((car.absoluteSpeed() - 10) / 50, 0.0f, 1.0f);
  if (steer != 0 && lateral != 0) body.AddForce(right * k * steer * lateral, engine::ForceMode::VelocityChange);
  Vector3 w = body.angularVelocity();
  w.y *= 1 - 0.1f * k;
  body.SetAngularVelocity(w);
  // Flips the yaw torques with the direction of travel. Going forwards it is -1, so the first
  // torque opposes the present spin and the second turns the car the way it steers.
  float backwards = v.z < 0 ? 1.0f : -1.0f;
  body.AddRelativeTorque(Vector3::up() * w.y * k * 0.125f * backwards, engine::ForceMode::VelocityChange);
  const float yaw = Clamp(car.absoluteSpeed() / 80, 0.0f, 1.0f);
  if (steer != 0 && yaw != 0)
    body.AddRelativeTorque(Vector3::up() * k * steer * yaw * 0.75f * -backwards, engine::ForceMode::VelocityChange);
}

void VEKO_Stability::TractionHelper(engine::RigidBody& body, const engine::Quaternion& q) {
  VEKO_Axle* front = frontAxle.get();
  if (!front) return;
  Vector3 up = q * Vector3::up();
  Vector3 v = body.velocity();
  // Takes out the part of the velocity along the car's up axis, so climbing or bouncing does not
  // count as drift.
  Vector3 h = v - up * Vector3::Dot(v, up);
  // A car almost at rest has no travel direction; the zero vector then gives a drift angle of 0.
  h = h.magnitude() > 1e-5f ? h.normalized() : Vector3::zero();
  // The clamp guards asin against rounding slightly past 1, which would give NaN. The result stays
  // within a quarter turn either way, so driving straight backwards also reads as 0.
  driftAngle = -std::asin(Clamp(Vector3::Dot(Vector3::Cross(q * Vector3::forward(), h), up), -1.0f, 1.0f));
  yawRate = body.angularVelocity().y;
  // The signs differ when the front wheels point towards the side the car slides to. Front
  // sideways grip is then reduced by the yaw rate: 2 rad/s at strength 0.1 leaves 0.8. The wheels
  // read the value from the axle in their friction step.
  if (driftAngle * front->steerAngle < 0)
    front->tractionHelpedSidewaysStiffness = 1 - Clamp(std::fabs(yawRate) * tractionHelperStrength, 0.0f, 1.0f);
  else
    front->tractionHelpedSidewaysStiffness = 1;
}

void VEKO_Stability::AngularDragHelper() {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  // Replaces the body's angular drag outright, between 0 and 10: a speed of 100 at strength 0.1
  // gives 0.1.
  body->angularDrag = 10 * Clamp(std::fabs(car->speed) * angularDragHelperStrength / 1000, 0.0f, 1.0f);
}

void VEKO_Stability::LimitDriftAngle() {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  Vector3 v = body->velocity();
  // Without movement there is no direction to measure an angle against.
  if (v.sqrMagnitude() < 1e-6f) return;
  float angle = Vector3::SignedAngle(veko::WorldRotation(transform()) * Vector3::forward(), v, Vector3::up());
  if (std::fabs(angle) > maxDriftAngle) {
    // The share of spin removed this step: 0.02 s times 3 is 6%. The clamp stops a large factor
    // from reversing the spin. The linear velocity is left alone.
    float f = Clamp(engine::Time::fixedDeltaTime() * driftAngleCorrectionFactor, 0.0f, 1.0f);
    body->SetAngularVelocity(Vector3::Lerp(body->angularVelocity(), Vector3::zero(), f));
  }
}

void VEKO_Stability::Drift() {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  float S = 0, F = 0;
  if (VEKO_Axle* rear = rearAxle.get()) {
    float n = 0;
    for (VEKO_WheelCollider* w : {rear->leftWheelCollider.get(), rear->rightWheelCollider.get()}) {
      if (!w) continue;
      S += w->wheelSlipAmountSideways;
      F += w->wheelSlipAmountForward;
      n += 1;
    }
    // Averages over the wheels that exist, so an axle with one wheel works and an empty one leaves
    // both slips at zero.
    if (n > 0) {
      S /= n;
      F /= n;
    }
  }
  // Squares the slip but keeps its sign, so small slips barely count and the side of the slide is
  // preserved.
  float s = S * std::fabs(S), f = F * std::fabs(F);
  VEKO_AeroDynamics* aero = car->AeroDynamics();
  Vector3 P = aero ? aero->COM()->position() : transform().position();
  float dir = static_cast<float>(car->direction);
  body->AddRelativeTorque(Vector3::up() * car->steerInput_P * dir, engine::ForceMode::Acceleration);
  // With averages of 0.5 sideways and 0.4 forward, s is 0.25 and the forward factor is capped at
  // 1: the push is 875 forwards and, on the next line, 250 sideways. Direction 0 cancels all three
  // effects.
  body->AddForceAtPosition(transform().forward() * 3500 * std::fabs(s) * std::min(std::fabs(10 * f), 1.0f) * dir, P);
  body->AddForceAtPosition(transform().right() * 1000 * s * dir, P);
}
