/*
 * Turns drags and idle time into wanted angles, eases the shown angles towards them and places the
 * camera on a sphere around the target. This happens in LateUpdate, which also resets the shared
 * drag input once it has been used.
 */
#include "city/Cameras/NAVO_Camera_Orbit.h"

#include "city/Base/NAVO_SpawnPoint.h"
#include "city/UI/NAVO_UI_Drag.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

CD_REGISTER(NAVO_Camera_Orbit)

namespace {
constexpr float kZeroSqr = 1e-10f;
constexpr float kDragScale = 0.02f;
constexpr float kEaseRate = 10;  // of the remaining angle per second
constexpr float kShowroomFov = 30;
}  // namespace

// Only one turn is taken off: 725 becomes 365, which limits of 10 and 45 then clamp to 45.
float NAVO_Camera_Orbit::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return engine::Mathf::Clamp(angle, min, max);
}

void NAVO_Camera_Orbit::OnEnable() {
  const engine::Vector3 e = transform().eulerAngles();
  targetYaw = e.y;
  targetPitch = e.x;
}

void NAVO_Camera_Orbit::Reset() {
  if (!target)
    if (auto* sp = world().FindObjectOfType<NAVO_SpawnPoint>(true)) target.Reset(&sp->sceneObject());
  if (auto* cam = GetComponent<engine::Camera>()) cam->fieldOfView = kShowroomFov;
}

void NAVO_Camera_Orbit::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  const engine::Vector2 drag = NAVO_UI_Drag::dragInput;
  // With the default speeds this is 0.05 * 150 = 7.5 degrees per second.
  const float circling = orbitSpeed * xSpeed * dt;
  if (drag.sqrMagnitude() >= kZeroSqr) {
    autoOrbit = false;
    // Restarted on each dragged frame, so the pause counts from the last movement and not from the
    // first.
    idleTimer = kResumeAfterDrag;
    idleTimer -= dt;
  } else if (idleTimer > 0) {
    idleTimer -= dt;
    if (autoOrbit) targetYaw += circling;
  } else {
    idleTimer = 0;
    autoOrbit = true;
    targetYaw += circling;
  }
  // Not scaled by dt, because a drag is a distance and not a rate: 10 units turn the default
  // camera by 10 * 150 * 0.02 = 30 degrees.
  targetYaw += drag.x * xSpeed * kDragScale;
  targetPitch += drag.y * ySpeed * kDragScale;
  NAVO_UI_Drag::ResetInputs();
  targetPitch = ClampAngle(targetPitch, yMinLimit, yMaxLimit);
  // A 0.02 s frame covers a fifth of the remaining angle. The clamp makes frames longer than 0.1 s
  // land on the target instead of overshooting it.
  const float ease = engine::Mathf::Clamp01(dt * kEaseRate);
  smoothYaw += (targetYaw - smoothYaw) * ease;
  smoothPitch += (targetPitch - smoothPitch) * ease;
  const engine::Quaternion rotation = engine::Quaternion::Euler(smoothPitch, smoothYaw, 0);
  const engine::Vector3 pivot = target ? target->transform().position() : engine::Vector3::zero();
  transform().SetPositionAndRotation(rotation * engine::Vector3{0, 0, -distance} + pivot + offset, rotation);
}
