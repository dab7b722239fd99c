#pragma once
// A CPU particle emitter: main, emission and shape settings, Play/Stop/Emit/Clear and the live particles.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class ParticleSystem;
class ParticleStepper;

// A setting a resting particle system depends on: writing a new value wakes the system first, so it can
// leave the frame's list while nothing it reads changes. Reads and writes look like the plain value.
template <class T>
class ParticleSetting {
 public:
  ParticleSetting(T v = T{}) : v_(v) {}  // NOLINT: converts like the plain value
  ParticleSetting(const ParticleSetting& o) : v_(o.v_) {}  // a copy belongs to no system
  ParticleSetting& operator=(const ParticleSetting& o) { return *this = o.v_; }
  ParticleSetting& operator=(T v);
  operator T() const { return v_; }  // NOLINT
  T value() const { return v_; }

 private:
  friend class ParticleSystem;
  T v_;
  ParticleSystem* owner_ = nullptr;
};

template <class T>
struct FieldIO<ParticleSetting<T>> {
  static bool Read(const Json& j, ParticleSetting<T>& v, SerialContext& ctx) {
    T x = v.value();
    if (!FieldIO<T>::Read(j, x, ctx)) return false;
    v = x;
    return true;
  }
  static Json Write(const ParticleSetting<T>& v, SerialContext& ctx) { return FieldIO<T>::Write(v.value(), ctx); }
};

class ParticleSystem : public Component {
 public:
  CD_COMPONENT(ParticleSystem, Component)
  ParticleSystem();

  enum class SimulationSpace { Local, World };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  enum class ShapeType { Cone, Sphere, Hemisphere, Box, Point };

  struct MainModule {
    ParticleSetting<float> duration = 5;  ///< seconds of one cycle
    ParticleSetting<bool> loop = true;
    float startDelay = 0;     ///< seconds before the first emission after Play
    float startLifetime = 5;  ///< seconds
    float startSpeed = 5;     ///< m/s along the shape's direction
    float startSize = 1;      ///< metres
    float startRotation = 0;  ///< degrees about the view axis
    Color startColor = Color::white();
    float gravityModifier = 0;  ///< multiple of the world's gravity (9.81 m/s² down)
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    ParticleSetting<float> simulationSpeed = 1;
    CD_PLAIN_FIELDS(duration, loop, startDelay, startLifetime, startSpeed, startSize, startRotation, startColor,
                    gravityModifier, maxParticles, simulationSpace, playOnAwake, simulationSpeed)
  };
  struct Burst {
    float time = 0;  ///< seconds into the cycle
    int count = 30;
    CD_PLAIN_FIELDS(time, count)
  };
  struct EmissionModule {
    ParticleSetting<bool> enabled = true;
    float rateOverTime = 10;     ///< particles per second
    float rateOverDistance = 0;  ///< particles per metre the emitter moves
    std::vector<Burst> bursts;
    // The rate curves are constants here, so their multipliers are the rates themselves.
    float rateOverTimeMultiplier() const { return rateOverTime; }
    void SetRateOverTimeMultiplier(float m) { rateOverTime = m; }
    float rateOverDistanceMultiplier() const { return rateOverDistance; }
    void SetRateOverDistanceMultiplier(float m) { rateOverDistance = m; }
    CD_PLAIN_FIELDS(enabled, rateOverTime, rateOverDistance, bursts)
  };
  struct ShapeModule {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float angle = 25;  ///< cone half-angle, degrees
    float radius = 1;  ///< metres
    Vector3 boxSize = Vector3::one();
    CD_PLAIN_FIELDS(enabled, shapeType, angle, radius, boxSize)
  };
  struct Particle {
    Vector3 position;  ///< in the simulation space
    Vector3 velocity;
    Color color;
    float size = 1;
    float rotation = 0;
    float lifetime = 1;   ///< seconds at birth
    float remaining = 1;  ///< seconds left
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  CD_FIELDS(main, emission, shape)

  void Play();
  // StopEmitting lets live particles finish; StopEmittingAndClear removes them too.
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause();
  void Clear() { particles_.clear(); }
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  // Advances the simulation by `seconds` (the frame calls it with the frame time).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const;  ///< seconds into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }
  // Particles in world space (applies the object's transform in local simulation space).
  Vector3 WorldPosition(const Particle& p) const;
  // Whether the frame steps this system. One with nothing to do (stopped, paused, or playing with its
  // emission off and no particles) rests off the list until something that could make it emit changes.
  bool isAwake() const { return slot_ >= 0; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  ~ParticleSystem() override;

 private:
  friend class ParticleStepper;
  template <class>
  friend class ParticleSetting;

  void Attach();
  void EmitNow(int count);
  void SpawnOne(float coneSpread);
  float Rand01();
  // One step of `seconds` of frame time; Simulate and the resting catch-up both go through it.
  void Advance(float seconds);
  // The start delay and the cycle clock's part of a step; false when the delay takes all of it.
  struct Cycle {
    float left, before, after, duration;
    bool ends;
  };
  bool BeginCycle(float dt, Cycle& c);
  void EndCycle(const Cycle& c);
  // Steps a resting cycle's clock through the frame times a resting system missed.
  void RunClock(const float* seconds, size_t count);
  // A resting clock's state and the step it has seen up to; equal keys (bit for bit) step alike.
  struct ClockKey {
    float time, delay, speed, duration;
    uint64_t from;
    bool operator==(const ClockKey& o) const { return std::memcmp(this, &o, sizeof(ClockKey)) == 0; }
  };
  struct ClockRun {
    float time, delay;
    bool passed;  ///< some step moved the cycle
  };
  ClockKey clockKey() const;
  static ClockRun StepClock(const ClockKey& key, const float* seconds, size_t count);
  void ApplyClock(const ClockRun& run);
  // Nothing a step would change but the cycle clock (or not even that).
  bool Resting() const;
  // Brings a resting system's clock up to the last step and puts it back on the frame's list.
  void Wake();
  void SettingChanging() { Wake(); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;  // within the cycle
  float delayLeft_ = 0;
  float emitCarry_ = 0;  // fractional particles owed by the rate over time
  float distanceCarry_ = 0;
  bool hasLastPosition_ = false;
  Vector3 lastPosition_;
  size_t nextBurst_ = 0;
  std::minstd_rand rng_;

  bool begun_ = false;                  // Start has run
  ParticleStepper* stepper_ = nullptr;  // set while enabled and started
  int slot_ = -1;                       // place on the stepper's list of systems it steps
  int clockSlot_ = -1;                  // place among the resting systems whose cycle clock runs on
  uint64_t clockFrom_ = 0;              // the first step a resting clock has not yet seen
};

template <class T>
ParticleSetting<T>& ParticleSetting<T>::operator=(T v) {
  if (!(v == v_)) {
    if (owner_) owner_->SettingChanging();
    v_ = v;
  }
  return *this;
}

}  // namespace engine
