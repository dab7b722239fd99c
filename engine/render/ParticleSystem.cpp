#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

CD_REGISTER(engine::ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;        // m/s², down
constexpr int kMaxEmitPerStep = 100000;  // guards against absurd rates or huge steps
}  // namespace

ParticleSystem::ParticleSystem() : rng_(static_cast<unsigned>(instanceId() * 2654435761u + 1u)) {}

float ParticleSystem::Rand01() {
  return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::Awake() {}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (!playing_) {
    time_ = 0;
    delayLeft_ = std::max(0.0f, main.startDelay);
    emitCarry_ = 0;
    distanceCarry_ = 0;
    nextBurst_ = 0;
    hasLastPosition_ = false;
  }
  playing_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
  playing_ = false;
  paused_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

bool ParticleSystem::isEmitting() const {
  return playing_ && !paused_ && emission.enabled && (main.loop || time_ < main.duration);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == SimulationSpace::World || !owner()) return p.position;
  return transform().TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) {
  count = std::min(count, kMaxEmitPerStep);
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Vector3 pos, dir{0, 0, 1};
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ShapeType::Cone: {
        // A direction inside the cone around +z, from a point on the base disc.
        const float a = 2.0f * Mathf::PI * Rand01();
        const float r = std::sqrt(Rand01());
        const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        pos = Vector3{std::cos(a), std::sin(a), 0} * (r * shape.radius);
        dir = Vector3{std::cos(a) * r * spread, std::sin(a) * r * spread, 1}.normalized();
        break;
      }
      case ShapeType::Sphere:
      case ShapeType::Hemisphere: {
        Vector3 d;
        do d = Vector3{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
        while (d.sqrMagnitude() > 1 || d.sqrMagnitude() < 1e-6f);
        d = d.normalized();
        if (shape.shapeType == ShapeType::Hemisphere) d.z = std::fabs(d.z);
        pos = d * (shape.radius * std::cbrt(Rand01()));
        dir = d;
        break;
      }
      case ShapeType::Box:
        pos = Vector3::Scale(Vector3{Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f}, shape.boxSize);
        break;
      case ShapeType::Point: break;
    }
  }
  Particle p;
  p.velocity = dir * main.startSpeed;
  p.position = pos;
  if (main.simulationSpace == SimulationSpace::World && owner()) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  p.color = main.startColor;
  p.size = main.startSize;
  p.rotation = main.startRotation;
  p.lifetime = std::max(main.startLifetime, 1e-4f);
  p.remaining = p.lifetime;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  // A stopped system with no particles left (most of a car's) has nothing to step: answered from its own
  // fields, before the hierarchy is asked.
  if (paused_ || (!playing_ && particles_.empty())) return;
  if (!owner() || !sceneObject().activeInHierarchy()) return;
  Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_ || !(seconds > 0)) return;
  const float dt = seconds * std::max(0.0f, main.simulationSpeed);

  // Age and move the live particles first, so new ones start at their birth state. Most emitters of a car
  // sit idle with no particles: they skip the transform work entirely.
  if (!particles_.empty()) {
    const Vector3 g{0, -kGravity * main.gravityModifier, 0};
    Vector3 gLocal = g;
    if (main.simulationSpace == SimulationSpace::Local && owner() && main.gravityModifier != 0)
      gLocal = transform().InverseTransformDirection(g);
    for (Particle& p : particles_) {
      p.remaining -= dt;
      p.velocity += gLocal * dt;
      p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.remaining <= 0; }),
        particles_.end());
  }

  if (!playing_) return;
  float left = dt;
  if (delayLeft_ > 0) {
    const float d = std::min(delayLeft_, left);
    delayLeft_ -= d;
    left -= d;
    if (left <= 0) return;
  }

  const float duration = std::max(main.duration, 1e-3f);
  const float before = time_;
  float after = time_ + left;
  const bool cycleEnds = after >= duration;
  if (!main.loop && cycleEnds) {
    left = duration - before;
    after = duration;
  }

  if (emission.enabled) {
    // Rate over time: whole particles owed, the fraction carried to the next step.
    emitCarry_ += std::max(0.0f, emission.rateOverTime) * left;
    // Rate over distance: the emitter's movement since the last step.
    if (owner()) {
      const Vector3 here = transform().position();
      if (hasLastPosition_)
        distanceCarry_ += std::max(0.0f, emission.rateOverDistance) * Vector3::Distance(here, lastPosition_);
      lastPosition_ = here;
      hasLastPosition_ = true;
    }
    int n = static_cast<int>(std::min(emitCarry_, static_cast<float>(kMaxEmitPerStep)));
    emitCarry_ -= static_cast<float>(n);
    const int nd = static_cast<int>(std::min(distanceCarry_, static_cast<float>(kMaxEmitPerStep)));
    distanceCarry_ -= static_cast<float>(nd);
    Emit(n + nd);
    // Bursts whose time falls inside this step, once per cycle.
    float t0 = before, t1 = after;
    for (int wrap = 0; wrap < 2; ++wrap) {
      for (const Burst& b : emission.bursts)
        if (b.time >= t0 && b.time < std::min(t1, duration)) Emit(b.count);
      if (!(main.loop && t1 >= duration)) break;
      t0 = 0;
      t1 = std::fmod(t1, duration);
    }
  } else {
    hasLastPosition_ = false;
    emitCarry_ = 0;
  }

  if (cycleEnds) {
    if (main.loop) {
      time_ = std::fmod(after, duration);
    } else {
      time_ = duration;
      // A finished one-shot system stops playing; its live particles carry on.
      playing_ = false;
    }
  } else {
    time_ = after;
  }
}

}  // namespace engine
