/*
 * Drives one particle system's emission from a slip volume. Callers either switch emission and set
 * its rate together or change the rate alone; both paths fetch the kept system first and end in
 * the same volume-to-rate mapping.
 */
#include "vehicle/Others/VEKO_WheelSlipParticles.h"

#include <algorithm>

#include "engine/core/Log.h"

CD_REGISTER(VEKO_WheelSlipParticles)

engine::ParticleSystem* VEKO_WheelSlipParticles::WheelParticles() {
  // Four wheels a frame ask, and the handle is kept: it is read once when it holds.
  if (engine::ParticleSystem* ps = particles_.get()) return ps;
  particles_.Reset(GetComponent<engine::ParticleSystem>());
  engine::ParticleSystem* ps = particles_.get();
  if (!ps)
    engine::Log::ErrorText("Particles couldn't found on this gameobject named " + sceneObject().name() +
                           "! In order to use the wheel particles on your wheels, ensure that your prefab has proper "
                           "particle system.");
  return ps;
}

void VEKO_WheelSlipParticles::Emit(bool state, float volume) {
  engine::ParticleSystem* ps = WheelParticles();
  if (!ps) return;
  const bool off = !state && volume <= 0;
  // Repeated off calls stop here, but if emission was enabled elsewhere meanwhile, the off state
  // is written again.
  if (off && offWritten_ && !ps->emission.enabled) return;
  ps->emission.enabled = state;
  SetRate(*ps, volume);
  offWritten_ = off;
}

void VEKO_WheelSlipParticles::SetEmissionRate(float volume) {
  engine::ParticleSystem* ps = WheelParticles();
  if (!ps) return;
  // The rate may now be above the lowest, so the next off call must write.
  offWritten_ = false;
  SetRate(*ps, volume);
}

void VEKO_WheelSlipParticles::SetRate(engine::ParticleSystem& ps, float volume) const {
  ps.emission.SetRateOverTimeMultiplier(minEmissionRate +
                                        std::clamp(volume, 0.0f, 1.0f) * (maxEmissionRate - minEmissionRate));
}
