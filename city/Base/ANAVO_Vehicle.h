#pragma once
// Base of the framework's AI vehicles (police, pursuit target, racers): damage, wrecking, bar and smoke.
#include "engine/core/Component.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"

class VEKO_CarController;
class VEKO_AI;
class NAVO_HealthBar;
class NAVO_EngineSmoke;

class ANAVO_Vehicle : public engine::Component {
 public:
  CD_COMPONENT(ANAVO_Vehicle, engine::Component)
  ~ANAVO_Vehicle() override = 0;

  engine::Ref<VEKO_AIWaypointsContainer> waypointPath;  ///< the route the vehicle's AI driver follows
  float damage = 0;                                     ///< 0..100; 100 = wrecked
  float damageMP = 1;                                   ///< multiplier of incoming damage
  bool finished = false;                                ///< crossed a race finish

  CD_FIELDS(waypointPath, damage, damageMP)

  VEKO_CarController* CarController();
  VEKO_AI* AI();
  // The bar or smoke on the vehicle's object, else a copy of the settings' template placed on it.
  NAVO_HealthBar* HealthBar();
  NAVO_EngineSmoke* EngineSmoke();
  bool IsAlive() const { return damage < 100; }

  virtual void Wrecked();
  void Finished();
  // Points the AI driver at the waypoint of `waypointPath` nearest to the vehicle (index 0 without a path).
  void GetClosestWaypoint();

 private:
  engine::Ref<VEKO_CarController> carControllerCache;
  engine::Ref<VEKO_AI> aiCache;
  engine::Ref<NAVO_HealthBar> healthBarCache;
  engine::Ref<NAVO_EngineSmoke> engineSmokeCache;
};
