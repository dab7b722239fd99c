#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

CD_REGISTER(engine::ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;        // m/s², down
constexpr int kMaxEmitPerStep = 100000;  // guards against absurd rates or huge steps
}  // namespace

// Steps a world's particle systems after the frame's Update and routines. Systems with nothing to do rest
// off its list; a resting one that still plays keeps a cycle clock, which the frame times kept here bring
// up to date when it wakes (or every kHistory frames), through the same step it would have taken.
class ParticleStepper : public WorldSystem {
 public:
  explicit ParticleStepper(World&) {}

  void AfterUpdate() override {
    const float dt = Time::deltaTime();
    history_.push_back(dt);
    for (size_t i = 0; i < awake_.size();) {
      ParticleSystem& ps = *awake_[i];
      ps.Advance(dt);
      if (!ps.Resting()) {
        ++i;
        continue;
      }
      Drop(awake_, ps, &ParticleSystem::slot_);
      if (ps.playing_ && !ps.paused_) {
        ps.clockSlot_ = static_cast<int>(clocks_.size());
        ps.clockFrom_ = end();
        clocks_.push_back(&ps);
      }
    }
    if (history_.size() >= kHistory) CatchUpAll();
    if (clocks_.empty() || history_.size() >= kHistory) {
      base_ = end();
      history_.clear();
    }
  }

  void Join(ParticleSystem& ps) {
    if (ps.slot_ >= 0) return;
    ps.slot_ = static_cast<int>(awake_.size());
    awake_.push_back(&ps);
  }
  // Off every list, its clock brought up to date first.
  void Leave(ParticleSystem& ps) {
    StopClock(ps);
    if (ps.slot_ >= 0) Drop(awake_, ps, &ParticleSystem::slot_);
  }
  void StopClock(ParticleSystem& ps) {
    if (ps.clockSlot_ < 0) return;
    CatchUp(ps);
    Drop(clocks_, ps, &ParticleSystem::clockSlot_);
  }
  void CatchUp(ParticleSystem& ps) {
    const size_t from = static_cast<size_t>(ps.clockFrom_ - base_);
    ps.RunClock(history_.data() + from, history_.size() - from);
    ps.clockFrom_ = end();
  }

 private:
  static constexpr size_t kHistory = 256;
  // Systems that came to rest on the same step with the same clock (a car's wheel effects, a spark pool) run
  // the same steps to the same result: one run serves them all.
  void CatchUpAll() {
    struct Run {
      ParticleSystem::ClockKey key;
      ParticleSystem::ClockRun result;
    };
    std::array<Run, 8> runs;
    size_t made = 0;
    for (ParticleSystem* ps : clocks_) {
      const ParticleSystem::ClockKey key = ps->clockKey();
      const Run* found = nullptr;
      for (size_t i = 0; i < std::min(made, runs.size()) && !found; ++i)
        if (runs[i].key == key) found = &runs[i];
      if (!found) {
        const size_t from = static_cast<size_t>(key.from - base_);
        Run& run = runs[made++ % runs.size()];
        run = {key, ParticleSystem::StepClock(key, history_.data() + from, history_.size() - from)};
        found = &run;
      }
      ps->ApplyClock(found->result);
      ps->clockFrom_ = end();
    }
  }
  uint64_t end() const { return base_ + history_.size(); }
  // Order on the lists does not matter (systems do not read each other): the last one takes the place.
  static void Drop(std::vector<ParticleSystem*>& list, ParticleSystem& ps, int ParticleSystem::*slot) {
    const int at = ps.*slot;
    ParticleSystem* last = list.back();
    list[static_cast<size_t>(at)] = last;
    last->*slot = at;
    list.pop_back();
    ps.*slot = -1;
  }

  std::vector<ParticleSystem*> awake_;
  std::vector<ParticleSystem*> clocks_;
  std::vector<float> history_;  // frame times since the step numbered base_
  uint64_t base_ = 0;
};

ParticleSystem::ParticleSystem() : rng_(static_cast<unsigned>(instanceId() * 2654435761u + 1u)) {
  // The frame steps particles through the stepper, so that resting systems cost nothing.
  SetReceivesUpdates(false);
  main.duration.owner_ = this;
  main.loop.owner_ = this;
  main.simulationSpeed.owner_ = this;
  emission.enabled.owner_ = this;
}

ParticleSystem::~ParticleSystem() {
  if (stepper_) stepper_->Leave(*this);
}

float ParticleSystem::Rand01() {
  return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::OnEnable() {
  if (begun_) Attach();
  if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::Start() {
  begun_ = true;
  Attach();
}

void ParticleSystem::Attach() {
  if (!stepper_) stepper_ = &world().GetOrAddSystem<ParticleStepper>();
  stepper_->Join(*this);
}

void ParticleSystem::OnDisable() {
  if (!stepper_) return;
  stepper_->Leave(*this);
  stepper_ = nullptr;
}

void ParticleSystem::Wake() {
  if (!stepper_) return;
  stepper_->StopClock(*this);
  stepper_->Join(*this);
}

bool ParticleSystem::Resting() const {
  if (paused_) return true;
  if (!particles_.empty()) return false;
  // A looping cycle with emission off only moves its clock; a one-shot one would stop, so it stays.
  return !playing_ || (main.loop && !emission.enabled);
}

float ParticleSystem::time() const {
  // A resting clock is brought forward when asked: the answer is the one a step every frame gives.
  if (clockSlot_ >= 0) stepper_->CatchUp(*const_cast<ParticleSystem*>(this));
  return time_;
}

void ParticleSystem::Play() {
  Wake();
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

void ParticleSystem::Pause() {
  Wake();
  paused_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
  Wake();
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
  Wake();
  EmitNow(count);
}

void ParticleSystem::EmitNow(int count) {
  count = std::min(count, kMaxEmitPerStep);
  if (count <= 0) return;
  // The cone's spread is the same for every particle of the batch.
  const float spread = shape.enabled && shape.shapeType == ShapeType::Cone
                           ? std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad)
                           : 0.0f;
  for (int i = 0; i < count; ++i) SpawnOne(spread);
}

void ParticleSystem::SpawnOne(float spread) {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Vector3 pos, dir{0, 0, 1};
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ShapeType::Cone: {
        // A direction inside the cone around +z, from a point on the base disc.
        const float a = 2.0f * Mathf::PI * Rand01();
        const float r = std::sqrt(Rand01());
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

void ParticleSystem::Simulate(float seconds) {
  Wake();
  Advance(seconds);
}

void ParticleSystem::Advance(float seconds) {
  if (paused_ || !(seconds > 0)) return;
  const float dt = seconds * std::max(0.0f, main.simulationSpeed.value());

  // Age and move the live particles first, so new ones start at their birth state. Most emitters of a car
  // sit idle with no particles: they skip the transform work entirely.
  if (!particles_.empty()) {
    const Vector3 g{0, -kGravity * main.gravityModifier, 0};
    Vector3 gLocal = g;
    if (main.simulationSpace == SimulationSpace::Local && owner() && main.gravityModifier != 0)
      gLocal = transform().InverseTransformDirection(g);
    size_t spent = 0;
    for (Particle& p : particles_) {
      p.remaining -= dt;
      p.velocity += gLocal * dt;
      p.position += p.velocity * dt;
      spent += p.remaining <= 0;
    }
    // The survivors keep their order. Born in order with one lifetime, the spent ones are the oldest: one
    // block at the front, dropped in one move.
    if (spent > 0) {
      const auto isSpent = [](const Particle& p) { return p.remaining <= 0; };
      const auto firstAlive = std::find_if_not(particles_.begin(), particles_.end(), isSpent);
      if (static_cast<size_t>(firstAlive - particles_.begin()) == spent)
        particles_.erase(particles_.begin(), firstAlive);
      else
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(), isSpent), particles_.end());
    }
  }

  if (!playing_) return;
  Cycle c;
  if (!BeginCycle(dt, c)) return;
  const float left = c.left, before = c.before, after = c.after, duration = c.duration;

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
    EmitNow(n + nd);
    // Bursts whose time falls inside this step, once per cycle.
    float t0 = before, t1 = after;
    for (int wrap = 0; wrap < 2; ++wrap) {
      for (const Burst& b : emission.bursts)
        if (b.time >= t0 && b.time < std::min(t1, duration)) EmitNow(b.count);
      if (!(main.loop && t1 >= duration)) break;
      t0 = 0;
      t1 = std::fmod(t1, duration);
    }
  } else {
    hasLastPosition_ = false;
    emitCarry_ = 0;
  }

  EndCycle(c);
}

bool ParticleSystem::BeginCycle(float dt, Cycle& c) {
  c.left = dt;
  if (delayLeft_ > 0) {
    const float d = std::min(delayLeft_, c.left);
    delayLeft_ -= d;
    c.left -= d;
    if (c.left <= 0) return false;
  }
  c.duration = std::max(main.duration.value(), 1e-3f);
  c.before = time_;
  c.after = time_ + c.left;
  c.ends = c.after >= c.duration;
  if (!main.loop && c.ends) {
    c.left = c.duration - c.before;
    c.after = c.duration;
  }
  return true;
}

void ParticleSystem::EndCycle(const Cycle& c) {
  if (c.ends) {
    if (main.loop) {
      time_ = std::fmod(c.after, c.duration);
    } else {
      time_ = c.duration;
      // A finished one-shot system stops playing; its live particles carry on.
      playing_ = false;
    }
  } else {
    time_ = c.after;
  }
}

ParticleSystem::ClockKey ParticleSystem::clockKey() const {
  return {time_, delayLeft_, std::max(0.0f, main.simulationSpeed.value()), std::max(main.duration.value(), 1e-3f),
          clockFrom_};
}

ParticleSystem::ClockRun ParticleSystem::StepClock(const ClockKey& k, const float* seconds, size_t count) {
  // What a step does to a resting cycle (no particles, emission off, looping, not paused; see Resting), on
  // local copies of the clock: the same operations as BeginCycle and EndCycle in the same order.
  float t = k.time, delay = k.delay;
  bool passed = false;
  for (size_t i = 0; i < count; ++i) {
    if (!(seconds[i] > 0)) continue;
    float left = seconds[i] * k.speed;
    if (delay > 0) {
      const float d = std::min(delay, left);
      delay -= d;
      left -= d;
      if (left <= 0) continue;
    }
    passed = true;
    const float after = t + left;
    t = after >= k.duration ? std::fmod(after, k.duration) : after;
  }
  return {t, delay, passed};
}

void ParticleSystem::ApplyClock(const ClockRun& run) {
  time_ = run.time;
  delayLeft_ = run.delay;
  if (run.passed) {
    hasLastPosition_ = false;
    emitCarry_ = 0;
  }
}

void ParticleSystem::RunClock(const float* seconds, size_t count) { ApplyClock(StepClock(clockKey(), seconds, count)); }

}  // namespace engine
