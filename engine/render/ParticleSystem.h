#pragma once
// A CPU particle emitter: main, emission and shape settings, Play/Stop/Emit/Clear and the live particles.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  CD_COMPONENT(ParticleSystem, Component)
  ParticleSystem();

  enum class SimulationSpace { Local, World };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  enum class ShapeType { Cone, Sphere, Hemisphere, Box, Point };

  struct MainModule {
    float duration = 5;  ///< seconds of one cycle
    bool loop = true;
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
    float simulationSpeed = 1;
    CD_PLAIN_FIELDS(duration, loop, startDelay, startLifetime, startSpeed, startSize, startRotation, startColor,
                    gravityModifier, maxParticles, simulationSpace, playOnAwake, simulationSpeed)
  };
  struct Burst {
    float time = 0;  ///< seconds into the cycle
    int count = 30;
    CD_PLAIN_FIELDS(time, count)
  };
  struct EmissionModule {
    bool enabled = true;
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
  void Pause() { paused_ = true; }
  void Clear() { particles_.clear(); }
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  // Advances the simulation by `seconds` (Update calls it with the frame time).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  ///< seconds into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }
  // Particles in world space (applies the object's transform in local simulation space).
  Vector3 WorldPosition(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SpawnOne();
  float Rand01();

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
};

}  // namespace engine
