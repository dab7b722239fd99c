/*
 * Keeps the camera 10 units from the car along its own view line while its yaw eases towards
 * facing the car's front. The car comes from the active player camera; without one, nothing moves.
 */
#include "vehicle/Camera/VEKO_CinematicCamera.h"

#include "engine/core/Time.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_CinematicCamera)

engine::SceneObject* VEKO_CinematicCamera::Pivot() {
  if (!pivot) {
    engine::SceneObject& p = sceneObject().CreateChild("Pivot");
    p.transform().SetLocalPosition({});
    p.transform().SetLocalRotation(engine::Quaternion::identity());
    pivot.Reset(&p);
  }
  return pivot.get();
}

void VEKO_CinematicCamera::Update() {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr;
  VEKO_CarController* car = cam ? cam->cameraTarget.playerVehicle.get() : nullptr;
  if (!car) return;
  engine::Transform& t = transform();
  const engine::Vector3 own = t.eulerAngles();
  const float carYaw = car->transform().eulerAngles().y;
  // A car yaw of 30 gives a goal of 210. A 0.02 s frame closes 6% of the gap.
  t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::Euler(own.x, carYaw + 180, own.z),
                                          engine::Time::deltaTime() * 3));
  // Uses the rotation just set, so the car stays centred even while the turn lags.
  t.SetPosition(car->transform().position() - t.forward() * 10);
}
