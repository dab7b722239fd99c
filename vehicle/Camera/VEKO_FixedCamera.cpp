/*
 * Watches the passing car from a standing spot, turning and zooming with it, and picks a new spot
 * ahead once the car is farther than maxDistance. LateUpdate tracks and calls ChangePosition; both
 * do nothing unless canTrackNow is set and the active player camera has a car.
 */
#include "vehicle/Camera/VEKO_FixedCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_FixedCamera)

using engine::Quaternion;
using engine::Vector3;

VEKO_CarController* VEKO_FixedCamera::PlayerCar() {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr;
  return cam ? cam->cameraTarget.playerVehicle.get() : nullptr;
}

void VEKO_FixedCamera::LateUpdate() {
  if (!canTrackNow) return;
  VEKO_CarController* car = PlayerCar();
  if (!car) return;
  engine::Transform& t = transform();
  const engine::Transform& ct = car->transform();
  currentDistance = Vector3::Distance(t.position(), ct.position());
  // Beyond a tenth of maxDistance the view narrows from maximumFOV to minimumFOV, reached at two
  // thirds of the range: with maxDistance 60, k is 0.75 at 30 and 1 from 40 on.
  const float from = currentDistance > maxDistance / 10 ? maximumFOV : 70;
  // A zero reach would divide by zero; such a camera sits at its minimum view at once.
  const float k = maxDistance > 0 ? engine::Mathf::Clamp01(currentDistance * 1.5f / maxDistance) : 1;
  // A car was found through the scene manager above, so the manager is not null here.
  if (VEKO_Camera* cam = VEKSceneManager()->activePlayerCamera.get())
    cam->targetFieldOfView = engine::Mathf::Lerp(from, minimumFOV, k);
  const float speed = std::fabs(car->speed);
  // Aims ahead of the car in proportion to speed: at 100, 5 units.
  targetPosition = ct.position() + ct.forward() * speed * 0.05f;
  // The drift is given in the camera's own axes.
  t.SetPosition(t.position() + t.rotation() * (-ct.forward() * (speed / 50 * engine::Time::deltaTime())));
  const Vector3 look = targetPosition - t.position();
  // A near-zero vector has no direction to look along, so the old rotation stays.
  if (look.sqrMagnitude() > 1e-8f) t.SetRotation(Quaternion::LookRotation(look, Vector3::up()));
  if (currentDistance > maxDistance) ChangePosition();
}

void VEKO_FixedCamera::ChangePosition() {
  if (!canTrackNow) return;
  VEKO_CarController* car = PlayerCar();
  if (!car) return;
  engine::Random& rnd = engine::World::Current().random();
  const engine::Transform& ct = car->transform();
  const float a = rnd.Range(-15.0f, 15.0f);
  const Vector3 D = Quaternion::AngleAxis(a, ct.up()) * ct.forward();
  engine::Transform& t = transform();
  for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ct.position(), D, maxDistance)) {
    const engine::Collider* c = h.collider.get();
    if (!c || c->isTrigger) continue;
    bool own = false;
    // The ray starts at the car, so hits on it or on any of its child objects are skipped by
    // climbing the parents.
    for (const engine::SceneObject* o = h.transform() ? &h.transform()->sceneObject() : nullptr; o; o = o->parent())
      if (o == &car->sceneObject()) own = true;
    if (own) continue;
    t.SetPosition(h.point);
    t.SetRotation(Quaternion::LookRotation(ct.position() - h.point, Vector3::up()));
    // Already facing the car, so this steps 3 units off the surface towards it.
    t.SetPosition(t.position() + t.forward() * 3);
    return;
  }
  // Nothing usable was hit: take a raised spot at 90% of maxDistance along D, for example 54 of
  // 60.
  t.SetPosition(ct.position() + Vector3{0, rnd.Range(2.5f, 7.5f), 0});
  t.SetPosition(t.position() + D * maxDistance * 0.9f);
}
