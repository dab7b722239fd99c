/*
 * Turns yaw and pitch into a pose on a sphere around the target. Drags and auto-rotation only
 * change orbitX and orbitY; LateUpdate then limits the pitch and moves the camera, or switches the
 * component off without a target.
 */
#include "vehicle/Camera/VEKO_ShowroomCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicle/Inputs/VEKO_InputManager.h"

CD_REGISTER(VEKO_ShowroomCamera)

void VEKO_ShowroomCamera::OnDrag(const engine::PointerEventData& eventData) {
  orbitX += eventData.delta.x * dragSpeed * kDragScale;
  orbitY -= eventData.delta.y * dragSpeed * kDragScale;
}

// Takes off at most one full turn before clamping: with limits 5 and 35, 370 becomes 10 and stays
// 10, while -2 becomes 5.
float VEKO_ShowroomCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return engine::Mathf::Clamp(angle, min, max);
}

void VEKO_ShowroomCamera::Update() { VEKO_InputManager::Instance(); }

void VEKO_ShowroomCamera::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) {
    engine::Log::Warning("Camera target not found!");
    SetEnabled(false);
    return;
  }
  if (orbitingNow) orbitX += engine::Time::deltaTime() * orbitSpeed;
  orbitY = ClampAngle(orbitY, minY, maxY);
  const engine::Quaternion wanted = engine::Quaternion::Euler(orbitY, orbitX, 0);
  const engine::Vector3 position = t->position() + wanted * engine::Vector3{0, 0, -distance};
  engine::Transform& self = transform();
  if (smooth) {
    // A 0.02 s frame gives k = 0.2, a fifth of the remaining way; from 0.1 s on, k is 1 and the
    // camera lands on the pose.
    const float k = engine::Mathf::Clamp01(engine::Time::unscaledDeltaTime() * kEaseRate);
    self.SetPositionAndRotation(self.position() + (position - self.position()) * k,
                                engine::Quaternion::Slerp(self.rotation(), wanted, k));
  } else {
    self.SetPositionAndRotation(position, wanted);
  }
}
