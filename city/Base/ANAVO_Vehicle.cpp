/*
 * Gives AI vehicles access on demand to their car controller, driver, health bar and smoke, and
 * holds the shared reactions to being wrecked or finishing. Each accessor fills its cached
 * reference on first use and again once that reference is empty. The driver is reached through the
 * controller, so without a controller neither is found and callers must expect null.
 */
#include "city/Base/ANAVO_Vehicle.h"

#include <string>

#include "city/Base/NAVO_TemplateCopy.h"
#include "city/Misc/NAVO_EngineSmoke.h"
#include "city/Misc/NAVO_HealthBar.h"
#include "city/Missions/NAVO_AIRoute.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(ANAVO_Vehicle)

namespace {

// The vehicle's own one, else a copy of the template named in the settings, placed on the vehicle's object;
// a missing or wrong template is said once and gives none.
template <class T>
T* FindOrPlace(engine::Ref<T>& cache, engine::SceneObject& owner, const std::string& (*templateName)()) {
  if (!cache)
    if (T* own = owner.GetComponent<T>()) cache.Reset(own);
  if (cache) return cache.get();
  T* placed = NAVO_CopyTemplate<T>(templateName(), owner);
  // A failure is not cached, so the next call tries again; NAVO_CopyTemplate then returns early
  // for a template already marked unusable.
  if (!placed) return nullptr;
  engine::SceneObject* copy = &placed->sceneObject();
  // Zeroing the position and then adding the offset leaves the copy at exactly positionOffset in
  // the vehicle's space, whatever pose the template had.
  copy->transform().SetLocalPosition(engine::Vector3::zero());
  copy->transform().SetLocalRotation(engine::Quaternion::identity());
  copy->transform().SetLocalPosition(copy->transform().localPosition() + placed->positionOffset);
  cache.Reset(placed);
  return placed;
}

const std::string& HealthBarTemplate() {
  // The result is a reference, so the empty name needs static storage to outlive the call.
  static const std::string none;
  NAVO_Settings* s = NAVO_Settings::Instance();
  return s ? s->healthBar : none;
}
const std::string& EngineSmokeTemplate() {
  static const std::string none;
  NAVO_Settings* s = NAVO_Settings::Instance();
  return s ? s->engineSmoke : none;
}

}  // namespace

// A pure virtual destructor still needs a body, because derived destructors call it.
ANAVO_Vehicle::~ANAVO_Vehicle() = default;

VEKO_CarController* ANAVO_Vehicle::CarController() {
  if (!carControllerCache) carControllerCache.Reset(GetComponent<VEKO_CarController>());
  return carControllerCache.get();
}

VEKO_AI* ANAVO_Vehicle::AI() {
  if (!aiCache)
    if (VEKO_CarController* car = CarController())
      if (VEKO_OtherAddons* addons = car->OtherAddonsManager()) aiCache.Reset(addons->AI());
  return aiCache.get();
}

NAVO_HealthBar* ANAVO_Vehicle::HealthBar() { return FindOrPlace(healthBarCache, sceneObject(), &HealthBarTemplate); }

NAVO_EngineSmoke* ANAVO_Vehicle::EngineSmoke() {
  return FindOrPlace(engineSmokeCache, sceneObject(), &EngineSmokeTemplate);
}

// Takes away control only; damage stays as it is, and IsAlive goes by damage.
void ANAVO_Vehicle::Wrecked() {
  if (VEKO_CarController* car = CarController()) car->canControl = false;
}

void ANAVO_Vehicle::Finished() {
  finished = true;
  if (VEKO_CarController* car = CarController()) car->canControl = false;
}

void ANAVO_Vehicle::GetClosestWaypoint() {
  int closest = 0;
  if (VEKO_AIWaypointsContainer* path = waypointPath.get())
    closest = navo_route::ClosestWaypoint(*path, transform().position());
  else
    engine::Log::Error("Waypoint Path is not selected on the {}. Can't get the closest waypoint...", name());
  if (VEKO_AI* ai = AI()) ai->currentWaypointIndex = closest;
}
