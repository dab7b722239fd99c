/*
 * Starts from a three-quarter view of the target, then circles it, with orbitYaw carrying the
 * heading from OnEnable into each LateUpdate.
 */
#include "vehicle/Camera/VEKO_CameraCarSelection.h"

#include "engine/core/Time.h"

CD_REGISTER(VEKO_CameraCarSelection)

void VEKO_CameraCarSelection::OnEnable() {
  engine::Transform* t = target.get();
  engine::Transform& self = transform();
  if (t) {
    self.SetPosition(t->position());
    self.SetPosition(self.position() + self.forward() * distance);
    self.SetPosition(self.position() + self.right() * (distance * 0.5f));
    self.LookAt(t->position());
  }
  orbitYaw = self.eulerAngles().y;
}

void VEKO_CameraCarSelection::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  // The default speed of 25 gives 12.5 degrees per second, a full turn in 28.8 seconds.
  orbitYaw += speed * 0.5f * engine::Time::deltaTime();
  const engine::Quaternion rotation = engine::Quaternion::Euler(angle, orbitYaw, 0);
  transform().SetPositionAndRotation(t->position() + rotation * engine::Vector3{0, 0, -distance}, rotation);
}
