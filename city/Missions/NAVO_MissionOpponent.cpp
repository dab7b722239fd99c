/*
 * Gives opponent cars their shared behaviour as free functions that keep no state of their own;
 * everything lives in the vehicle passed in. Enable checks the driver and path before it starts
 * the route, Collide turns hard contacts into damage and a wreck, and Clamp holds damage within
 * 0..100.
 */
#include "city/Missions/NAVO_MissionOpponent.h"

#include <algorithm>

#include "city/Misc/NAVO_EngineSmoke.h"
#include "city/Misc/NAVO_HealthBar.h"
#include "city/Missions/NAVO_AIRoute.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "vehicle/AI/VEKO_AI.h"

namespace navo_opponent {

namespace {

void ShowExtras(ANAVO_Vehicle& vehicle, bool on) {
  NAVO_Settings* s = NAVO_Settings::Instance();
  // Without settings, or with a setting off, the bar and smoke keep the state they have, for
  // hiding as well as showing.
  if (!s) return;
  if (s->showHealthBar)
    if (NAVO_HealthBar* bar = vehicle.HealthBar()) bar->sceneObject().SetActive(on);
  if (s->showEngineSmoke)
    if (NAVO_EngineSmoke* smoke = vehicle.EngineSmoke()) smoke->sceneObject().SetActive(on);
}

}  // namespace

void Enable(ANAVO_Vehicle& vehicle) {
  const std::string& name = vehicle.sceneObject().name();
  VEKO_AI* ai = vehicle.AI();
  if (!ai) {
    engine::Log::ErrorText("AI component couldn't found on " + name +
                           ". Be sure this racer has AI controller component.");
    // A car that lacks its driver or path is switched off here, before the route calls below would
    // need them.
    vehicle.SetEnabled(false);
    return;
  }
  if (!vehicle.waypointPath) {
    engine::Log::ErrorText("Waypoint path is not selected for " + name +
                           ". Be sure this racer has a valid waypoint path.");
    vehicle.SetEnabled(false);
    return;
  }
  navo_route::SetPath(*ai, vehicle.waypointPath.get());
  navo_route::SetWaypointIndex(*ai, 0);
  vehicle.GetClosestWaypoint();
  ShowExtras(vehicle, true);
}

void Disable(ANAVO_Vehicle& vehicle) { ShowExtras(vehicle, false); }

void Collide(ANAVO_Vehicle& vehicle, const engine::Collision& collision) {
  // A wreck takes no more damage, so later hits do not call Wrecked again.
  if (!vehicle.IsAlive()) return;
  if (collision.relativeVelocity.magnitude() < kHarmlessSpeed) return;
  // An impulse of 20000 with a damageMP of 1 adds 2 points.
  vehicle.damage += collision.impulse.magnitude() / 10000 * vehicle.damageMP;
  // At exactly 100 the car is no longer alive, so it must stop too or it would drive on as a wreck.
  if (vehicle.damage >= 100) {
    vehicle.damage = 100;
    vehicle.Wrecked();
  }
}

void Clamp(ANAVO_Vehicle& vehicle) { vehicle.damage = std::clamp(vehicle.damage, 0.0f, 100.0f); }

}  // namespace navo_opponent
