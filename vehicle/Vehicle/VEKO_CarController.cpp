/*
 * Gathers the state of a car's parts into shared fields each frame and applies the selected
 * behaviour preset to those parts. Update walks the axles first, because both the input averages
 * and the drivetrain figures are taken from that walk; the drivetrain step comes last, since it
 * uses the gear and clutch inputs set just before it. Presets take a separate path: enabling the
 * car or a settings event starts a routine that waits for a physics step and then writes to the
 * parts. Collisions are handed on to the event list, damage, particles and audio.
 */
#include "vehicle/Vehicle/VEKO_CarController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Audio/VEKO_Audio.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Axles.h"
#include "vehicle/Vehicle/VEKO_Clutch.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Stability.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_CarController)

namespace {

constexpr float kTwoPi = 2.0f * engine::Mathf::PI;

// Defined even when lo exceeds hi, which std::clamp does not allow: the lower limit is tested
// first, so with limits 1 and 0 a value of 0.5 gives 1. NaN fails both tests and is returned as it
// is.
float ClampRange(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Sum of one input over the axles of a role, divided by their count kept within 1..20; 0 for none.
struct AxleAverage {
  float sum = 0;
  int count = 0;
  // Axles outside the role do not count towards the divisor. Brake inputs of 0.8 and 0.4 on two
  // braking axles average 0.6, however many other axles the car has.
  void Add(bool member, float value) {
    if (!member) return;
    sum += value;
    ++count;
  }
  float Value() const { return count > 0 ? sum / engine::Mathf::Clamp(static_cast<float>(count), 1.0f, 20.0f) : 0; }
};

}  // namespace

engine::AnimationCurve VEKO_CarController::SteeringFactorCurve(const engine::AnimationCurve& angles) {
  // The preset gives steering angles in degrees; the input part multiplies the steer input by its curve,
  // so it gets the angles as a share of the angle at rest.
  float atRest = angles.length() > 0 ? angles.Evaluate(0) : 0;
  // The angle at rest becomes the divisor below, so a zero, tiny or non-finite one is caught here.
  if (!std::isfinite(atRest) || std::fabs(atRest) < 1e-6f) {
    // A curve without keys takes the flat fallback silently; one that has keys but starts at 0
    // also logs a warning.
    if (angles.length() > 0)
      engine::Log::Warning("Behaviour preset: the steering curve is 0 at rest; the input part's curve is kept flat");
    // A single key of value 1 leaves the steer input unscaled at every speed.
    return engine::AnimationCurve({{0, 1, 0, 0}});
  }
  std::vector<engine::Keyframe> keys = angles.keys();
  for (engine::Keyframe& k : keys) {
    // Angles of 40 degrees at rest and 10 at speed become factors 1 and 0.25. The tangents are
    // slopes of the same values, so they need the same division or the curve would change shape
    // between its keys; key times stay as they are.
    k.value /= atRest;
    k.inTangent /= atRest;
    k.outTangent /= atRest;
  }
  return engine::AnimationCurve(std::move(keys));
}

bool VEKO_CarController::IsGrounded() {
  VEKO_Axles* manager = AxleManager();
  if (!manager) return false;
  for (const auto& ref : manager->Axles())
    if (VEKO_Axle* a = ref.get(); a && a->isGrounded) return true;
  return false;
}

void VEKO_CarController::StartEngine() {
  if (VEKO_Engine* e = Engine()) e->engineRunning = true;
}

void VEKO_CarController::KillEngine() {
  if (VEKO_Engine* e = Engine()) e->engineRunning = false;
}

void VEKO_CarController::SetEngine(bool state) {
  if (VEKO_Engine* e = Engine()) e->engineRunning = state;
}

void VEKO_CarController::SetDrift(bool IsDrift) {
  UseDrift = !IsDrift;
  VEKO_Axles* manager = AxleManager();
  if (manager && manager->Axles().size() > 1) {
    for (const auto& ref : manager->Axles()) {
      VEKO_Axle* axle = ref.get();
      if (!axle) continue;
      if (VEKO_WheelCollider* l = axle->leftWheelCollider.get()) l->driftMode = UseDrift;
      if (VEKO_WheelCollider* r = axle->rightWheelCollider.get()) r->driftMode = UseDrift;
    }
  }
  if (VEKO_Stability* s = Stability()) s->ESP = !UseDrift;
}

std::string VEKO_CarController::GetCurrentGearDisplay() const {
  // Reverse must be tested first: currentGear is 0 there as well as in first gear, so the number
  // alone would read 1.
  if (reversingNow) return "R";
  return std::to_string(currentGear + 1);
}

void VEKO_CarController::OnWheelDeflated() {
  if (VEKO_Audio* a = Audio()) a->DeflateWheel();
}

void VEKO_CarController::OnWheelInflated() {
  if (VEKO_Audio* a = Audio()) a->InflateWheel();
}

bool VEKO_CarController::HasAIDriver() {
  VEKO_OtherAddons* addons = OtherAddonsManager();
  // A car without the add-on manager counts as having no AI driver, so it raises the spawn and
  // destroy events.
  return addons && addons->AI();
}

void VEKO_CarController::OnEnable() {
  if (!HasAIDriver()) VEKO_Events::Event_OnVEKOSpawned(this);
  engine::Ref<VEKO_CarController> self(this);
  // The handler holds a reference and resolves it on each call, so it does nothing once the car
  // can no longer be reached. The returned id is kept because OnDisable needs it to unsubscribe.
  behaviorSubscription_ = VEKO_Events::OnBehaviorChanged.Subscribe([self]() {
    if (VEKO_CarController* car = self.get()) car->CheckBehavior();
  });
  // The subscription reports only later changes, so a preset that is already selected has to be
  // requested here. Its routine waits for a physics step before writing, which lets ResetVehicle
  // run first.
  CheckBehavior();
  ResetVehicle();
}

void VEKO_CarController::OnDisable() {
  if (!HasAIDriver()) VEKO_Events::Event_OnVEKODestroyed(this);
  VEKO_Events::OnBehaviorChanged.Unsubscribe(behaviorSubscription_);
  behaviorSubscription_ = 0;
}

void VEKO_CarController::CheckBehavior() {
  if (ineffectiveBehavior) return;
  VEKO_Settings* settings = VEKOSettings();
  // Leaving here restores nothing: the parts keep whatever values they hold.
  if (!settings || !settings->overrideBehavior || !settings->SelectedBehaviorType()) return;
  StartRoutine(CheckBehaviorDelayed());
}

engine::Routine VEKO_CarController::CheckBehaviorDelayed() {
  co_await engine::WaitForFixedUpdate();
  VEKO_Settings* settings = VEKOSettings();
  // The selection may have changed during the wait; an index that no longer fits applies nothing.
  const VEKO_Settings::BehaviorType* preset = settings ? settings->SelectedBehaviorType() : nullptr;
  if (!preset) co_return;
  const VEKO_Settings::BehaviorType& P = *preset;

  if (engine::RigidBody* body = Rigid()) body->angularDrag = P.angularDrag;

  if (VEKO_Stability* s = Stability()) {
    s->ABS = P.ABS;
    s->ESP = P.ESP;
    s->TCS = P.TCS;
    s->steeringHelper = P.steeringHelper;
    s->tractionHelper = P.tractionHelper;
    s->angularDragHelper = P.angularDragHelper;
    // The strengths are limited to the preset's range rather than replaced, so a car's own tuning
    // survives where it fits. With a range of 0.2 to 0.5, a strength of 0.3 stays and 0.8 becomes
    // 0.5.
    s->steerHelperStrength =
        ClampRange(s->steerHelperStrength, P.steeringHelperStrengthMinimum, P.steeringHelperStrengthMaximum);
    s->tractionHelperStrength =
        ClampRange(s->tractionHelperStrength, P.tractionHelperStrengthMinimum, P.tractionHelperStrengthMaximum);
    s->angularDragHelperStrength =
        ClampRange(s->angularDragHelperStrength, P.angularDragHelperMinimum, P.angularDragHelperMaximum);
  }

  if (VEKO_Input* in = Inputs()) {
    in->steeringCurve = SteeringFactorCurve(P.steeringCurve);
    in->steeringLimiter = P.limitSteering;
    in->counterSteering = P.counterSteering;
    in->counterSteerFactor = ClampRange(in->counterSteerFactor, P.counterSteeringMinimum, P.counterSteeringMaximum);
    // A record handed in before the preset arrived (a computer driver, a replay, a test) stays in force.
    std::shared_ptr<VEKO_Inputs> overriding = in->overridePlayerInputs ? in->inputs : nullptr;
    // The record is taken before this reset and put back after it; the shared pointer keeps it
    // alive in between.
    in->ResetInputs();
    if (overriding) in->inputs = std::move(overriding);
  }

  VEKO_Axles* manager = AxleManager();
  // A car with fewer than two axles gets none of the preset's axle, drift or friction settings.
  if (manager && manager->Axles().size() > 1) {
    for (const auto& ref : manager->Axles()) {
      VEKO_Axle* axle = ref.get();
      if (!axle) continue;
      // The preset gives only a lower bound, so a stiffer axle keeps its own force.
      axle->antirollForce = std::max(axle->antirollForce, P.antiRollMinimum);
      axle->steerSpeed = ClampRange(axle->steerSpeed, P.steeringSpeedMinimum, P.steeringSpeedMaximum);
      for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()}) {
        if (!w) continue;
        w->driftMode = P.driftMode;
        // Front and rear curves are chosen by the wheel's own local position, not by the order of
        // the axles. A wheel at exactly 0 takes the rear curves.
        if (w->transform().localPosition().z > 0) {
          w->SetFrictionCurvesForward(P.forwardExtremumSlip_F, P.forwardExtremumValue_F, P.forwardAsymptoteSlip_F,
                                      P.forwardAsymptoteValue_F);
          w->SetFrictionCurvesSideways(P.sidewaysExtremumSlip_F, P.sidewaysExtremumValue_F, P.sidewaysAsymptoteSlip_F,
                                       P.sidewaysAsymptoteValue_F);
        } else {
          w->SetFrictionCurvesForward(P.forwardExtremumSlip_R, P.forwardExtremumValue_R, P.forwardAsymptoteSlip_R,
                                      P.forwardAsymptoteValue_R);
          w->SetFrictionCurvesSideways(P.sidewaysExtremumSlip_R, P.sidewaysExtremumValue_R, P.sidewaysAsymptoteSlip_R,
                                       P.sidewaysAsymptoteValue_R);
        }
      }
    }
  }

  if (VEKO_Gearbox* g = Gearbox()) {
    g->shiftThreshold = P.gearShiftingThreshold;
    g->shiftingTime = ClampRange(g->shiftingTime, P.gearShiftingDelayMinimum, P.gearShiftingDelayMaximum);
  }
  if (VEKO_Differential* d = Differential()) d->differentialType = P.differentialType;
}

// What the frame's one walk over the manager's axles gathers: the four input averages, the front axle and
// the powered axles' wheel sums, each in the order its own pass over the axles would take them.
struct VEKO_CarController::AxleWalk {
  AxleAverage throttle, brake, steer, handbrake;
  VEKO_Axle* front = nullptr;
  bool powered = false;  ///< the sums below stand for the powered axles (else the hub's list is read)
  float rpmSum = 0, radiusSum = 0;
  // Counts axles, not wheels; Drivetrain doubles it to get its divisor.
  size_t poweredCount = 0;
};

namespace {

// The rpm and radius of an axle's enabled physics wheels, added as the drivetrain read-out takes them.
void AddWheels(const VEKO_Axle& axle, float& rpmSum, float& radiusSum) {
  for (VEKO_WheelCollider* w : {axle.leftWheelCollider.get(), axle.rightWheelCollider.get()}) {
    if (!w) continue;
    engine::WheelCollider* platform = w->WheelCollider();
    // A disabled wheel adds neither rpm nor radius.
    if (!platform || !platform->enabled()) continue;
    // Absolute values keep two wheels turning in opposite directions from cancelling out, and make
    // the sum the same in reverse.
    rpmSum += std::fabs(platform->rpm());
    radiusSum += platform->radius;
  }
}

}  // namespace

void VEKO_CarController::Update() {
  // Each part once, and the axles in one walk: nothing below adds, removes or moves parts or axles.
  VEKO_Engine* e = Engine();
  VEKO_Gearbox* g = Gearbox();
  AxleWalk walk;
  // The averages come from the inputs the axles hold at this moment, before PlayerInputs copies
  // the player's new ones into the hub.
  WalkAxles(walk);
  PlayerInputs();
  VehicleInputs(e, g, walk);
  Drivetrain(e, g, walk);
}

void VEKO_CarController::WalkAxles(AxleWalk& walk) {
  VEKO_Axles* manager = AxleManager();
  if (!manager) return;
  const AxleList& all = manager->Axles();
  // Front: the axle whose left wheel sits furthest forward, the last of equals, as FrontAxle() picks it.
  const bool chooseFront = all.size() >= 2;
  float frontZ = 0;
  // The hub's powered list is refilled as PoweredAxles() would: kept while it holds the same axles in order.
  AxleList& list = poweredAxleList();
  // True as soon as the manager lists an axle, even if none is powered; the count then stays 0 and
  // the wheel figures read 0.
  walk.powered = !all.empty();
  bool same = true;
  for (const auto& ref : all) {
    VEKO_Axle* a = ref.get();
    if (!a) continue;
    walk.throttle.Add(a->isPower, a->throttleInput);
    walk.brake.Add(a->isBrake, a->brakeInput);
    walk.steer.Add(a->isSteer, a->steerInput);
    walk.handbrake.Add(a->isHandbrake, a->handbrakeInput);
    if (chooseFront)
      if (VEKO_WheelCollider* left = a->leftWheelCollider.get()) {
        const float z = left->transform().localPosition().z;
        // The first candidate is taken whatever its position, so the starting value of frontZ is
        // never compared and a car whose wheels all sit at negative z still gets a front axle.
        if (!walk.front || z >= frontZ) {
          walk.front = a;
          frontZ = z;
        }
      }
    if (!a->isPower) continue;
    // Compares the list entry by entry with the powered axles met so far. The size test comes
    // first because it guards the index.
    if (walk.poweredCount >= list.size() || list[walk.poweredCount].get() != a) same = false;
    ++walk.poweredCount;
    AddWheels(*a, walk.rpmSum, walk.radiusSum);
  }
  if (chooseFront) KeepFrontAxle(walk.front);
  // The count catches a list that is too long: if it holds two axles and the walk met only the
  // first, every comparison matched but 1 differs from 2. An unchanged list is not rewritten.
  if (walk.powered && !(same && walk.poweredCount == list.size())) {
    list.clear();
    for (const auto& ref : all)
      if (VEKO_Axle* a = ref.get(); a && a->isPower) list.push_back(ref);
  }
}

void VEKO_CarController::PlayerInputs() {
  VEKO_Input* in = Inputs();
  // Without an input part the player inputs keep their last values.
  if (!in) return;
  if (canControl) {
    throttleInput_P = in->throttleInput;
    brakeInput_P = in->brakeInput;
    steerInput_P = in->steerInput;
    handbrakeInput_P = in->handbrakeInput;
    clutchInput_P = in->clutchInput;
    nosInput_P = in->nosInput;
  } else {
    throttleInput_P = 0;
    steerInput_P = 0;
    clutchInput_P = 0;
    nosInput_P = 0;
    // Losing control does not simply release the brakes: the input part's two switches decide
    // whether each is fully applied or fully released, while throttle, steering, clutch and
    // nitrous go to 0.
    brakeInput_P = in->applyBrakeOnDisable ? 1.0f : 0.0f;
    handbrakeInput_P = in->applyHandBrakeOnDisable ? 1.0f : 0.0f;
  }
}

void VEKO_CarController::VehicleInputs(VEKO_Engine* e, VEKO_Gearbox* g, const AxleWalk& walk) {
  // Clearing first makes a missing engine, clutch or gearbox read as 0 instead of keeping an old
  // value. Without a gearbox the gear input is therefore 0, and so is the engine speed derived
  // from the wheels.
  fuelInput_V = throttleInput_V = brakeInput_V = steerInput_V = handbrakeInput_V = 0;
  clutchInput_V = gearInput_V = nosInput_V = 0;

  if (e) fuelInput_V = e->fuelInput;
  throttleInput_V = walk.throttle.Value();
  brakeInput_V = walk.brake.Value();
  steerInput_V = walk.steer.Value();
  handbrakeInput_V = walk.handbrake.Value();
  if (VEKO_Clutch* c = Clutch()) clutchInput_V = c->clutchInput;
  if (g) gearInput_V = g->gearInput;
  VEKO_OtherAddons* addons = OtherAddonsManager();
  VEKO_Nos* nos = addons ? addons->Nos() : nullptr;
  nosInput_V = (nos && nos->nosInUse) ? 1.0f : 0.0f;
  if (VEKO_Lights* l = Lights()) {
    lowBeamLights = l->lowBeamHeadlights;
    highBeamLights = l->highBeamHeadlights;
    indicatorsLeftLights = l->indicatorsLeft;
    indicatorsRightLights = l->indicatorsRight;
    indicatorsAllLights = l->indicatorsAll;
  }
  // The walk picks a front axle only among two or more axles; otherwise the last angle stays.
  if (walk.front) steerAngle = walk.front->steerAngle;
}

void VEKO_CarController::Drivetrain(VEKO_Engine* e, VEKO_Gearbox* g, const AxleWalk& walk) {
  VEKO_Differential* d = Differential();
  // Here and below, a missing part leaves its read-outs at their last or default values, and the
  // formulas further down go on using them.
  if (e) {
    engineStarting = e->engineStarting;
    engineRunning = e->engineRunning;
    engineRPM = e->engineRPM;
    minEngineRPM = e->minEngineRPM;
    maxEngineRPM = e->maxEngineRPM;
  }
  if (g) {
    const auto& ratios = g->gearRatios;
    // A gearbox without ratios, or a gear outside them (set by an override), shows ratio 1 rather than crash.
    int n = static_cast<int>(ratios.size());
    currentGear = g->currentGear;
    currentGearRatio = (currentGear >= 0 && currentGear < n) ? ratios[static_cast<size_t>(currentGear)] : 1.0f;
    lastGearRatio = n > 0 ? ratios.back() : 1.0f;
    auto state = g->currentGearState.gearState;
    // Neutral counts as forward here; NGearNow tells the two apart.
    direction = state == VEKO_Gearbox::GearState::InReverseGear ? -1 : 1;
    shiftingNow = g->shiftingNow;
    reversingNow = state == VEKO_Gearbox::GearState::InReverseGear;
    NGearNow = state == VEKO_Gearbox::GearState::Neutral;
  }
  if (d) differentialRatio = d->finalDriveRatio;

  float rpmSum = walk.rpmSum, radiusSum = walk.radiusSum;
  size_t poweredCount = walk.poweredCount;
  if (!walk.powered) {
    // No axles to walk: the hub's list stays as it was, and so is read as it is.
    const AxleList& powered = PoweredAxles();
    for (const auto& ref : powered)
      if (VEKO_Axle* axle = ref.get()) AddWheels(*axle, rpmSum, radiusSum);
    poweredCount = powered.size();
  }
  // Two wheels per powered axle, and at least 1 so the division holds with no powered axle. One
  // axle with wheels at 300 and 320 rpm and radii of 0.34 m gives a divisor of 2, a mean of 310
  // rpm and a mean radius of 0.34 m.
  float divisor = engine::Mathf::Clamp(2.0f * static_cast<float>(poweredCount), 1.0f, 40.0f);
  float R = rpmSum > 0.1f ? rpmSum / divisor : rpmSum;
  float r = radiusSum >= 0.1f ? radiusSum / divisor : radiusSum;
  if (poweredCount == 0) R = r = 0;

  if (engine::RigidBody* body = Rigid()) {
    // Turning the world velocity into the car's own axes leaves the part along its forward axis,
    // negative when it rolls backwards. The factor converts m/s to km/h: 10 m/s reads 36.
    speed = veko::InverseRotateZ(transform().rotation(), body->velocity()) * 3.6f;
    if (NewUseNos) speed *= 3;
  }
  // The engine speed the wheels would impose through the gears. Wheels at 300 rpm, a final drive
  // of 4 and a gear ratio of 3 give 3600 with gear input 1 and the clutch released, 1800 with it
  // half pressed and 0 with it fully pressed.
  tractionWheelRPM2EngineRPM = gearInput_V * (R * differentialRatio * currentGearRatio * (1 - clutchInput_V));
  // Rpm times circumference is metres per minute; 60 / 1000 turns that into km/h. At 310 rpm and
  // 0.34 m this is about 39.7.
  wheelRPM2Speed = R * r * kTwoPi * 60 / 1000;
  // Ratios of 0 in data would divide by zero; such a gear reads as no speed.
  float overall = currentGearRatio * differentialRatio;
  // The same conversion run from the engine side: 3600 rpm over an overall ratio of 12 is 300
  // wheel rpm, or about 38.5 km/h at a radius of 0.34 m.
  targetWheelSpeedForCurrentGear = overall != 0 ? r * kTwoPi * 60 / 1000 * (engineRPM / overall) : 0;
  float top = lastGearRatio * differentialRatio;
  // Uses the last gear whatever gear is engaged, so the figure does not change with shifting. With
  // 8000 rpm, a combined ratio of 4 and a radius of 0.34 m it is about 256 km/h.
  maximumSpeed = top != 0 ? r * kTwoPi * (maxEngineRPM / top * 60 / 1000) : 0;

  if (e) producedEngineTorque = e->producedTorqueAsNM;
  if (g) producedGearboxTorque = g->producedTorqueAsNM;
  if (d) producedDifferentialTorque = d->producedTorqueAsNM;
}

void VEKO_CarController::OnCollisionEnter(const engine::Collision& collision) {
  VEKO_Events::Event_OnVEKOCollision(this, collision);
  // Damage is told only about the first touch; continued contact reaches the particles as
  // scraping.
  if (VEKO_Damage* d = Damage()) d->OnCollision(collision);
  if (VEKO_Particles* p = Particles()) p->OnCollision(collision);
  if (VEKO_Audio* a = Audio()) a->OnCollision(collision);
}

void VEKO_CarController::OnCollisionStay(const engine::Collision& collision) {
  // Raises the same event as the first touch, so listeners hear it repeatedly while contact lasts.
  VEKO_Events::Event_OnVEKOCollision(this, collision);
  if (VEKO_Particles* p = Particles()) p->OnScrape(collision);
}

void VEKO_CarController::OnCollisionExit(const engine::Collision& collision) {
  if (VEKO_Particles* p = Particles()) p->OnScrapeEnd(collision);
}
