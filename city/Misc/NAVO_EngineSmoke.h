#pragma once
// Engine smoke of an AI vehicle: on above a damage limit, thicker the more damaged the car is.
#include "city/Base/ANAVO_Component.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"

class ANAVO_Vehicle;

class NAVO_EngineSmoke : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_EngineSmoke, ANAVO_Component)

  engine::Ref<engine::ParticleSystem> engineSmokeParticle;  ///< the smoke
  engine::Ref<ANAVO_Vehicle> vehicleCache;
  float damageLimit = 60;                      ///< damage above which the smoke is on
  float minimumEmission = 10;                  ///< particles per second at damage 0
  float maximumEmission = 100;                 ///< particles per second at damage 100
  engine::Vector3 positionOffset{0, 0, 1.8f};  ///< metres, local: the engine bay

  CD_FIELDS(engineSmokeParticle, damageLimit, minimumEmission, maximumEmission, positionOffset)

  // Particles per second for the vehicle's damage; the maximum without a vehicle.
  float EmissionRate();

  void Update() override;
  // Design time: takes the particle system on this object and moves to the engine bay.
  void Reset() override;

 private:
  ANAVO_Vehicle* Vehicle();
};
