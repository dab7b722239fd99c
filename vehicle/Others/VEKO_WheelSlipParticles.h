#pragma once
// One slip-particle effect of one ground under one wheel: switches its emission and sets its rate.
#include "engine/render/ParticleSystem.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_WheelSlipParticles : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelSlipParticles, VEKO_Component)

  float minEmissionRate = 2.5f;  ///< particles per second at volume 0
  float maxEmissionRate = 25;    ///< particles per second at volume 1
  CD_FIELDS(minEmissionRate, maxEmissionRate)

  // The particle system on this object; logs and yields null when there is none.
  engine::ParticleSystem* WheelParticles();
  void Emit(bool state, float volume);
  void Emit(bool state) { Emit(state, 0.5f); }
  void SetEmissionRate(float volume);

 private:
  void SetRate(engine::ParticleSystem& ps, float volume) const;
  engine::Ref<engine::ParticleSystem> particles_;
  // The effect was last switched off at the lowest rate: every wheel asks for that every frame it grips.
  bool offWritten_ = false;
};
