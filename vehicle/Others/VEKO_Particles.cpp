/*
 * StartComponent builds the effects up front with emission off, and later code only switches,
 * moves and plays them. Update handles the per-wheel effects by polling each wheel, while the
 * collision handlers drive the two shared pools. The per-wheel lists depend on order:
 * wheelParticles and wheelSparkles follow the car's wheel list, and each wheel's slip effects
 * follow the ground list.
 */
#include "vehicle/Others/VEKO_Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Others/VEKO_WheelSlipParticles.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Particles)

namespace {

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

void SetEmission(engine::ParticleSystem* ps, bool on) {
  if (ps) ps->emission.enabled = on;
}

}  // namespace

// The temperature scales the slip linearly: at 72.5 °C and a slip of 0.6 the share is 52.5 / 105 =
// 0.5, so the volume is 0.3. Above 125 °C it grows no further.
float VEKO_Particles::WheelParticles::Volume(float totalSlip, float totalTemp) {
  return Clamp01((totalTemp - 20) / 105) * totalSlip;
}

// Silences the other effects before starting the chosen one, so a wheel that moves to a new ground
// leaves no old effect running. An index outside the list, such as a negative one, silences them
// all.
void VEKO_Particles::WheelParticles::EnableParticleByIndex(int index, float totalSlip, float totalTemp) {
  // Forget the all-off mark, or the next DisableParticles would return early and leave this effect
  // emitting.
  offFor = SIZE_MAX;
  for (size_t i = 0; i < allWheelParticles.size(); ++i)
    if (VEKO_WheelSlipParticles* p = allWheelParticles[i].get(); p && static_cast<int>(i) != index) p->Emit(false, 0);
  if (index >= 0 && index < static_cast<int>(allWheelParticles.size()))
    if (VEKO_WheelSlipParticles* p = allWheelParticles[static_cast<size_t>(index)].get())
      p->Emit(true, Volume(totalSlip, totalTemp));
}

void VEKO_Particles::WheelParticles::DisableParticles() {
  // Comparing with the list size rather than a flag means that effects added after the last pass
  // are switched off too.
  if (offFor == allWheelParticles.size()) return;
  for (auto& ref : allWheelParticles)
    if (VEKO_WheelSlipParticles* p = ref.get()) p->Emit(false, 0);
  offFor = allWheelParticles.size();
}

// A pool that already has entries is left alone, so a repeated start does not double it. It can
// end up smaller than poolSize, as copies without a particle system are not listed.
void VEKO_Particles::FillPool(const std::string& prefab, std::vector<engine::Ref<engine::ParticleSystem>>& pool) {
  if (prefab.empty() || !pool.empty()) return;
  auto tmpl = engine::Assets::Template(prefab);
  if (!tmpl) return;
  for (int i = 0; i < poolSize; ++i) {
    engine::SceneObject* copy = world().Instantiate(*tmpl, transform().position(), engine::Quaternion::identity());
    if (!copy) return;
    copy->SetParent(&sceneObject(), true);
    engine::ParticleSystem* ps = copy->GetComponent<engine::ParticleSystem>();
    if (!ps) continue;
    pool.emplace_back(ps);
    SetEmission(ps, false);
  }
}

void VEKO_Particles::StartComponent() {
  VEKO_Component::StartComponent();
  VEKO_CarController* car = CarController();
  if (!car) return;
  FillPool(contactSparklePrefab, contactSparkles);
  FillPool(scratchSparklePrefab, scratchSparkles);
  const auto& wheels = car->AllWheelColliders();

  if (!wheelSparklePrefab.empty() && wheelSparkles.empty()) {
    if (auto tmpl = engine::Assets::Template(wheelSparklePrefab)) {
      for (const auto& ref : wheels) {
        VEKO_WheelCollider* w = ref.get();
        engine::SceneObject* copy =
            w ? world().Instantiate(*tmpl, w->transform().position(), engine::Quaternion::identity()) : nullptr;
        engine::ParticleSystem* ps = copy ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
        if (copy) copy->SetParent(&w->sceneObject(), true);
        // The list stays in wheel order: a wheel without sparks keeps an empty slot.
        wheelSparkles.emplace_back(ps);
        SetEmission(ps, false);
      }
    }
  }

  // Fresh entries also reset offFor and sparksSetTo, so the first Update writes the real state
  // instead of relying on old marks.
  wheelParticles.clear();
  wheelParticles.resize(wheels.size());
  VEKO_GroundMaterials* grounds = VEKOGroundMaterials();
  for (size_t i = 0; i < wheels.size(); ++i) {
    VEKO_WheelCollider* w = wheels[i].get();
    wheelParticles[i].wheelCollider.Reset(w);
    if (!w || !grounds) continue;
    for (const auto& ground : grounds->frictions) {
      VEKO_WheelSlipParticles* slip = nullptr;
      if (auto tmpl = ground.groundParticles.empty() ? nullptr : engine::Assets::Template(ground.groundParticles)) {
        if (engine::SceneObject* copy = world().Instantiate(*tmpl, transform().position(), transform().rotation())) {
          SetEmission(copy->GetComponent<engine::ParticleSystem>(), false);
          // The copy takes the wheel as parent without keeping its world pose, and the zeroed
          // local pose then puts it at the wheel's origin.
          copy->SetParent(&w->sceneObject(), false);
          copy->transform().SetLocalPosition(engine::Vector3::zero());
          copy->transform().SetLocalRotation(engine::Quaternion::identity());
          slip = copy->GetComponent<VEKO_WheelSlipParticles>();
        }
      }
      // One entry per ground, so the list index stays the ground index.
      wheelParticles[i].allWheelParticles.emplace_back(slip);
    }
  }
}

void VEKO_Particles::Update() {
  // One pass over the wheels. The physics wheel is read only for a wheel that skids or runs flat: the
  // others neither spark nor emit whatever it says, and most wheels roll clean most frames.
  for (size_t i = 0; i < wheelParticles.size(); ++i) {
    WheelParticles& entry = wheelParticles[i];
    VEKO_WheelCollider* w = entry.wheelCollider.get();
    // A null here makes rolling false, which leads both the sparks and the slip effects to their
    // off state below.
    engine::WheelCollider* wc = w && (w->isSkidding || w->deflated) ? w->WheelCollider() : nullptr;
    const bool rolling = wc && wc->enabled();
    if (i < wheelSparkles.size() && w) {
      // The absolute value lets a wheel spark in reverse as well.
      const bool emit = rolling && w->deflated && std::fabs(wc->rpm()) >= 250;
      // The initial -1 equals neither 0 nor 1, so the first pass gets through. An empty slot
      // leaves the mark unchanged.
      if (entry.sparksSetTo != static_cast<signed char>(emit))
        if (engine::ParticleSystem* ps = wheelSparkles[i].get()) {
          if (ps->emission.enabled != emit) SetEmission(ps, emit);
          entry.sparksSetTo = static_cast<signed char>(emit);
        }
    }
    if (rolling && w->isSkidding) entry.EnableParticleByIndex(w->groundIndex, w->totalSlip, w->totalWheelTemp);
    else if (entry.offFor != entry.allWheelParticles.size())  // the common case, all off already, without a call
      entry.DisableParticles();
  }
}

// Each hit uses the first idle system of the pool; when all are playing, the hit shows no sparks.
void VEKO_Particles::OnCollision(const engine::Collision& collision) {
  if (!isActiveAndEnabled() || collision.contacts.empty() || collision.relativeVelocity.magnitude() < 5) return;
  for (auto& ref : contactSparkles) {
    engine::ParticleSystem* ps = ref.get();
    if (!ps || ps->isPlaying()) continue;
    ps->transform().SetPosition(collision.contacts[0].point);
    // Harder hits emit more: an impulse of 1000 gives a multiplier of 2.
    ps->emission.SetRateOverTimeMultiplier(collision.impulse.magnitude() / 500.0f);
    SetEmission(ps, true);
    ps->Play();
    return;
  }
}

void VEKO_Particles::OnScrape(const engine::Collision& collision) {
  if (!isActiveAndEnabled()) return;
  float speed = collision.relativeVelocity.magnitude();
  if (!collision.contacts.empty() && speed >= 2) {
    engine::SceneObject* other = collision.sceneObject.get();
    if (!other || !collisionFilter.Contains(other->layer())) return;
    // Contact k is tied to slot k, so contacts beyond the pool size, or whose system is still
    // playing, get no new sparks.
    for (size_t k = 0; k < collision.contacts.size() && k < scratchSparkles.size(); ++k) {
      engine::ParticleSystem* ps = scratchSparkles[k].get();
      if (!ps || ps->isPlaying()) continue;
      ps->transform().SetPosition(collision.contacts[k].point);
      SetEmission(ps, true);
      ps->emission.SetRateOverTimeMultiplier(speed);
      ps->Play();
    }
    return;
  }
  // Reached when the scrape has slowed below 2 or has no contacts: emission goes off, but the
  // systems are not stopped.
  for (auto& ref : scratchSparkles) SetEmission(ref.get(), false);
}

void VEKO_Particles::OnScrapeEnd(const engine::Collision&) {
  if (!isActiveAndEnabled()) return;
  for (auto& ref : scratchSparkles) {
    engine::ParticleSystem* ps = ref.get();
    if (!ps) continue;
    // Emission may have been switched off by a slow scrape; it is turned back on, and Stop is what
    // ends the sparks.
    SetEmission(ps, true);
    ps->Stop();
  }
}
