#pragma once
// One wheel of a car: hands the axle's torques and steering to the physics wheel and sets its grip per ground.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"

class VEKO_Axle;
class VEKO_SkidmarksManager;

namespace veko {

// Bit for bit: a pose written again with the same value need not be written, and -0 is not 0 here.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(sizeof(T) % 4 == 0);
  constexpr size_t n = sizeof(T) / 4;
  uint32_t x[n], y[n];
  std::memcpy(x, &a, sizeof(T));
  std::memcpy(y, &b, sizeof(T));
  uint32_t d = 0;
  for (size_t i = 0; i < n; ++i) d |= x[i] ^ y[i];
  return d == 0;
}

// The spin-and-steer rotation of a wheel visual with the steer's sine and cosine kept while its angle holds:
// steering is still for most frames. The same values as veko::EulerXY.
struct SteerTurn {
  uint32_t bits = 0;  ///< the steer angle the pair is for; 0 is +0 degrees
  float s = 0, c = 1;
  engine::Quaternion EulerXY(float xDeg, float yDeg) {
    if (std::bit_cast<uint32_t>(yDeg) != bits) {
      const float hy = yDeg * engine::Mathf::Deg2Rad * 0.5f;
      s = std::sin(hy);
      c = std::cos(hy);
      bits = std::bit_cast<uint32_t>(yDeg);
    }
    const float hx = xDeg * engine::Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    return {c * sx, s * cx, -(s * sx), c * cx};
  }
};

// std::fmod(degrees, 360) to the bit, without the call for a spin that ran less than one turn past either end:
// there x - 360 (x + 360 below) is exact, so it is fmod's own result. -360 itself is left to fmod, which
// gives -0 there.
inline float WrapTurn(float degrees) {
  if (degrees < 360.0f && degrees > -360.0f) return degrees;
  if (degrees >= 360.0f && degrees < 720.0f) return degrees - 360.0f;
  if (degrees < -360.0f && degrees > -720.0f) return degrees + 360.0f;
  return std::fmod(degrees, 360.0f);
}

}  // namespace veko

namespace engine {
class AudioSource;
class AudioClip;
class Terrain;
}  // namespace engine

class VEKO_WheelCollider : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelCollider, VEKO_Component)

  engine::Ref<VEKO_Axle> connectedAxle;  ///< written by the axle at each of its steps
  engine::WheelHit wheelHit;             ///< last ground contact
  bool alignWheels = true;
  bool isGrounded = false;
  bool isSkidding = false;
  int groundIndex = 0;    ///< entry of the ground table
  float motorTorque = 0;  ///< N·m collected since the last step
  float brakeTorque = 0;  ///< N·m collected since the last step
  float handbrakeInput = 0;
  engine::Ref<engine::Transform> wheelModel;  ///< the visual wheel; a pivot around it after start
  float wheelRotation = 0;                    ///< degrees
  float camber = 0;                           ///< degrees
  float caster = 0;                           ///< degrees
  float offset = 0;                           ///< metres towards the car's centre line
  float totalWheelTemp = 20;                  ///< °C, 20..125
  float totalSlip = 0;
  float wheelSlipAmountSideways = 0;
  float wheelSlipAmountForward = 0;
  float bumpForce = 0;  ///< N
  float oldForce = 0;   ///< N
  bool drawSkid = true;
  int lastSkidmarkIndex = -1;
  engine::WheelFrictionCurve forwardFrictionCurve;
  engine::WheelFrictionCurve sidewaysFrictionCurve;
  engine::Ref<engine::AudioSource> skidAudioSource;
  float cutTractionESP = 0;
  float cutTractionTCS = 0;
  float cutBrakeABS = 0;
  bool deflated = false;
  bool driftMode = false;

 private:
  engine::Ref<engine::WheelCollider> wheelColliderCache_;
  veko::SteerTurn steerTurn_;
  // The model's local pose as last written (the rotation as given and as the transform keeps it).
  bool posed_ = false;
  engine::Vector3 posedPosition_;
  engine::Quaternion posedGiven_, posedKept_;

 public:
  // Setup values and what only a skid, a drift or a flat tyre reads come last, off the lines every step reads.
  float steerInput = 0;
  float width = 0.25f;               ///< skid-mark width, metres
  int lastSkidmarkGroundIndex = -1;  ///< ground of lastSkidmarkIndex
  engine::WheelFrictionCurve defaultForwardFrictionCurve;
  engine::WheelFrictionCurve defaultSidewaysFrictionCurve;
  std::shared_ptr<engine::AudioClip> skidClip;
  float skidVolume = 0;
  float deflatedRadiusMultiplier = 0.8f;
  float deflatedStiffnessMultiplier = 0.5f;
  float defaultRadius = -1;  ///< -1 until the first deflation
  float minForwardStiffness = 0.75f;
  float maxForwardStiffness = 1.25f;
  float minSidewaysStiffness = 0.45f;
  float maxSidewaysStiffness = 1.0f;
  float driftFactor = 0;

  CD_FIELDS(alignWheels, wheelModel, width, camber, caster, offset, drawSkid, deflatedRadiusMultiplier,
            deflatedStiffnessMultiplier, driftMode, minForwardStiffness, maxForwardStiffness, minSidewaysStiffness,
            maxSidewaysStiffness)

  // The physics wheel on this object; nullptr when there is none. Read many times a step, so a live cache
  // answers inline.
  engine::WheelCollider* WheelCollider() {
    if (engine::WheelCollider* hit = wheelColliderCache_.get()) return hit;
    return FindWheelCollider();
  }

  // Asked by the axles for every wheel each step: inline, a request is a handle check and an add.
  void AddMotorTorque(float torque) {
    if (PlatformEnabled()) motorTorque += torque;
  }
  void AddBrakeTorque(float torque) {
    if (PlatformEnabled()) brakeTorque += torque;
  }
  void AddHandbrakeTorque(float torque) {
    if (!PlatformEnabled()) return;
    brakeTorque += torque;
    handbrakeInput += engine::Mathf::Clamp(torque / 1000.0f, 0.0f, 1.0f);
  }
  void ApplySteering(float steering);
  void CutTractionESP(float cutTraction);
  void CutTractionTCS(float cutTraction);
  void CutBrakeABS(float cutBrake);
  void SetFrictionCurvesForward(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue);
  void SetFrictionCurvesSideways(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue);
  void Deflate();
  void Inflate();
  void Reload();
  static engine::Vector3 ConvertToSplatMapCoordinate(const engine::Terrain& terrain, engine::Vector3 position);
  // Setup: places the wheel on its visual model.
  void AlignWheel();
  // Setup: writes the default physics-wheel settings.
  void Reset() override;

  CD_METHODS(Deflate, Inflate)

  void ReloadOnEnable() override;
  void AttachToCarController() override;
  void StartComponent() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  engine::WheelCollider* FindWheelCollider();
  bool PlatformEnabled() {
    engine::WheelCollider* wc = WheelCollider();
    return wc && wc->enabled();
  }
  void ApplyFixedWheelSettings();
  void MotorTorque(engine::WheelCollider& wc);
  void BrakeTorque(engine::WheelCollider& wc);
  void GroundMaterial(engine::WheelCollider& wc, VEKO_GroundMaterials* table);
  void TerrainGround(const VEKO_GroundMaterials& table, const engine::PhysicsMaterial* material);
  void Frictions(engine::WheelCollider& wc, const VEKO_GroundMaterials::GroundMaterialFrictions& ground, float dt);
  void Drift(float dt);
  void SkidMarks(const VEKO_GroundMaterials::GroundMaterialFrictions& ground, float dt);
  void LaySkidMark(const VEKO_GroundMaterials::GroundMaterialFrictions& ground, float dt);
  void WheelTemp(float dt);
  void SkidSound(const VEKO_GroundMaterials::GroundMaterialFrictions& ground);
  void PlaySkid(engine::AudioSource& source, const VEKO_GroundMaterials::GroundMaterialFrictions& ground, float over);
  void WheelAlign(float dt);
  // The model's world pose worked out and written, for a model hung elsewhere or under a scaled chain.
  void PoseWorld(engine::Transform& model, engine::WheelCollider& wc);
  // Writes the model's local pose unless it already holds exactly that one (a wheel at rest).
  void PoseModel(engine::Transform& model, engine::Vector3 local, engine::Quaternion rotation);

  std::string skidClipName_;
  engine::Ref<VEKO_SkidmarksManager> skidmarks_;
};
