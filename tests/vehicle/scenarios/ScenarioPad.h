#pragma once
// A car template on a large flat (or tilted) asphalt pad, stepped at one fixed step per frame. The car is
// driven either at the hub (its input part switched off and its outputs written by the test) or through
// the player's input path (keys fed to the engine's input devices).
#include <cmath>
#include <string>

#include "../VekoTestCar.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Settings/VEKO_Settings.h"

namespace veko_test {

struct PadOptions {
  float step = 0.02f;         ///< fixed step, seconds; one per frame
  float slopePercent = 0;     ///< the pad rises along +z by this much
  float spawnHeight = 0.6f;   ///< above the pad's surface
  bool playerInputs = false;  ///< drive through keys and the input manager instead of at the hub
  int behavior = 0;           ///< behaviour preset applied at spawn
};

class ScenarioPad {
 public:
  ScenarioPad(const std::string& templateName, PadOptions options) : options_(options) {
    engine::Input::Reset();
    VEKO_Settings* s = VEKO_Settings::Instance();
    savedStep_ = s->fixedTimeStep;
    savedBehavior_ = s->behaviorSelectedIndex;
    s->fixedTimeStep = options.step;
    s->behaviorSelectedIndex = options.behavior;
    t.world.LoadSceneFromJson(Scene(options.slopePercent), "Pad", -1);
    VEKO_SceneManager::Instance();
    engine::Time::SetFixedDeltaTime(options.step);
    auto tmpl = engine::Assets::Template("vehicles/" + templateName);
    if (!tmpl) return;
    float angle = std::atan(options.slopePercent / 100) * engine::Mathf::Rad2Deg;
    engine::Quaternion rot = engine::Quaternion::Euler(-angle, 0, 0);
    car = VEKO::SpawnVEK(*tmpl, rot * engine::Vector3{0, options.spawnHeight, 0}, rot, true, true, true);
    if (car && !options.playerInputs) {
      in = car->Inputs();
      if (in) in->SetEnabled(false);  // the hub reads the part's outputs, which the test now writes
    }
  }
  ~ScenarioPad() {
    VEKO_Settings* s = VEKO_Settings::Instance();
    s->fixedTimeStep = savedStep_;
    s->behaviorSelectedIndex = savedBehavior_;
    engine::Time::SetFixedDeltaTime(savedStep_);
    engine::Input::Reset();
  }

  // Hub inputs for the following frames.
  void Set(float throttle, float brake, float steer, float handbrake) {
    throttle_ = throttle;
    brake_ = brake;
    steer_ = steer;
    handbrake_ = handbrake;
  }
  void Step() {
    if (in) {
      in->throttleInput = throttle_;
      in->brakeInput = brake_;
      in->steerInput = steer_;
      in->handbrakeInput = handbrake_;
    }
    if (options_.playerInputs) engine::Input::BeginFrame(options_.step);
    t.world.Step(options_.step);
  }
  void Seconds(float s) {
    int n = static_cast<int>(std::lround(s / options_.step));
    for (int i = 0; i < n; ++i) Step();
  }
  float step() const { return options_.step; }

  engine::RigidBody& body() { return *car->Rigid(); }
  engine::Vector3 position() { return car->transform().position(); }
  float Kmh() { return body().velocity().magnitude() * 3.6f; }
  float ForwardKmh() { return engine::Vector3::Dot(body().velocity(), car->transform().forward()) * 3.6f; }
  float YawRate() { return engine::Vector3::Dot(body().angularVelocity(), car->transform().up()); }

  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Input* in = nullptr;

 private:
  // One box 400 m wide and 12 km long, its top surface through the origin.
  static engine::Json Scene(float slopePercent) {
    float angle = std::atan(slopePercent / 100) * engine::Mathf::Rad2Deg;
    engine::Json box = {{"type", "BoxCollider"}, {"size", {400, 2, 12000}}, {"material", "VEKO_Asphalt"}};
    engine::Json pad = {{"name", "Pad"},
                        {"rotation", {-angle, 0, 0}},
                        {"components", engine::Json::array()},
                        {"children", {{{"name", "Slab"}, {"position", {0, -1, 0}}, {"components", {box}}}}}};
    return {{"objects", {pad}}};
  }

  PadOptions options_;
  float throttle_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;
  float savedStep_ = 0.02f;
  int savedBehavior_ = 0;
};

}  // namespace veko_test
