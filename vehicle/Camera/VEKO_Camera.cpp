/*
 * Runs the car camera in six views on a chain of rig, pivot and lens. FixedUpdate measures
 * acceleration and notes obstacles, Update takes orbit input, eases the lens and moves the sway
 * point, and LateUpdate places the rig for the current view. Commands and views change the mode
 * just by writing cameraMode; LateUpdate compares it with lastCameraMode and calls ResetCamera,
 * which re-parents the rig and sets the starting lens. The chase views carry their heading from
 * frame to frame in lastRotation.
 */
#include "vehicle/Camera/VEKO_Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/StepRays.h"
#include "vehicle/Camera/VEKO_CinematicCamera.h"
#include "vehicle/Camera/VEKO_FixedCamera.h"
#include "vehicle/Camera/VEKO_HoodCamera.h"
#include "vehicle/Camera/VEKO_WheelCamera.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_InputManager.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Camera)

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// Climbs from the hit object to its root, so a collider on the car or anywhere beneath it counts
// as the car. A null transform gives false.
bool IsSelfOrBelow(const engine::Transform* t, const engine::Transform& car) {
  for (const engine::SceneObject* o = t ? &t->sceneObject() : nullptr; o; o = o->parent())
    if (o == &car.sceneObject()) return true;
  return false;
}

}  // namespace

VEKO_HoodCamera* VEKO_Camera::CameraTarget::HoodCamera() {
  VEKO_CarController* car = playerVehicle.get();
  if (!car) return nullptr;
  // A miss leaves the cache empty, so the search runs again on the next call and finds an anchor
  // that has been switched on since; the false argument leaves inactive objects out.
  if (!hoodCameraCache) hoodCameraCache.Reset(car->GetComponentInChildren<VEKO_HoodCamera>(false));
  return hoodCameraCache.get();
}

VEKO_WheelCamera* VEKO_Camera::CameraTarget::WheelCamera() {
  VEKO_CarController* car = playerVehicle.get();
  if (!car) return nullptr;
  if (!wheelCameraCache) wheelCameraCache.Reset(car->GetComponentInChildren<VEKO_WheelCamera>(false));
  return wheelCameraCache.get();
}

VEKO_FixedCamera* VEKO_Camera::FixedCamera() { return VEKO_FixedCamera::Instance(); }
VEKO_CinematicCamera* VEKO_Camera::CinematicCamera() { return VEKO_CinematicCamera::Instance(); }

void VEKO_Camera::RegisterMethods_(engine::MethodTable& t) {
  t.Add("ChangeCamera", static_cast<void (VEKO_Camera::*)()>(&VEKO_Camera::ChangeCamera));
  t.Add("ResetCamera", &VEKO_Camera::ResetCamera);
  t.Add("ToggleCamera", &VEKO_Camera::ToggleCamera);
  t.Add("RemoveTarget", &VEKO_Camera::RemoveTarget);
}

// ---- life cycle ----

void VEKO_Camera::Awake() {
  actualCamera.Reset(GetComponentInChildren<engine::Camera>(true));
  // An assigned pivot is kept, then a child named Pivot is tried, and a new one is made last. The
  // steps below force the order rig, pivot, camera, on which the offsets in PivotEasing and the
  // top view rely.
  if (!pivot) {
    engine::SceneObject* p = sceneObject().Find("Pivot");
    if (!p) p = &sceneObject().CreateChild("Pivot");
    pivot.Reset(p);
  }
  engine::SceneObject& p = *pivot;
  if (p.parent() != &sceneObject()) p.SetParent(&sceneObject(), false);
  p.transform().SetLocalPosition({});
  p.transform().SetLocalRotation(Quaternion::identity());
  if (engine::Camera* cam = actualCamera.get()) {
    if (cam->sceneObject().parent() != &p) cam->sceneObject().SetParent(&p, true);
  }
}

void VEKO_Camera::OnEnable() {
  VEKO_Events::Event_OnVEKOCameraSpawned(this);
  // The callbacks hold a handle in place of this, so an event raised after the camera is destroyed
  // finds null and does nothing.
  engine::Ref<VEKO_Camera> self(this);
  auto id1 = VEKO_InputManager::OnChangedCamera.Subscribe([self]() {
    if (auto* c = self.get()) c->VEKO_InputManager_OnChangedCamera();
  });
  auto id2 = VEKO_InputManager::OnLookBackCamera.Subscribe([self](bool s) {
    if (auto* c = self.get()) c->VEKO_InputManager_OnLookBackCamera(s);
  });
  auto id3 = VEKO_InputManager::OnHoldOrbitCamera.Subscribe([self](bool s) {
    if (auto* c = self.get()) c->VEKO_InputManager_OnHoldOrbitCamera(s);
  });
  unsubscribers_.push_back([id1]() { VEKO_InputManager::OnChangedCamera.Unsubscribe(id1); });
  unsubscribers_.push_back([id2]() { VEKO_InputManager::OnLookBackCamera.Unsubscribe(id2); });
  unsubscribers_.push_back([id3]() { VEKO_InputManager::OnHoldOrbitCamera.Unsubscribe(id3); });
}

void VEKO_Camera::OnDisable() {
  // Clearing after the calls keeps the list to one set of subscriptions per enable; otherwise the
  // next disable would run the old ids again.
  for (auto& u : unsubscribers_) u();
  unsubscribers_.clear();
}

// ---- commands ----

void VEKO_Camera::SetTarget(VEKO_CarController* player) {
  // Replacing the whole record also drops the cached hood and wheel anchors, which belong to the
  // previous car.
  cameraTarget = CameraTarget{};
  cameraTarget.playerVehicle.Reset(player);
  // AutoFocus reads the target as soon as it is called, so the new car must already be stored.
  if (TPSAutoFocus && player) StartRoutine(AutoFocus());
  ResetCamera();
  // The chase views start from lastRotation, so a new target begins with the car's own heading and
  // not with a swing from the previous one.
  if (player) lastRotation = player->transform().rotation();
}

void VEKO_Camera::RemoveTarget() {
  // The rig may hang on an anchor of the car. It is detached first, keeping its world pose, so
  // that it does not move or vanish with the car; with the target empty, the frame methods return
  // early.
  sceneObject().SetParent(nullptr, true);
  cameraTarget.playerVehicle.Reset();
}

// These numbers must follow the order of CameraMode, because ChangeCamera casts the index accepted
// here straight to it.
bool VEKO_Camera::ModeAvailable(int index) {
  switch (index) {
    case 0: return true;
    case 1: return useHoodCameraMode && cameraTarget.HoodCamera();
    case 2: return useWheelCameraMode && cameraTarget.WheelCamera();
    case 3: return useFixedCameraMode;
    case 4: return useCinematicCameraMode;
    case 5: return useTopCameraMode;
    default: return false;
  }
}

void VEKO_Camera::ChangeCamera() {
  // Six tries at most: TPS always passes.
  for (int tries = 0; tries < 6; ++tries) {
    // Steps on from the last index and wraps, so 5 is followed by 0. The index is separate from
    // cameraMode: when a blocked WHEEL view falls back to TPS, the index stays at 2 and the next
    // change tries 3.
    cameraModeIndex = cameraModeIndex + 1 >= 6 ? 0 : cameraModeIndex + 1;
    if (ModeAvailable(cameraModeIndex)) {
      cameraMode = static_cast<CameraMode>(cameraModeIndex);
      return;
    }
  }
  cameraModeIndex = 0;
  cameraMode = CameraMode::TPS;
}

bool VEKO_Camera::IsCameraActive() const {
  const engine::Camera* cam = actualCamera.get();
  return cam && cam->sceneObject().activeInHierarchy() && cam->enabled();
}

bool VEKO_Camera::HasActiveTarget() const {
  const VEKO_CarController* car = cameraTarget.playerVehicle.get();
  return IsCameraActive() && car && car->sceneObject().activeInHierarchy();
}

// With no anchor the rig is set free where it stands; with one it is snapped onto the anchor's
// position and rotation.
void VEKO_Camera::Attach(engine::SceneObject* anchor) {
  if (!anchor) {
    sceneObject().SetParent(nullptr, true);
    return;
  }
  sceneObject().SetParent(anchor, false);
  transform().SetLocalPosition({});
  transform().SetLocalRotation(Quaternion::identity());
}

// Jumps to the target at once, where Update would ease toward it. An orthographic lens uses the
// same number as its view size.
void VEKO_Camera::SetFieldOfViewNow() {
  if (engine::Camera* cam = actualCamera.get()) {
    cam->fieldOfView = targetFieldOfView;
    if (cam->orthographic) cam->orthographicSize = targetFieldOfView;
  }
}

void VEKO_Camera::ResetCamera() {
  VEKO_FixedCamera* fixed = FixedCamera();
  // Tracking is switched off for every mode here, and the FIXED case below turns it on again.
  if (fixed) fixed->canTrackNow = false;
  tiltAngle = 0;
  pivotPositionOffset = {};
  pivotRotationOffset = Quaternion::identity();
  if (engine::Camera* cam = actualCamera.get()) {
    cam->transform().SetLocalPosition({});
    cam->transform().SetLocalRotation(Quaternion::identity());
  }
  if (engine::SceneObject* p = pivot.get()) {
    p->transform().SetLocalPosition(pivotPositionOffset);
    p->transform().SetLocalRotation(pivotRotationOffset);
  }
  orbitHolding = false;
  zoomOffset = 0;
  // The start rotation is used once: its y becomes the orbit yaw and its x the orbit pitch, and
  // clearing it makes later resets begin with no orbit.
  orbitX = TPSStartRotation.y;
  orbitY = TPSStartRotation.x;
  TPSStartRotation = {};
  if (engine::Camera* cam = actualCamera.get()) cam->orthographic = false;
  occluded = false;

  // FPS and WHEEL need the car's anchor; forced onto a car without one they fall back to the chase view.
  if ((cameraMode == CameraMode::FPS && !cameraTarget.HoodCamera()) ||
      (cameraMode == CameraMode::WHEEL && !cameraTarget.WheelCamera())) {
    if (!warnedAnchor_) {
      engine::Log::Warning("VEKO_Camera: the {} view needs its anchor on the car; using the TPS view instead.",
                           cameraMode == CameraMode::FPS ? "FPS" : "WHEEL");
      warnedAnchor_ = true;
    }
    // Falling back before the switch is what allows the FPS and WHEEL cases to use their anchors
    // without a null test.
    cameraMode = CameraMode::TPS;
  }

  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  switch (cameraMode) {
    case CameraMode::TPS:
      sceneObject().SetParent(nullptr, true);
      targetFieldOfView = TPSMinimumFOV;
      break;
    case CameraMode::FPS:
      Attach(&cameraTarget.HoodCamera()->sceneObject());
      targetFieldOfView = hoodCameraFOV;
      cameraTarget.HoodCamera()->FixShake();
      break;
    case CameraMode::WHEEL:
      Attach(&cameraTarget.WheelCamera()->sceneObject());
      targetFieldOfView = wheelCameraFOV;
      break;
    case CameraMode::FIXED:
      Attach(fixed ? &fixed->sceneObject() : nullptr);
      targetFieldOfView = 60;
      if (fixed) fixed->canTrackNow = true;
      break;
    case CameraMode::CINEMATIC: {
      VEKO_CinematicCamera* cine = CinematicCamera();
      Attach(cine ? cine->Pivot() : nullptr);
      targetFieldOfView = 30;
      break;
    }
    case CameraMode::TOP:
      sceneObject().SetParent(nullptr, true);
      targetFieldOfView = minimumOrtSize;
      if (engine::SceneObject* p = pivot.get()) {
        p->transform().SetLocalPosition({});
        p->transform().SetLocalRotation(Quaternion::identity());
      }
      if (car) {
        topTargetPosition = car->transform().position() + car->transform().forward() * topForwardOffset;
        transform().SetPosition(car->transform().position());
      }
      break;
  }
  SetFieldOfViewNow();
}

// ---- frame ----

void VEKO_Camera::Update() {
  // This comes before the activity test below, so a camera switched on by isRendering is already
  // updated in the same frame.
  if (engine::Camera* cam = actualCamera.get()) {
    engine::SceneObject& o = cam->sceneObject();
    if (isRendering && !o.activeSelf()) o.SetActive(true);
    else if (!isRendering && o.activeSelf())
      o.SetActive(false);
  }
  if (!IsCameraActive() || !cameraTarget.playerVehicle) return;
  OrbitInput();
  if (engine::Camera* cam = actualCamera.get()) {
    // The clamp stops a long frame from overshooting. At 0.02 s a tenth of the remaining gap is
    // closed; from 0.2 s on, the target is reached in one step.
    const float k = Mathf::Clamp01(engine::Time::deltaTime() * 5);
    cam->fieldOfView += (targetFieldOfView - cam->fieldOfView) * k;
    if (cam->orthographic) cam->orthographicSize += (targetFieldOfView - cam->orthographicSize) * k;
  }
  AccelerationPoint();
}

void VEKO_Camera::LateUpdate() {
  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  if (!IsCameraActive() || !car || !car->sceneObject().activeInHierarchy() || engine::Time::timeScale() <= 0) return;
  // Occlusion seen from the previous mode's spot says nothing about the new one.
  const bool modeJustChanged = cameraMode != lastCameraMode;
  switch (cameraMode) {
    case CameraMode::TPS:
      if (useOrbitInTPSCameraMode) Orbit();
      if (tPSMode == TPSMode::TPS2) TPS2();
      else
        TPS1();
      break;
    case CameraMode::FPS:
      if (useOrbitInHoodCameraMode) Orbit();
      FPS();
      break;
    case CameraMode::WHEEL: WHEEL(modeJustChanged); break;
    case CameraMode::FIXED: FIXED(modeJustChanged); break;
    case CameraMode::CINEMATIC: CINEMATIC(modeJustChanged); break;
    case CameraMode::TOP: TOP(); break;
  }
  // Catches a change made by a command as well as one made by a view just above. lastCameraMode is
  // stored after the reset because ResetCamera may itself fall back to TPS; stored earlier, it
  // would cause a second reset in the next frame.
  if (cameraMode != lastCameraMode) ResetCamera();
  lastCameraMode = cameraMode;

  if (useAutoChangeCamera) {
    autoChangeCameraTimer += engine::Time::deltaTime();
    if (autoChangeCameraTimer >= 10) {
      autoChangeCameraTimer = 0;
      // This only picks the mode; the reset for it follows in the next LateUpdate.
      ChangeCamera();
    }
  } else {
    autoChangeCameraTimer = 0;
  }
}

void VEKO_Camera::FixedUpdate() {
  // The check also guarantees a non-null car for OcclusionCheck, which uses the target without
  // testing it.
  if (!HasActiveTarget()) return;
  OcclusionCheck();
  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  engine::RigidBody* body = car->Rigid();
  if (!body) return;
  Vector3 v = car->transform().InverseTransformDirection(body->velocity());
  Vector3 d = v - lastVelocity;
  lastVelocity = v;
  // Caps the change in velocity per physics step, so a crash or a change of car cannot throw the
  // camera: the forward part of the result stays within 0.1 * 1.75 = 0.175.
  if (d.magnitude() > 0.1f) d = d.normalized() * 0.1f;
  // The sway fades with speed: full at rest, half at 100, none from 200 on. Sideways it follows
  // the speed itself, forward the change in speed. At 100, a sideways speed of 2 gives 0.04 and a
  // capped forward change gives 0.0875.
  const float f = 1 - Mathf::Clamp01(car->absoluteSpeed() / 200);
  acceleration = {v.x * 0.04f * f, 0, d.z * 1.75f * f};
}

// ---- orbit ----

void VEKO_Camera::OrbitInput() {
  if (VEKO_InputManager* m = VEKO_InputManager::Instance()) inputs = m->inputs;
  // With orbit tied to holding, the angles move through OnDrag instead.
  if (!useOrbitOnlyHolding && inputs) {
    orbitX += inputs->mouseInput.x;
    orbitY -= inputs->mouseInput.y;
  }
  // Pitch is limited here for both input routes, since OnDrag adds to it without a limit. Yaw is
  // free to run past a full turn.
  orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
  const float k = engine::Time::deltaTime() * orbitSmooth;
  orbitXSmoothed = Mathf::Lerp(orbitXSmoothed, orbitX, k);
  orbitYSmoothed = Mathf::Lerp(orbitYSmoothed, orbitY, k);
}

void VEKO_Camera::OnDrag(const engine::PointerEventData& eventData) {
  if (!useOrbitOnlyHolding) return;
  // The division scales the speed setting: a drag of 50 at a speed of 100 turns the orbit by 5
  // degrees.
  orbitX += eventData.delta.x * orbitXSpeed / 1000;
  orbitResetTimer = 0;
  orbitY -= eventData.delta.y * orbitYSpeed / 1000;
}

void VEKO_Camera::Orbit() {
  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  const float dt = engine::Time::deltaTime();
  if (orbitX != lastOrbitX) {
    // An orbitX of 0 means that no yaw orbit is active. The first move away from 0 is replaced by
    // the car's world heading, in the smoothed value too, so that TPS2, which uses it as a world
    // yaw, starts behind the car and not at north.
    if (lastOrbitX == 0 && orbitX != 0) orbitX = orbitXSmoothed = car->transform().eulerAngles().y;
    lastOrbitX = orbitX;
    orbitResetTimer = 2;
  }
  if (orbitY != lastOrbitY) {
    lastOrbitY = orbitY;
    // A yaw change alone sets 2 and then runs through the countdown below in the same frame.
    // Setting 2 - dt here leaves both kinds of input with the same time to wait.
    orbitResetTimer = 2 - dt;
  } else if (orbitResetTimer > 0) {
    orbitResetTimer -= dt;
  }
  // After about two seconds without input the orbit is dropped, provided the car does at least 25
  // in either direction. Zero is the value the chase views read as no orbit.
  if (orbitReset && orbitResetTimer <= 0 && std::fabs(car->speed) >= 25) orbitX = orbitY = 0;
}

// ---- occlusion ----

bool VEKO_Camera::OccludingHit(Vector3 from, Vector3 to, engine::RaycastHit& out) const {
  const VEKO_CarController* car = cameraTarget.playerVehicle.get();
  const Vector3 d = to - from;
  const float len = d.magnitude();
  // Returns before the division by len below, which a zero distance would turn into invalid
  // numbers.
  if (!car || len <= 1e-4f) return false;
  const engine::SettledRays settled;
  // The query returns every hit on the way because the ray starts inside the car and would meet
  // its own colliders. Those and triggers are skipped, and the first hit left, in the order of the
  // query, is the obstacle.
  for (const engine::RaycastHit& h : engine::Physics::RaycastAll(
           from, d / len, len, engine::LayerMask(occlusionLayerMask), engine::QueryTriggerInteraction::Ignore)) {
    const engine::Collider* c = h.collider.get();
    if (!c || c->isTrigger) continue;
    if (IsSelfOrBelow(h.transform(), car->transform())) continue;
    out = h;
    return true;
  }
  return false;
}

void VEKO_Camera::OcclusionCheck() {
  engine::RaycastHit hit;
  // The flag is only raised here. It stays up until ResetCamera or the fixed view lowers it, so a
  // view can react to it in a later frame.
  if (OccludingHit(cameraTarget.playerVehicle->transform().position(), transform().position(), hit)) occluded = true;
}

void VEKO_Camera::PullIn() {
  if (!useOcclusion) return;
  engine::RaycastHit hit;
  // The rig is put 0.2 off the surface along its normal, which keeps it from sitting in the wall.
  if (OccludingHit(cameraTarget.playerVehicle->transform().position(), transform().position(), hit))
    transform().SetPosition(hit.point + hit.normal * 0.2f);
}

// ---- acceleration sway ----

void VEKO_Camera::AccelerationPoint() {
  if (!TPSDynamic) {
    // Clearing the smoothed value lets the sway start from rest when it is switched on again.
    acceleration_Smoothed = {};
    return;
  }
  if (!accelerationPoint)
    accelerationPoint.Reset(&engine::World::Current().CreateObject("TPSAccelerationPoint").transform());
  acceleration_Smoothed = Vector3::SmoothDamp(acceleration_Smoothed, acceleration, accelerationVelocity, 0.3f,
                                              Mathf::Infinity, engine::Time::deltaTime());
  if (VEKO_CarController* car = cameraTarget.playerVehicle.get()) {
    engine::Transform& p = *accelerationPoint;
    // The point is put back on the car each frame before it is shifted, or the shifts would add
    // up. A smoothed forward value of 0.1 places it 0.2 behind the car, along the car's own axes.
    p.SetPositionAndRotation(car->transform().position(), car->transform().rotation());
    p.SetPosition(p.position() - p.rotation() * (acceleration_Smoothed * 2));
  }
}

void VEKO_Camera::ApplyAccelerationShift() {
  if (!TPSDynamic || !accelerationPoint) return;
  // Moves the rig by the offset of the sway point from the car. At a fixed step of 0.02 s the
  // factor is 1, so a point 0.2 behind the car moves the rig back by 0.2.
  const Vector3 car = cameraTarget.playerVehicle->transform().position();
  transform().SetPosition(transform().position() -
                          (car - accelerationPoint->position()) * (engine::Time::fixedDeltaTime() * 50));
}

float VEKO_Camera::AccelerationPitch(float k) const {
  if (!TPSDynamic || !accelerationPoint) return 0;
  const engine::Transform& car = cameraTarget.playerVehicle->transform();
  // Turns the forward offset of the sway point into degrees: 0.2 behind the car at a fixed step of
  // 0.02 s and a k of 300 gives -1.2.
  return car.InverseTransformDirection(accelerationPoint->position() - car.position()).z *
         engine::Time::fixedDeltaTime() * k;
}

void VEKO_Camera::PivotEasing() {
  const float dt = engine::Time::deltaTime();
  if (dt == 0) return;
  // Works in two stages: the offsets fade to rest at rate 5 while the pivot follows them at rate
  // 10, so a nudge placed in the offsets swings out and dies away without a jump. The rig's own
  // pose is not touched.
  pivotPositionOffset = Vector3::Lerp(pivotPositionOffset, {}, dt * 5);
  pivotRotationOffset = Quaternion::Lerp(pivotRotationOffset, Quaternion::identity(), dt * 5);
  if (engine::SceneObject* p = pivot.get()) {
    engine::Transform& t = p->transform();
    t.SetLocalPosition(Vector3::Lerp(t.localPosition(), pivotPositionOffset, dt * 10));
    t.SetLocalRotation(Quaternion::Lerp(t.localRotation(), pivotRotationOffset, dt * 10));
  }
}

// ---- follow ----

void VEKO_Camera::TPS2() {
  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  engine::Transform& rig = transform();
  const engine::Transform& ct = car->transform();
  const float dt = engine::Time::deltaTime();

  // Starts from the heading saved before last frame's pitch, yaw and tilt extras were added.
  // Starting from the rig's present rotation would add them again each frame.
  rig.SetRotation(lastRotation);
  cameraDirection = TPSAutoReverse ? car->direction : 1;
  // Looking back flips whatever direction was chosen, so looking back while reversing shows the
  // view along the car's nose.
  if (lookBackNow) cameraDirection = -cameraDirection;
  const Vector3 L =
      Quaternion::LookRotation(ct.forward() * static_cast<float>(cameraDirection), Vector3::up()).eulerAngles();
  const Vector3 cur = rig.eulerAngles();
  // An unlocked pitch or yaw keeps the rig's current angle, while an unlocked roll is levelled to
  // 0.
  const float x = TPSLockX ? L.x : cur.x;
  const float y = TPSLockY ? L.y : cur.y;
  const float z = TPSLockZ ? ct.eulerAngles().z : 0;
  float s = TPSRotationDamping;
  // A damping of 0 makes the turn below a step of zero, so the view holds its heading while the
  // car is in the air; the first second of play is exempt.
  if (TPSFreeFall && engine::Time::time() >= 1 && !car->IsGrounded()) s = 0;
  rig.SetRotation(Quaternion::Slerp(rig.rotation(), Quaternion::Euler(x, y, z), s * 10 * dt));

  Vector3 R = rig.eulerAngles();
  // Orbit angles replace the followed ones as absolute values, each axis on its own, and take out
  // the roll.
  if (useOrbitInTPSCameraMode) {
    if (orbitY != 0) {
      R.x = orbitYSmoothed;
      R.z = 0;
    }
    if (orbitX != 0) {
      R.y = orbitXSmoothed;
      R.z = 0;
    }
  }
  rig.SetRotation(Quaternion::Euler(R));

  // The rotation must be final by now, since the distance is measured along the rig's forward. For
  // a level car at the origin facing +z, a distance of 6, a height of 1.5 and no offset put the
  // rig at (0, 1.5, -6).
  rig.SetPosition(ct.position() + ct.rotation() * TPSOffset - rig.forward() * TPSDistance + Vector3::up() * TPSHeight);
  ApplyAccelerationShift();
  const float p = AccelerationPitch(300);
  // Runs after the sway shift, so the obstacle test uses the spot where the rig ends up.
  PullIn();
  PivotEasing();
  lastRotation = rig.rotation();
  Vector3 v;
  if (engine::RigidBody* body = car->Rigid()) v = ct.InverseTransformDirection(body->velocity());
  // The sideways speed counts up to 10 either way, which limits the tilt to 0.4 times the
  // multiplier and the maximum.
  tiltAngle = TPSTiltMultiplier * TPSTiltMaximum * Mathf::Clamp(v.x, -10.0f, 10.0f) * 0.04f;
  rig.SetRotation(rig.rotation() * Quaternion::Euler(TPSPitch + p, 0, TPSYaw + tiltAngle));
  // The lens widens with speed up to 150: between 50 and 70 degrees, a speed of 75 aims for 60.
  // Update eases toward this value.
  targetFieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::min(std::fabs(car->speed) / 150, 1.0f);
}

void VEKO_Camera::TPS1() {
  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  engine::Transform& rig = transform();
  const engine::Transform& ct = car->transform();
  const float dt = engine::Time::deltaTime();

  rig.SetRotation(lastRotation);
  cameraDirection = car->direction;
  float s = lookBackNow ? 1 : TPSRotationDamping;
  if (TPSFreeFall && engine::Time::time() >= 1 && !car->IsGrounded()) s = -10;
  // T is the smoothing time in seconds, the reverse of the damping: 0.7 gives 0.3 s, looking back
  // gives 0, and free fall gives 11, which nearly freezes the heading.
  const float T = 1 - s;
  // When this is false the view is from the front: the yaw target turns by 180 degrees and the
  // pitch target changes sign, because the car's slope is seen from the other end.
  const bool behind = !lookBackNow && (car->direction == 1 || !TPSAutoReverse);
  const Vector3 rigE = rig.eulerAngles();
  const Vector3 carE = ct.eulerAngles();

  float pitch = 0;
  if (TPSLockX)
    pitch = Mathf::SmoothDampAngle(rigE.x, behind ? carE.x : -carE.x, angleVelocityX, T, Mathf::Infinity, dt);
  if (useOrbitInTPSCameraMode && orbitY != 0) pitch = orbitYSmoothed;

  float yaw = 0;
  // With the yaw locked, the orbit angle is added to the car's heading and turns with it;
  // unlocked, it is a world heading. Both use a very short smoothing time, as orbitXSmoothed is
  // already eased.
  if (useOrbitInTPSCameraMode && TPSLockY && orbitX != 0)
    yaw = Mathf::SmoothDampAngle(rigE.y, carE.y + orbitXSmoothed, angleVelocityY, 0.025f, Mathf::Infinity, dt);
  else if (useOrbitInTPSCameraMode && !TPSLockY && orbitX != 0)
    yaw = Mathf::SmoothDampAngle(rigE.y, orbitXSmoothed, angleVelocityY, 0.025f, Mathf::Infinity, dt);
  else if (TPSLockY)
    yaw = Mathf::SmoothDampAngle(rigE.y, carE.y + (behind ? 0 : 180), angleVelocityY, T, Mathf::Infinity, dt);

  float roll = 0;
  if (TPSLockZ) roll = Mathf::SmoothDampAngle(rigE.z, carE.z, angleVelocityZ, T, Mathf::Infinity, dt);

  // One invalid angle would spoil the rig's pose. Returning before lastRotation is written also
  // keeps it out of the next frame's starting point.
  if (!std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(roll)) return;
  const Quaternion Q = Quaternion::Euler(pitch, yaw, roll);
  rig.SetPositionAndRotation(ct.position() + Q * Vector3{0, 0, -(TPSDistance + zoomOffset)} +
                                 ct.rotation() * TPSOffset + Vector3::up() * TPSHeight,
                             Q);
  ApplyAccelerationShift();
  const float p = AccelerationPitch(500);
  PivotEasing();
  targetFieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::min(std::fabs(car->speed) / 150, 1.0f);
  Vector3 w;
  if (engine::RigidBody* body = car->Rigid()) w = body->velocity();
  tiltAngle = TPSTiltMultiplier * TPSTiltMaximum * Mathf::Clamp(w.x, -1.0f, 1.0f) * std::fabs(w.x) / 250;
  PullIn();
  // Saved before the extra pitch, yaw and tilt are added, as the next frame starts from this
  // value.
  lastRotation = rig.rotation();
  rig.SetRotation(rig.rotation() * Quaternion::Euler(TPSPitch + p, 0, TPSYaw + tiltAngle));
}

void VEKO_Camera::FPS() {
  // The position comes from being attached to the hood anchor, so only the rotation is set. The
  // orbit is multiplied on the right and thus turns relative to the car.
  const Quaternion carRot = cameraTarget.playerVehicle->transform().rotation();
  transform().SetRotation(useOrbitInHoodCameraMode ? carRot * Quaternion::Euler(orbitYSmoothed, orbitXSmoothed, 0)
                                                   : carRot);
}

void VEKO_Camera::WHEEL(bool modeJustChanged) {
  // LateUpdate sees the new mode right after this call and resets to the chase view in the same
  // frame.
  if (useOcclusion && occluded && !modeJustChanged) cameraMode = CameraMode::TPS;
}

void VEKO_Camera::FIXED(bool modeJustChanged) {
  VEKO_FixedCamera* fixed = FixedCamera();
  if (!fixed) return;
  // The fixed camera must not hang on a moving object, or it would be carried along.
  if (fixed->sceneObject().parent()) fixed->sceneObject().SetParent(nullptr, true);
  if (useOcclusion && occluded && !modeJustChanged) {
    fixed->ChangePosition();
    // Lowered after the move, so the next change of place needs a fresh obstacle seen from the new
    // spot.
    occluded = false;
  }
}

void VEKO_Camera::CINEMATIC(bool modeJustChanged) {
  VEKO_CinematicCamera* cine = CinematicCamera();
  if (!cine) return;
  if (cine->sceneObject().parent()) cine->sceneObject().SetParent(nullptr, true);
  targetFieldOfView = cine->targetFOV;
  if (useOcclusion && occluded && !modeJustChanged) cameraMode = CameraMode::TPS;
}

void VEKO_Camera::TOP() {
  const VEKO_CarController* car = cameraTarget.playerVehicle.get();
  engine::Camera* cam = actualCamera.get();
  if (cam) cam->orthographic = useOrthoForTopCamera;
  // Both the look-ahead and the view size grow with speed up to 100; at 50 the rig is half the
  // maximum offset ahead of the car and the size is midway between its limits.
  const float t = std::min(std::fabs(car->speed) / 100, 1.0f);
  topForwardOffset = maximumZDistanceOffset * t;
  const float size = minimumOrtSize + (maximumOrtSize - minimumOrtSize) * t;
  targetFieldOfView = size;
  if (cam) cam->orthographicSize = size;
  topTargetPosition = car->transform().position() + car->transform().forward() * topForwardOffset;
  transform().SetPositionAndRotation(topTargetPosition, Quaternion::Euler(topCameraAngle));
  // The rig sits on the target point and the pivot is drawn back along the view axis, so
  // topCameraAngle turns the view around that point.
  if (engine::SceneObject* p = pivot.get()) p->transform().SetLocalPosition({0, 0, -topCameraDistance});
}

// ---- auto focus ----

engine::Routine VEKO_Camera::AutoFocusFor(float extent, float seconds, float rate) {
  float left = seconds;
  while (left > 0) {
    const float dt = engine::Time::deltaTime();
    left -= dt;
    // Both values move at a fixed rate for the given time and are then set exactly. An extent of 2
    // leads to a distance of 5.8 and a height of 1.3; at rate 4 for 2 s up to 8 units are covered
    // smoothly, and any rest is made up in one step at the end.
    TPSDistance = Mathf::MoveTowards(TPSDistance, 2.9f * extent, rate * dt);
    TPSHeight = Mathf::MoveTowards(TPSHeight, 0.65f * extent, rate * dt);
    co_await engine::NextFrame();
  }
  TPSDistance = 2.9f * extent;
  TPSHeight = 0.65f * extent;
}

engine::Routine VEKO_Camera::AutoFocus() {
  VEKO_CarController* car = cameraTarget.playerVehicle.get();
  // The size is measured here, before the routine starts, so the routine carries just a number and
  // does not depend on the car while it runs.
  return AutoFocusFor(car ? VEKO_GetBounds::MaxBoundsExtent(car->transform()) : 0, 2, 4);
}

engine::Routine VEKO_Camera::AutoFocus(engine::Transform* transformBounds) {
  return AutoFocusFor(transformBounds ? VEKO_GetBounds::MaxBoundsExtent(*transformBounds) : 0, 2, 4);
}

engine::Routine VEKO_Camera::AutoFocus(engine::Transform* transformBounds1, engine::Transform* transformBounds2) {
  // The extents are added and null entries are skipped: 1.5 and 2.5 make 4, hence a distance of
  // 11.6. The longer time and higher rate allow for up to 18 units of travel.
  float e = 0;
  for (engine::Transform* t : {transformBounds1, transformBounds2})
    if (t) e += VEKO_GetBounds::MaxBoundsExtent(*t);
  return AutoFocusFor(e, 3, 6);
}

engine::Routine VEKO_Camera::AutoFocus(engine::Transform* transformBounds1, engine::Transform* transformBounds2,
                                       engine::Transform* transformBounds3) {
  // Sums three extents in the same way, so objects standing in a row, such as a car with trailers,
  // fit in the view together.
  float e = 0;
  for (engine::Transform* t : {transformBounds1, transformBounds2, transformBounds3})
    if (t) e += VEKO_GetBounds::MaxBoundsExtent(*t);
  return AutoFocusFor(e, 3, 6);
}
