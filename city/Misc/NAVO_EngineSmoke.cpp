/*
 * Update re-seats the smoke at its local offset each frame, then switches emission by the damage
 * of the vehicle found among the parents and sets its rate.
 */
#include "city/Misc/NAVO_EngineSmoke.h"

#include "city/Base/ANAVO_Vehicle.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

CD_REGISTER(NAVO_EngineSmoke)

ANAVO_Vehicle* NAVO_EngineSmoke::Vehicle() {
  if (!vehicleCache) vehicleCache.Reset(sceneObject().GetComponentInParent<ANAVO_Vehicle>(true));
  return vehicleCache.get();
}

float NAVO_EngineSmoke::EmissionRate() {
  ANAVO_Vehicle* v = Vehicle();
  if (!v) return maximumEmission;
  // With the defaults, damage 60 gives 10 + 90 * 0.6 = 64 particles per second; damage over 100
  // stays at 100.
  return minimumEmission + (maximumEmission - minimumEmission) * engine::Mathf::Clamp01(v->damage / 100);
}

void NAVO_EngineSmoke::Update() {
  transform().SetLocalPosition(positionOffset);
  engine::ParticleSystem* smoke = engineSmokeParticle.get();
  if (!smoke) return;
  ANAVO_Vehicle* v = Vehicle();
  // The limit itself is still smoke-free, so with the defaults smoke starts at just above 64 per
  // second, not at the minimum.
  if (v && v->damage > damageLimit) {
    smoke->emission.enabled = true;
    smoke->emission.rateOverTime = EmissionRate();
  } else {
    smoke->emission.enabled = false;
  }
}

void NAVO_EngineSmoke::Reset() {
  engineSmokeParticle.Reset(GetComponent<engine::ParticleSystem>());
  transform().SetLocalPosition(positionOffset);
}
