#pragma once
// One exhaust pipe: idle smoke by throttle, pop flames with a flickering light on a lift-off or nitrous, and a
// lens flare that follows the flame light and the camera.
#include "engine/math/Color.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Engine;

class VEKO_Exhaust : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Exhaust, VEKO_Component)

  bool flameOnCutOff = false;  ///< pop on a throttle lift in the 5000..5500 rpm window
  engine::Ref<engine::ParticleSystem> smokeParticles;
  engine::Ref<engine::ParticleSystem> flame;
  engine::Ref<engine::Light> flameLight;
  engine::Ref<engine::LensFlare> lensFlare;
  float flareBrightness = 1;
  float finalFlareBrightness = 0;
  float flameTime = 0;  ///< seconds the current lift-off pop has lasted
  engine::Color flameColor{1, 0, 0, 1};
  engine::Color boostFlameColor{0, 0, 1, 1};
  float minEmission = 5, maxEmission = 20;  ///< smoke particles per second
  float minSize = 1, maxSize = 4;           ///< smoke start size, metres
  float minSpeed = 0.1f, maxSpeed = 1;      ///< smoke start speed, m/s
  bool popping = false;

  CD_FIELDS(flameOnCutOff, flame, flareBrightness, flameColor, boostFlameColor, minEmission, maxEmission, minSize,
            maxSize, minSpeed, maxSpeed)

  void StartComponent() override;
  void Update() override;

  // Lens-flare brightness for a camera `angle` degrees off the pipe's axis at `distance` metres; never negative
  // and finite for a camera at the pipe.
  static float FlareBrightness(float angle, float distance, float flareBrightness);

 private:
  // What the smoke is set to for a frame's throttle and speed.
  struct SmokeSet {
    bool on = false;
    float rate = 0, speed = 0, size = 0;
    bool operator==(const SmokeSet&) const = default;
  };
  SmokeSet SmokeFor(float throttle, float speed, bool running) const;
  // The frame's work of a pipe not at rest, out of line so that a resting frame's call stays small.
  [[gnu::noinline]] void Run(VEKO_CarController* car, VEKO_Engine* engine);
  void Smoke(const SmokeSet& set);
  // Whether this frame pops; resets the lift-off time on throttle as the pop rule reads it.
  bool Pops(float throttle, float rpm, float nitrous, bool running);
  void Flame(bool pop, float nitrous, bool running);
  // What the flare step left: a flare written dark (it stays so while the flame is out), nothing written for
  // want of a main camera (the same next frame while there is none), or a flare aimed at the camera.
  enum class FlareState { Dark, Unseen, Aimed };
  FlareState LensFlareStep();
  void FlameOff();
  // The frame left the pipe with nothing more to do: no pop, the flare dark (or no camera to aim it at), and
  // this smoke set written. The same smoke and no pop next frame write the same again, so that frame reads
  // none of its parts.
  bool rested_ = false;
  bool restUnseen_ = false;  ///< rested for want of a camera: a camera that comes ends the rest
  SmokeSet restSmoke_;
  engine::Color restColor_;
};
