#include "vehicle/Others/VEKO_WheelSlipParticles.h"

#include <algorithm>

#include "engine/core/Log.h"

CD_REGISTER(VEKO_WheelSlipParticles)

engine::ParticleSystem* VEKO_WheelSlipParticles::WheelParticles() {
  if (!particles_) particles_.Reset(GetComponent<engine::ParticleSystem>());
  if (!particles_)
    engine::Log::ErrorText("Particles couldn't found on this gameobject named " + sceneObject().name() +
                           "! In order to use the wheel particles on your wheels, ensure that your prefab has proper "
                           "particle system.");
  return particles_.get();
}

void VEKO_WheelSlipParticles::Emit(bool state, float volume) {
  engine::ParticleSystem* ps = WheelParticles();
  if (!ps) return;
  const bool off = !state && volume <= 0;
  if (off && offWritten_ && !ps->emission.enabled) return;
  ps->emission.enabled = state;
  SetEmissionRate(volume);
  offWritten_ = off;
}

void VEKO_WheelSlipParticles::SetEmissionRate(float volume) {
  engine::ParticleSystem* ps = WheelParticles();
  if (!ps) return;
  offWritten_ = false;
  ps->emission.SetRateOverTimeMultiplier(minEmissionRate +
                                         std::clamp(volume, 0.0f, 1.0f) * (maxEmissionRate - minEmissionRate));
}
