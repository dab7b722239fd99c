/*
 * Holds the state through which the rig and its per-mode cameras cooperate. VEKO_FixedCamera and
 * VEKO_CinematicCamera reach this object as the scene manager's activePlayerCamera and read the
 * car from cameraTarget; the fixed camera writes its computed view angle back into
 * targetFieldOfView. Mode choice, look-back, orbit hold and rendering are plain flags: their
 * inline setters only store a value, which takes effect when later code reads it. Each CameraMode
 * value has a private method of the same name.
 */
#pragma once
// The player's chase camera rig: follows the player car in one of six modes, orbits and reacts to occlusion.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "vehicle/Base/VEKO_GenericComponent.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"

class VEKO_CarController;
class VEKO_HoodCamera;
class VEKO_WheelCamera;
class VEKO_FixedCamera;
class VEKO_CinematicCamera;
namespace engine {
// Declared only, since OccludingHit takes it by reference; code that reads a hit's members needs
// the physics header.
struct RaycastHit;
}  // namespace engine

class VEKO_Camera : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Camera, VEKO_GenericComponent)

  enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };
  // Variant within CameraMode::TPS; the field tPSMode starts at TPS2, not at the zero value.
  enum class TPSMode { TPS1 = 0, TPS2 = 1 };

  // The followed car and its cached anchors.
  struct CameraTarget {
    // The other cameras treat a null car as nothing to follow and leave their own transform alone
    // for that frame.
    engine::Ref<VEKO_CarController> playerVehicle;
    // Use HoodCamera() and WheelCamera() rather than these references, which are only the caches
    // behind them and start out empty.
    engine::Ref<VEKO_HoodCamera> hoodCameraCache;
    engine::Ref<VEKO_WheelCamera> wheelCameraCache;
    VEKO_HoodCamera* HoodCamera();
    VEKO_WheelCamera* WheelCamera();
  };

  CameraTarget cameraTarget;
  bool isRendering = true;
  engine::Ref<engine::Camera> actualCamera;
  engine::Ref<engine::SceneObject> pivot;
  std::shared_ptr<VEKO_Inputs> inputs;
  // Can be overwritten directly at any time by ChangeCamera(mode), so no code may assume it stays
  // the same from one frame to the next.
  CameraMode cameraMode = CameraMode::TPS;
  // Starts equal to cameraMode, so comparing the two shows no change at first. ChangeCamera(mode)
  // leaves this one alone, which keeps the difference visible until it is brought up to date.
  CameraMode lastCameraMode = CameraMode::TPS;
  TPSMode tPSMode = TPSMode::TPS2;
  bool TPSLockX = true, TPSLockY = true, TPSLockZ = false;
  bool TPSFreeFall = true;
  bool TPSDynamic = false;
  // The only one of the use...CameraMode switches that starts off; hood, wheel, fixed and
  // cinematic start on.
  bool useTopCameraMode = false;
  bool useHoodCameraMode = true;
  bool useOrbitInTPSCameraMode = true;
  bool useOrbitInHoodCameraMode = true;
  bool useOrbitOnlyHolding = true;
  // Written by the hold-orbit input handler and kept until the next call, so it stays true for as
  // long as no release is reported.
  bool orbitHolding = false;
  bool useWheelCameraMode = true;
  bool useFixedCameraMode = true;
  bool useCinematicCameraMode = true;
  bool useOrthoForTopCamera = false;
  bool useOcclusion = true;
  // -1 has every bit set, so as a layer mask it selects all layers.
  int occlusionLayerMask = -1;
  bool occluded = false;
  bool useAutoChangeCamera = false;
  float autoChangeCameraTimer = 0;            ///< seconds
  engine::Vector3 topCameraAngle{45, 45, 0};  ///< degrees
  float topCameraDistance = 100;              ///< metres
  float maximumZDistanceOffset = 10;          ///< metres
  float topForwardOffset = 0;
  engine::Vector3 topTargetPosition;
  int cameraDirection = 1;
  float TPSDistance = 6.5f;  ///< metres
  float TPSHeight = 1.5f;    ///< metres
  float TPSRotationDamping = 0.5f;
  float TPSTiltMaximum = 15;  ///< degrees
  float TPSTiltMultiplier = 1;
  float TPSYaw = 0;       ///< degrees, added to the roll
  float TPSPitch = 7.5f;  ///< degrees
  bool TPSAutoFocus = true;
  bool TPSAutoReverse = true;
  engine::Vector3 TPSOffset{0, 0, 0.2f};
  engine::Vector3 TPSStartRotation;  ///< x pitch, y yaw; used by the next reset
  engine::Quaternion lastRotation = engine::Quaternion::identity();
  float tiltAngle = 0;
  // Shared with VEKO_FixedCamera, whose LateUpdate overwrites it while tracking is on and a car is
  // set. Another writer in that mode would compete with it.
  float targetFieldOfView = 60;  ///< degrees (orthographic size in TOP)
  float TPSMinimumFOV = 40, TPSMaximumFOV = 60;
  float hoodCameraFOV = 60;
  float wheelCameraFOV = 60;
  float minimumOrtSize = 10, maximumOrtSize = 20;
  // Separate from cameraMode: ChangeCamera(mode) does not update it, so the two can differ after a
  // direct mode change.
  int cameraModeIndex = 0;
  float angleVelocityX = 0, angleVelocityY = 0, angleVelocityZ = 0;
  engine::Vector3 accelerationVelocity;
  engine::Vector3 acceleration;
  // Kept between steps because an acceleration can only be derived from the change between two
  // velocities.
  engine::Vector3 lastVelocity;
  engine::Vector3 acceleration_Smoothed;
  engine::Vector3 pivotPositionOffset;
  engine::Quaternion pivotRotationOffset = engine::Quaternion::identity();
  float zoomScrollMultiplier = 5;
  float zoomOffset = 0;
  float minimumScroll = 0, maximumScroll = 5;
  // Orbit angles are running state and are left out of CD_FIELDS, whereas their limits, speeds and
  // smoothing are listed there.
  float orbitX = 0, orbitY = 0;
  float orbitXSmoothed = 0, orbitYSmoothed = 0;
  // The range is not symmetric: with the defaults the vertical orbit spans 85 degrees, 15 on one
  // side of zero and 70 on the other.
  float minOrbitY = -15, maxOrbitY = 70;  ///< degrees
  float orbitXSpeed = 100, orbitYSpeed = 100;
  float orbitSmooth = 40;
  bool orbitWhileHolding = false;
  bool orbitReset = true;
  float orbitResetTimer = 0;
  float lastOrbitX = 0, lastOrbitY = 0;
  bool lookBackNow = false;
  engine::Ref<engine::Transform> accelerationPoint;

  // Lists the tunable settings. Running state such as cameraTarget, lastCameraMode, the smoothed
  // values and the orbit angles is absent; a new setting has to be added here by hand.
  CD_FIELDS(isRendering, actualCamera, pivot, cameraMode, tPSMode, TPSLockX, TPSLockY, TPSLockZ, TPSFreeFall,
            TPSDynamic, useTopCameraMode, useHoodCameraMode, useOrbitInTPSCameraMode, useOrbitInHoodCameraMode,
            useOrbitOnlyHolding, orbitHolding, useWheelCameraMode, useFixedCameraMode, useCinematicCameraMode,
            useOrthoForTopCamera, useOcclusion, occlusionLayerMask, useAutoChangeCamera, autoChangeCameraTimer,
            topCameraAngle, topCameraDistance, maximumZDistanceOffset, TPSDistance, TPSHeight, TPSRotationDamping,
            TPSTiltMaximum, TPSTiltMultiplier, TPSYaw, TPSPitch, TPSAutoFocus, TPSAutoReverse, TPSOffset,
            TPSStartRotation, targetFieldOfView, TPSMinimumFOV, TPSMaximumFOV, hoodCameraFOV, wheelCameraFOV,
            minimumOrtSize, maximumOrtSize, zoomScrollMultiplier, minimumScroll, maximumScroll, minOrbitY, maxOrbitY,
            orbitXSpeed, orbitYSpeed, orbitSmooth, orbitWhileHolding, orbitReset, lookBackNow)

  // The scene's single fixed and cinematic cameras, made bare when the scene has none.
  VEKO_FixedCamera* FixedCamera();
  VEKO_CinematicCamera* CinematicCamera();

  void SetTarget(VEKO_CarController* player);
  void RemoveTarget();
  void ChangeCamera();
  // Sets the mode unconditionally: it does not consult ModeAvailable or the use...CameraMode
  // switches, so the caller must pick a mode that is enabled.
  void ChangeCamera(CameraMode mode) { cameraMode = mode; }
  void ResetCamera();
  // Stores the flag only; the engine camera is not touched in this call.
  void ToggleCamera(bool state) { isRendering = state; }
  bool IsCameraActive() const;
  // Fit the third-person distance to the size of the car, or of up to three given objects.
  engine::Routine AutoFocus();
  engine::Routine AutoFocus(engine::Transform* transformBounds);
  engine::Routine AutoFocus(engine::Transform* transformBounds1, engine::Transform* transformBounds2);
  engine::Routine AutoFocus(engine::Transform* transformBounds1, engine::Transform* transformBounds2,
                            engine::Transform* transformBounds3);
  void OnDrag(const engine::PointerEventData& eventData);
  // Takes the overload without arguments, so the input event carries no particular mode.
  void VEKO_InputManager_OnChangedCamera() { ChangeCamera(); }
  // Level-style input: state is true while looking back and must be reported again as false to end
  // it.
  void VEKO_InputManager_OnLookBackCamera(bool state) { lookBackNow = state; }
  void VEKO_InputManager_OnHoldOrbitCamera(bool state) { orbitHolding = state; }

  static void RegisterMethods_(engine::MethodTable& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  bool HasActiveTarget() const;
  bool ModeAvailable(int index);
  void OrbitInput();
  void Orbit();
  void AccelerationPoint();
  void OcclusionCheck();
  void PullIn();
  bool OccludingHit(engine::Vector3 from, engine::Vector3 to, engine::RaycastHit& out) const;
  float AccelerationPitch(float k) const;
  void ApplyAccelerationShift();
  void PivotEasing();
  void TPS1();
  void TPS2();
  void FPS();
  // WHEEL, FIXED and CINEMATIC are told when the mode has just changed, so one-time work on entry
  // can be kept apart from the work of every frame; the other modes take no such flag.
  void WHEEL(bool modeJustChanged);
  void FIXED(bool modeJustChanged);
  void CINEMATIC(bool modeJustChanged);
  void TOP();
  void Attach(engine::SceneObject* anchor);
  void SetFieldOfViewNow();
  engine::Routine AutoFocusFor(float extent, float seconds, float rate);

  // Each entry is a callable without arguments, so subscriptions of different kinds can be undone
  // through one list.
  std::vector<std::function<void()>> unsubscribers_;
  bool warnedAnchor_ = false;
};

// Names are given in the order of the enum values 0 to 5; a new mode must be added at the same
// place in both lists.
CD_ENUM_NAMES(VEKO_Camera::CameraMode, "TPS", "FPS", "WHEEL", "FIXED", "CINEMATIC", "TOP")
CD_ENUM_NAMES(VEKO_Camera::TPSMode, "TPS1", "TPS2")
