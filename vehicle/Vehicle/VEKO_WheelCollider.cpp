/*
 * Runs one wheel: torque, brake and grip go into the physics wheel, and slip comes back out as
 * skid marks, tyre heat and sound. In FixedUpdate the torques come first and use the slip of the
 * step before; the ground lookup then fills wheelHit and groundIndex, Frictions updates slip and
 * curves, and the effects read those results. Drive, brake, handbrake and cut requests are cleared
 * after use, so callers renew them every step. Update separately poses the visible model from the
 * physics wheel.
 */
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Terrain.h"
#include "vehicle/Audio/VEKO_AudioSource.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Manager/VEKO_SkidmarksManager.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_WheelCollider)

using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using Ground = VEKO_GroundMaterials::GroundMaterialFrictions;

namespace {

// Tangent products of the steering geometry: the inner wheel of a turn steers more.
constexpr float kSteerInner = 0.017453292f * 2.55f * 25.906507f;
// The factors come to about 1.153 for the inner wheel and 0.921 for the outer one.
constexpr float kSteerOuter = 0.017453292f * 2.55f * 20.695452f;

// The share is clamped to 1, so a long step lands on the target instead of passing it.
float MoveToward(float value, float target, float f) { return value + (target - value) * Clamp01(f); }

// The ground entry for an index; entry 0, or the record's defaults, when the index has no entry.
const Ground& GroundEntry(VEKO_GroundMaterials* table, int index) {
  // Static because a reference to it is returned and has to outlive the call.
  static const Ground fallback;
  if (!table || table->frictions.empty()) return fallback;
  if (index < 0 || index >= static_cast<int>(table->frictions.size())) return table->frictions[0];
  return table->frictions[static_cast<size_t>(index)];
}

}  // namespace

engine::WheelCollider* VEKO_WheelCollider::FindWheelCollider() {
  wheelColliderCache_.Reset(GetComponent<engine::WheelCollider>());
  return wheelColliderCache_.get();
}

// For 20 degrees the right wheel turns about 23.1 and the left about 18.4; for -20 the roles swap,
// since the left wheel is then on the inside. The side comes from the sign of the local x
// position.
void VEKO_WheelCollider::ApplySteering(float steering) {
  engine::WheelCollider* wc = WheelCollider();
  if (!wc || !wc->enabled()) return;
  bool rightSide = transform().localPosition().x >= 0;
  if (steering == 0) wc->steerAngle = 0;
  else if (steering > 0)
    wc->steerAngle = steering * (rightSide ? kSteerInner : kSteerOuter);
  else
    wc->steerAngle = steering * (rightSide ? kSteerOuter : kSteerInner);
}

// The three cut requests replace an earlier value instead of adding to it, and last until the next
// torque step. While PlatformEnabled is false they are ignored.
void VEKO_WheelCollider::CutTractionESP(float cutTraction) {
  if (PlatformEnabled()) cutTractionESP = cutTraction;
}

void VEKO_WheelCollider::CutTractionTCS(float cutTraction) {
  if (PlatformEnabled()) cutTractionTCS = cutTraction;
}

void VEKO_WheelCollider::CutBrakeABS(float cutBrake) {
  if (PlatformEnabled()) cutBrakeABS = cutBrake;
}

void VEKO_WheelCollider::SetFrictionCurvesForward(float extremumSlip, float extremumValue, float asymptoteSlip,
                                                  float asymptoteValue) {
  // The default copy has to change too, because Drift computes its values from it. The stiffness
  // is filled in by Frictions before the curve reaches the physics wheel.
  forwardFrictionCurve = engine::WheelFrictionCurve{extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0};
  defaultForwardFrictionCurve = forwardFrictionCurve;
}

void VEKO_WheelCollider::SetFrictionCurvesSideways(float extremumSlip, float extremumValue, float asymptoteSlip,
                                                   float asymptoteValue) {
  sidewaysFrictionCurve = engine::WheelFrictionCurve{extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0};
  defaultSidewaysFrictionCurve = sidewaysFrictionCurve;
}

void VEKO_WheelCollider::Deflate() {
  engine::WheelCollider* wc = WheelCollider();
  if (!wc || !wc->enabled() || deflated) return;
  deflated = true;
  // -1 marks a radius not yet recorded. Storing it before the change keeps repeated punctures from
  // shrinking the wheel further each time and gives Inflate the value to return to.
  if (defaultRadius == -1) defaultRadius = wc->radius;
  wc->radius = deflatedRadiusMultiplier * defaultRadius;
  VEKO_CarController* car = CarController();
  if (engine::RigidBody* body = car ? car->Rigid() : nullptr) {
    // A random sideways jolt of up to 25 to either side, applied at the wheel.
    float r = world().random().Range(-1.0f, 1.0f);
    body->AddForceAtPosition(transform().right() * r * 25.0f, transform().position(), engine::ForceMode::Acceleration);
  }
  if (car) car->OnWheelDeflated();
}

void VEKO_WheelCollider::Inflate() {
  engine::WheelCollider* wc = WheelCollider();
  // Does nothing on a wheel that is not flat, so the car is told of real changes alone.
  if (!wc || !wc->enabled() || !deflated) return;
  deflated = false;
  if (defaultRadius != -1) wc->radius = defaultRadius;
  if (VEKO_CarController* car = CarController()) car->OnWheelInflated();
}

// Drops requests, slip and the skid strip. A flat tyre stays flat and the tyre temperature is
// kept.
void VEKO_WheelCollider::Reload() {
  cutTractionESP = cutTractionTCS = cutBrakeABS = 0;
  bumpForce = oldForce = wheelRotation = 0;
  motorTorque = brakeTorque = steerInput = handbrakeInput = 0;
  wheelSlipAmountForward = wheelSlipAmountSideways = totalSlip = 0;
  skidVolume = 0;
  lastSkidmarkIndex = -1;
}

// Turns a world position into cells of the terrain's layer map: 250 units from the origin of a
// terrain 1000 wide with 512 cells gives 128. The result is not limited to the map, so the caller
// checks the range; missing data or a zero size gives the first cell.
Vector3 VEKO_WheelCollider::ConvertToSplatMapCoordinate(const engine::Terrain& terrain, Vector3 position) {
  Vector3 origin = terrain.GetPosition();
  const engine::TerrainData* data = terrain.terrainData.get();
  if (!data || data->size.x == 0 || data->size.z == 0) return Vector3::zero();
  return {(position.x - origin.x) / data->size.x * static_cast<float>(data->alphamapWidth), 0,
          (position.z - origin.z) / data->size.z * static_cast<float>(data->alphamapHeight)};
}

void VEKO_WheelCollider::ApplyFixedWheelSettings() {
  VEKO_Settings* settings = VEKOSettings();
  if (!settings || !settings->useFixedWheelColliders) return;
  engine::WheelCollider* wc = WheelCollider();
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!wc || !body) return;
  // Ties the wheel's mass to the body's: a 1500 kg car gets 60 kg wheels.
  wc->mass = body->mass / 25.0f;
  wc->ConfigureVehicleSubsteps(5, 9, 6);
}

void VEKO_WheelCollider::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  ApplyFixedWheelSettings();
}

void VEKO_WheelCollider::AttachToCarController() {
  VEKO_Component::AttachToCarController();
  if (!wheelModel) {
    engine::Log::ErrorText("Wheel model is not selected for " + sceneObject().name() +
                           ". Disabling this wheelcollider.");
    SetEnabled(false);
  }
}

void VEKO_WheelCollider::StartComponent() {
  VEKO_Component::StartComponent();
  // Repeated here although enabling does it too: a call that finds no body yet changes nothing.
  ApplyFixedWheelSettings();
  if (engine::WheelCollider* wc = WheelCollider()) {
    // The curves set on the physics wheel become both the working curves and the defaults that
    // drifting starts from.
    forwardFrictionCurve = defaultForwardFrictionCurve = wc->forwardFriction;
    sidewaysFrictionCurve = defaultSidewaysFrictionCurve = wc->sidewaysFriction;
  }
  VEKO_CarController* car = CarController();
  // A wheel without a car puts its sound on the topmost object of its own hierarchy.
  engine::SceneObject& root = car ? car->sceneObject() : *sceneObject().root();
  skidAudioSource.Reset(
      VEKO_AudioSource::NewAudioSource(root, "Skid Sound AudioSource", 5, 50, 0, nullptr, true, true, false));

  engine::Transform* model = wheelModel.get();
  if (!model) return;
  // The model's own origin may lie off its centre, which would make it wobble when turned. A pivot
  // at the centre of its bounds is put between the model and its parent, and from here on
  // wheelModel means that pivot.
  engine::SceneObject& pivot = world().CreateObject("Pivot_" + model->sceneObject().name());
  pivot.transform().SetPositionAndRotation(VEKO_GetBounds::GetBoundsCenter(*model), transform().rotation());
  // Must come before the model moves under the pivot, while its parent is still the original one.
  pivot.SetParent(model->sceneObject().parent(), true);
  model->sceneObject().SetParent(&pivot, true);
  wheelModel.Reset(&pivot.transform());
}

// The step's parts are one pass over the wheel: inlined, they share what they read, and only the rare
// branches (terrain layers, drift, laying a mark, a skid sounding) are calls of their own.
void VEKO_WheelCollider::FixedUpdate() {
  engine::WheelCollider* wc = WheelCollider();
  if (!wc || !wc->enabled()) return;
  float dt = engine::Time::fixedDeltaTime();
  // Runs ahead of Frictions, so the cuts work with the slip smoothed in the previous step.
  MotorTorque(*wc);
  BrakeTorque(*wc);
  VEKO_GroundMaterials* table = VEKOGroundMaterials();
  GroundMaterial(*wc, table);
  // The ground's entry, looked up once: nothing below changes the ground index.
  const Ground& ground = GroundEntry(table, groundIndex);
  Frictions(*wc, ground, dt);
  SkidMarks(ground, dt);
  WheelTemp(dt);
  SkidSound(ground);
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::MotorTorque(engine::WheelCollider& wc) {
  float T = motorTorque;
  bool cutToZero = false;
  if (cutTractionESP != 0) {
    // The cut grows with sideways slip: 400 N·m with a cut of 0.5 at 0.4 slip loses 80 and leaves
    // 320.
    T -= std::max(0.0f, T * cutTractionESP * std::fabs(wheelSlipAmountSideways));
    if (T < 0) T = 0;
  }
  // Forward slip up to 0.05 counts as normal rolling and is not cut.
  if (cutTractionTCS != 0 && std::fabs(wheelSlipAmountForward) > 0.05f) {
    float s = std::fabs(wheelSlipAmountForward) * cutTractionTCS;
    // The rolling direction decides which sign of torque is reduced. At 0.5 slip and full cut, 400
    // becomes 200 on a wheel rolling forwards, and -400 becomes -200 on one rolling backwards.
    if (wc.rpm() >= 0) {
      T -= std::max(0.0f, T * s);
      if (T < 0) {
        T = 0;
        cutToZero = true;
      }
    } else {
      T = std::min(0.0f, T + std::max(0.0f, -T * s));
    }
  }
  // A cut can shrink the torque but not turn it round. A request from -1 up to 0 counts as no
  // reverse drive and comes out as zero.
  if (!cutToZero) T = motorTorque < -1 ? std::min(T, 0.0f) : std::max(T, 0.0f);
  wc.motorTorque = T;
  // Cleared after use: without a new request the wheel gets no drive in the next step.
  cutTractionESP = cutTractionTCS = motorTorque = 0;
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::BrakeTorque(engine::WheelCollider& wc) {
  float B = brakeTorque;
  if (cutBrakeABS != 0) {
    // The cut is a share of the torque: 0.25 of 1000 leaves 750, and 1 or more releases the brake.
    B -= std::max(0.0f, B * cutBrakeABS);
    B = std::max(B, 0.0f);
  }
  wc.brakeTorque = std::max(B, 0.0f);
  cutBrakeABS = brakeTorque = 0;
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::GroundMaterial(engine::WheelCollider& wc,
                                                                      VEKO_GroundMaterials* table) {
  isGrounded = wc.GetGroundHit(wheelHit);
  engine::Collider* collider = wheelHit.collider.get();
  // A wheel in the air, or a contact without usable data, falls back to entry 0. A contact point
  // at the world origin counts as no contact.
  if (!isGrounded || wheelHit.point.sqrMagnitude() < 1e-10f || !collider || !table) {
    groundIndex = 0;
    return;
  }
  const engine::PhysicsMaterial* material = collider->sharedMaterial();
  // The last entry for the material wins: searched from the end, the first found is the one.
  for (size_t i = table->frictions.size(); i-- > 0;)
    if (table->frictions[i].groundMaterial.get() == material) {
      groundIndex = static_cast<int>(i);
      return;
    }
  // Reached when no plain ground entry has this material, so terrain layers are searched last.
  TerrainGround(*table, material);
}

void VEKO_WheelCollider::TerrainGround(const VEKO_GroundMaterials& table, const engine::PhysicsMaterial* material) {
  VEKO_SceneManager* registry = VEKOSceneManager();
  // Until the scene's terrains have been read there are no layer maps to look at.
  if (!registry || !registry->terrainsInitialized) {
    groundIndex = 0;
    return;
  }
  for (const auto& tf : table.terrainFrictions) {
    if (tf.groundMaterial.get() != material) continue;
    const VEKO_SceneManager::Terrains* found = nullptr;
    for (const auto& t : registry->terrains)
      if (t.terrainCollider == material) {
        found = &t;
        break;
      }
    // A material listed in the table but absent from the scene's terrains leaves the ground index
    // as it was.
    if (!found || !found->terrain) continue;
    Vector3 cell = ConvertToSplatMapCoordinate(*found->terrain, transform().position());
    int x = static_cast<int>(std::trunc(cell.x));
    int z = static_cast<int>(std::trunc(cell.z));
    // Beyond the terrain's map the wheel keeps the ground it had.
    if (x < 0 || z < 0 || x >= found->alphamapWidth || z >= found->alphamapHeight) continue;
    int layer = groundIndex;
    int layers = static_cast<int>(found->mNumTextures);
    // The last layer with any weight wins, whatever its strength: weights of 0.9, 0.1 and 0 select
    // layer 1.
    for (int k = 0; k < layers; ++k)
      if (found->mSplatmapData.at(z, x, k) > 0) layer = k;
    // Guards the lookup below, as a terrain may have more layers than the table has indexes for.
    if (layer < 0 || layer >= static_cast<int>(tf.splatmapIndexes.size())) continue;
    groundIndex = tf.splatmapIndexes[static_cast<size_t>(layer)].index;
  }
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::Frictions(engine::WheelCollider& wc, const Ground& ground,
                                                                 float dt) {
  // Slip follows the contact by 10% per 0.02 s step: from 0 towards 0.5 the first step gives 0.05.
  // This keeps marks and sound from flickering, and in the air the slip fades instead of stopping
  // dead.
  float f = 5 * dt;
  if (isGrounded) {
    wheelSlipAmountForward = MoveToward(wheelSlipAmountForward, wheelHit.forwardSlip, f);
    wheelSlipAmountSideways = MoveToward(wheelSlipAmountSideways, wheelHit.sidewaysSlip, f);
    totalSlip = MoveToward(totalSlip, std::fabs(wheelHit.forwardSlip) + std::fabs(wheelHit.sidewaysSlip), f);
  } else {
    wheelSlipAmountForward = MoveToward(wheelSlipAmountForward, 0, f);
    wheelSlipAmountSideways = MoveToward(wheelSlipAmountSideways, 0, f);
    totalSlip = MoveToward(totalSlip, 0, f);
  }
  // Slip short of the peak of the tyre's curve is the tyre gripping: a hard launch runs at about 0.3 forward
  // slip through the whole of first gear. Only a tyre past its peak slides, smokes and marks the road.
  const bool pastPeak = std::fabs(wheelSlipAmountForward) >= forwardFrictionCurve.extremumSlip ||
                        std::fabs(wheelSlipAmountSideways) >= sidewaysFrictionCurve.extremumSlip;
  // Both must hold: the slip the ground asks for and a tyre past its peak. Marks depend on this
  // flag, while the sound looks at totalSlip alone.
  isSkidding = totalSlip >= ground.slip && pastPeak;
  forwardFrictionCurve.stiffness = ground.forwardStiffness;
  VEKO_Axle* axle = connectedAxle.get();
  float helped = axle ? axle->tractionHelpedSidewaysStiffness : 1.0f;
  // A full handbrake takes a fifth of the sideways grip. The factor from the axle is written by
  // the stability part's traction helper and is 1 when it does not act.
  sidewaysFrictionCurve.stiffness = helped * ground.sidewaysStiffness * (1 - handbrakeInput / 5);
  handbrakeInput = 0;
  // Has to follow the assignments above: the stiffness is fresh every step, so the factor does not
  // build up.
  if (deflated) {
    forwardFrictionCurve.stiffness *= deflatedStiffnessMultiplier;
    sidewaysFrictionCurve.stiffness *= deflatedStiffnessMultiplier;
  }
  // Changes the peak and end values of the curves, not the stiffness, and must run before the
  // curves are handed over below.
  if (driftMode) Drift(dt);
  wc.forwardFriction = forwardFrictionCurve;
  wc.sidewaysFriction = sidewaysFrictionCurve;
  wc.wheelDampingRate = ground.damp;
}

void VEKO_WheelCollider::Drift(float dt) {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (!body) return;
  Vector3 v = transform().InverseTransformDirection(body->velocity());
  // Builds up with the square of the sideways speed: at 5 the target is 25 / 50 = 0.5.
  driftFactor = MoveToward(driftFactor, v.x * v.x / 50.0f, 5 * dt);
  if (wheelHit.forwardSlip > 0) driftFactor += 0.5f * std::fabs(wheelHit.forwardSlip);

  const engine::WheelFrictionCurve& D = defaultForwardFrictionCurve;
  float lo = minForwardStiffness, hi = maxForwardStiffness;
  // Wheels behind the part's origin lose peak grip but gain grip in a full slide; front wheels
  // lose twice as much of both and may fall to half the minimum. With a factor of 0.2, a default
  // peak of 1 becomes 0.8 at the rear and 0.6 in front, if the limits allow it.
  if (transform().localPosition().z < 0) {
    forwardFrictionCurve.extremumValue = Clamp(D.extremumValue - driftFactor, lo, hi);
    forwardFrictionCurve.asymptoteValue = Clamp(D.asymptoteValue + driftFactor, lo, hi);
  } else {
    forwardFrictionCurve.extremumValue = Clamp(D.extremumValue - 2 * driftFactor, 0.5f * lo, hi);
    forwardFrictionCurve.asymptoteValue = Clamp(D.asymptoteValue - 2 * driftFactor, 0.5f * lo, hi);
  }
  const engine::WheelFrictionCurve& S = defaultSidewaysFrictionCurve;
  // Worked out from the default curve, so the loss does not add up from step to step.
  sidewaysFrictionCurve.extremumValue =
      Clamp(S.extremumValue - driftFactor, minSidewaysStiffness, maxSidewaysStiffness);
  sidewaysFrictionCurve.asymptoteValue =
      Clamp(S.asymptoteValue - driftFactor, minSidewaysStiffness, maxSidewaysStiffness);
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::SkidMarks(const Ground& ground, float dt) {
  if (!drawSkid) return;
  // Most steps a wheel neither skids nor may lay a mark: that is known before the ground and the body are read.
  if (!isSkidding || !isGrounded) {
    // -1 means there is no mark to continue from, so a later skid does not carry on an index from
    // before the gap.
    lastSkidmarkIndex = -1;
    return;
  }
  LaySkidMark(ground, dt);
}

void VEKO_WheelCollider::LaySkidMark(const Ground& ground, float dt) {
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  Vector3 velocity = body ? body->velocity() : Vector3::zero();
  // Moves the contact point ahead by one step of travel: 0.4 at a speed of 20 and 0.02 s.
  Vector3 p = wheelHit.point + velocity * dt;
  // A slow or standing car leaves no marks, nor does a contact without a normal or with a point
  // close to the world origin.
  bool lay = isSkidding && totalSlip > ground.slip && velocity.magnitude() > 0.1f && isGrounded &&
             wheelHit.normal.sqrMagnitude() >= 1e-10f && wheelHit.point.sqrMagnitude() >= 1e-10f &&
             p.sqrMagnitude() >= 1e-10f && p.magnitude() >= 0.1f;
  if (!lay) {
    lastSkidmarkIndex = -1;
    return;
  }
  // The scene's one manager stays the one while it lives: a live handle answers without the instance lock.
  VEKO_SkidmarksManager* skids = skidmarks_.get();
  if (!skids) {
    skids = VEKO_SkidmarksManager::Instance();
    skidmarks_.Reset(skids);
  }
  lastSkidmarkIndex =
      skids ? skids->AddSkidMark(p, wheelHit.normal, totalSlip - ground.slip, width, lastSkidmarkIndex, groundIndex,
                                 lastSkidmarkGroundIndex)
            : -1;
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::WheelTemp(float dt) {
  // At a slip of 0.15 the heating of 1.5 per second equals the cooling below, so more slip than
  // that warms the tyre: 0.5 gives a net 3.5 per second. The result is kept between 20 and 125.
  if (totalSlip >= 0.15f) totalWheelTemp += dt * 10 * totalSlip;
  totalWheelTemp -= 1.5f * dt;
  totalWheelTemp = Clamp(totalWheelTemp, 20.0f, 125.0f);
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::SkidSound(const Ground& ground) {
  float over = totalSlip - ground.slip;
  if (engine::AudioSource* source = skidAudioSource.get()) {
    if (over > 0) {
      PlaySkid(*source, ground, over);
    } else {
      // Below the ground's slip limit the source is silenced and stopped, so a later skid starts
      // it afresh.
      source->volume = 0;
      source->pitch = 1;
      if (source->isPlaying()) source->Stop();
    }
  }
  // The change in contact load since the last step. The old value must be replaced after the
  // subtraction, or the result would be zero.
  bumpForce = wheelHit.force - oldForce;
  oldForce = wheelHit.force;
}

void VEKO_WheelCollider::PlaySkid(engine::AudioSource& source, const Ground& ground, float over) {
  // The clip is loaded only when the ground's sound name changes, not on every step of a skid.
  if (skidClipName_ != ground.groundSound) {
    skidClipName_ = ground.groundSound;
    skidClip = skidClipName_.empty() ? nullptr : engine::Assets::Load<engine::AudioClip>(skidClipName_);
  }
  skidVolume = ground.volume;
  if (source.clip != skidClip) source.clip = skidClip;
  if (!source.isPlaying()) source.Play();
  VEKO_CarController* car = CarController();
  engine::RigidBody* body = car ? car->Rigid() : nullptr;
  if (body && body->velocity().magnitude() > 0.1f) {
    // Loudness and pitch follow the slip beyond the limit: 0.5 gives half the ground's volume and
    // a pitch of 0.85. Past 1 they rise no further.
    source.volume = skidVolume * Clamp01(over);
    source.pitch = 0.7f + 0.3f * Clamp01(over);
  } else {
    // With the car almost still, or without a body, the source goes on playing silently.
    source.volume = 0;
    source.pitch = 1;
  }
}

void VEKO_WheelCollider::Update() {
  if (alignWheels) WheelAlign(engine::Time::deltaTime());
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::WheelAlign(float dt) {
  engine::Transform* model = wheelModel.get();
  engine::WheelCollider* wc = WheelCollider();
  if (!model || !wc) return;
  bool on = wc->enabled();
  // The model is shown and hidden together with the physics wheel; the comparison avoids a
  // needless call every frame.
  if (model->sceneObject().activeSelf() != on) model->sceneObject().SetActive(on);
  if (!on) return;
  const engine::Transform& self = transform();
  // One rpm is 6 degrees per second, so 100 rpm over 0.02 s turns the model by 12 degrees.
  wheelRotation = veko::WrapTurn(wheelRotation + wc->rpm() * 6 * dt);
  // A model held by the wheel itself, on a chain without scale, is posed in the wheel's own frame (the physics
  // wheel is this object's own, so that frame is its frame too): the hub there needs no world pose, the offset
  // goes along the axle, camber about the wheel's forward and caster about its right, each turning the model
  // about its own centre.
  if (model->parent() != &self || !veko::UnitScaleChain(self)) {
    PoseWorld(*model, *wc);
    return;
  }
  Vector3 local = wc->hubLocalPosition();
  engine::Quaternion rotation = steerTurn_.EulerXY(wheelRotation, wc->steerAngle);
  // The side matters only to a set-up angle or offset: most wheels have none and leave the wheel's pose unread.
  if (offset != 0 || camber != 0 || caster != 0) {
    const bool rightSide = self.localPosition().x >= 0;
    // A positive offset draws both wheels towards the car's centre line, hence the opposite signs.
    if (offset != 0) local.x += rightSide ? -offset : offset;
    // Multiplied from the left, so the tilt applies to the wheel already spun and steered and does
    // not rotate with the spin. Opposite signs mirror the two sides.
    if (camber != 0) rotation = engine::Quaternion::AngleAxis(rightSide ? camber : -camber, Vector3::forward()) * rotation;
    if (caster != 0)
      rotation = engine::Quaternion::AngleAxis(rightSide ? caster : -caster, Vector3::right()) * rotation;
  }
  PoseModel(*model, local, rotation);
}

void VEKO_WheelCollider::PoseWorld(engine::Transform& model, engine::WheelCollider& wc) {
  // The whole world pose first, then one write.
  const engine::Transform& self = transform();
  const bool rightSide = self.localPosition().x >= 0;
  Vector3 position = wc.hubPosition();
  engine::Quaternion base = self.rotation();
  engine::Quaternion rotation = base * steerTurn_.EulerXY(wheelRotation, wc.steerAngle);
  Vector3 right = base * Vector3::right();
  if (offset != 0) position = position + right * (rightSide ? -offset : offset);
  if (camber != 0)
    rotation = engine::Quaternion::AngleAxis(rightSide ? camber : -camber, base * Vector3::forward()) * rotation;
  if (caster != 0) rotation = engine::Quaternion::AngleAxis(rightSide ? caster : -caster, right) * rotation;
  // The remembered local pose no longer describes the model, so the next local pose has to be
  // written in full.
  posed_ = false;
  model.SetPositionAndRotation(position, rotation);
}

[[gnu::always_inline]] inline void VEKO_WheelCollider::PoseModel(engine::Transform& model, Vector3 local,
                                                                 engine::Quaternion rotation) {
  // The write is skipped only if the request is unchanged and the model still holds what was
  // stored. Checking the model as well notices a pose changed by other code.
  if (posed_ && veko::SameBits(local, posedPosition_) && veko::SameBits(rotation, posedGiven_) &&
      veko::SameBits(model.localPosition(), posedPosition_) && veko::SameBits(model.localRotation(), posedKept_))
    return;
  model.SetLocalPosition(local);
  model.SetLocalRotation(rotation);  // the first write marked the model dirty, this one only stamps it
  posed_ = true;
  // Read back after writing, since the stored rotation may differ in its bits from the one given;
  // comparing against the request alone could then never match.
  posedPosition_ = model.localPosition();
  posedGiven_ = rotation;
  posedKept_ = model.localRotation();
}

// Fits the physics wheel to the model's size and place. It needs the wheel enabled and a model
// assigned, and does nothing otherwise.
void VEKO_WheelCollider::AlignWheel() {
  engine::WheelCollider* wc = WheelCollider();
  engine::Transform* model = wheelModel.get();
  if (!wc || !wc->enabled() || !model) return;
  float scaleY = sceneObject().root()->transform().lossyScale().y;
  // Avoids dividing the radius by zero for a flattened root.
  if (scaleY == 0) scaleY = 1;
  transform().SetPosition(VEKO_GetBounds::GetBoundsCenter(*model));
  // Raises the wheel by the travel left above the spring's rest point, so it settles where the
  // model is: 0.2 of travel with a target of 0.5 at scale 1 gives 0.1.
  transform().SetPosition(transform().position() + transform().up() * (wc->suspensionDistance * scaleY *
                                                                       (1 - wc->suspensionSpring.targetPosition)));
  // The bounds are in world size, while the radius is scaled by the hierarchy, so the scale is
  // divided out.
  wc->radius = VEKO_GetBounds::MaxBoundsExtent(*model) / scaleY;
}

// Writes starting values over whatever the physics wheel holds. StartComponent later copies the
// friction curves from there, so the peaks set here also decide when a tyre counts as skidding.
void VEKO_WheelCollider::Reset() {
  engine::WheelCollider* wc = WheelCollider();
  if (!wc) return;
  VEKO_Settings* settings = VEKO_Settings::Instance();
  if (settings && settings->useFixedWheelColliders)
    if (auto* body = GetComponentInParent<engine::RigidBody>(true)) wc->mass = body->mass / 25.0f;
  wc->forceAppPointDistance = 0.15f;
  wc->suspensionDistance = 0.2f;
  wc->suspensionSpring.spring = 45000;
  wc->suspensionSpring.damper = 2500;
  wc->forwardFriction.extremumSlip = 0.4f;
  wc->sidewaysFriction.extremumSlip = 0.35f;
}
