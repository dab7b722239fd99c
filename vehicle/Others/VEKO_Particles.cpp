#include "vehicle/Others/VEKO_Particles.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

CD_REGISTER(VEKO_Particles)

void VEKO_Particles::OnCollision(const engine::Collision& collision) {
  if (!isActiveAndEnabled() || collision.contacts.empty() || collision.relativeVelocity.magnitude() < 5) return;
  for (auto& ref : contactSparkles) {
    engine::ParticleSystem* ps = ref.get();
    if (!ps || ps->isPlaying()) continue;
    ps->transform().SetPosition(collision.contacts[0].point);
    ps->emission.SetRateOverTimeMultiplier(collision.impulse.magnitude() / 500.0f);
    ps->Play();
    return;
  }
}

void VEKO_Particles::OnScrape(const engine::Collision& collision) {
  engine::SceneObject* other = collision.sceneObject.get();
  bool scraping = !collision.contacts.empty() && collision.relativeVelocity.magnitude() >= 2 && other &&
                  collisionFilter.Contains(other->layer());
  for (size_t i = 0; i < scratchSparkles.size(); ++i) {
    engine::ParticleSystem* ps = scratchSparkles[i].get();
    if (!ps) continue;
    if (scraping && i < collision.contacts.size()) {
      if (!ps->isPlaying()) {
        ps->transform().SetPosition(collision.contacts[i].point);
        ps->emission.SetRateOverTimeMultiplier(collision.relativeVelocity.magnitude());
        ps->Play();
      }
    } else {
      ps->emission.SetRateOverTimeMultiplier(0);
    }
  }
}

void VEKO_Particles::OnScrapeEnd(const engine::Collision&) {
  for (auto& ref : scratchSparkles)
    if (engine::ParticleSystem* ps = ref.get()) ps->Stop();
}
