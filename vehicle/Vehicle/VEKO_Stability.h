/*
 * Declares the driving aids' settings and their results for the last step; FixedUpdate runs the
 * checks and helpers, which share the axles and hub lists taken in StartComponent.
 */
#pragma once
// The car's driving aids: ABS, ESP, TCS, steering, traction and angular-drag helpers, drift limiter and forces.
#include <vector>

#include "engine/math/Quaternion.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Base/VEKO_MainComponent.h"

class VEKO_Axles;
class VEKO_Axle;

class VEKO_Stability : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Stability, VEKO_Component)

  engine::Ref<VEKO_Axles> AxleManager;
  engine::Ref<VEKO_Axle> frontAxle;
  engine::Ref<VEKO_Axle> rearAxle;
  bool ABS = true;
  bool ESP = true;
  bool TCS = true;
  // Compared with forward slip times the axle's brake input, not with slip alone.
  float engageABSThreshold = 0.35f;
  // Compared with the summed sideways slip of an axle's two wheels.
  float engageESPThreshold = 0.5f;
  float engageTCSThreshold = 0.35f;
  // Share of the brake torque removed from a slipping wheel; 1 releases it fully.
  float ABSIntensity = 1;
  float ESPIntensity = 0.5f;
  float TCSIntensity = 1;
  // The three flags are rebuilt by their checks on every step in which the aid is switched on.
  bool ABSEngaged = false;
  bool ESPEngaged = false;
  bool TCSEngaged = false;
  bool steeringHelper = true;
  bool tractionHelper = true;
  bool angularDragHelper = false;
  bool driftAngleLimiter = false;
  float maxDriftAngle = 30;  ///< degrees
  // Share of the spin removed per second once maxDriftAngle is exceeded, applied in steps.
  float driftAngleCorrectionFactor = 3;
  float steerHelperStrength = 0.1f;
  float tractionHelperStrength = 0.1f;
  float angularDragHelperStrength = 0.1f;
  float driftAngle = 0;  ///< radians, signed
  float yawRate = 0;     ///< rad/s about the world vertical

  CD_FIELDS(ABS, ESP, TCS, engageABSThreshold, engageESPThreshold, engageTCSThreshold, ABSIntensity, ESPIntensity,
            TCSIntensity, steeringHelper, tractionHelper, angularDragHelper, driftAngleLimiter, maxDriftAngle,
            driftAngleCorrectionFactor, steerHelperStrength, tractionHelperStrength, angularDragHelperStrength)

  void Reload();
  void StartComponent() override;
  void FixedUpdate() override;

 private:
  void ESPCheck();
  void TCSCheck();
  void ABSCheck();
  void SteerHelper(VEKO_CarController& car, engine::RigidBody& body, const engine::Quaternion& q);
  void TractionHelper(engine::RigidBody& body, const engine::Quaternion& q);
  void AngularDragHelper();
  void LimitDriftAngle();
  void Drift();

  // The hub's own lists, so its refills show here.
  VEKO_MainComponent::AxleList* poweredAxles_ = nullptr;
  VEKO_MainComponent::AxleList* steeringAxles_ = nullptr;
  VEKO_MainComponent::AxleList* brakedAxles_ = nullptr;
  // Tells whether the three pointers above may be read; FixedUpdate nulls them when this handle is
  // empty. Any new code using them must keep that order.
  engine::Ref<VEKO_CarController> listsOwner_;
};
