#pragma once
// Runs an animator controller on its object: parameters set by game code choose the state of each layer,
// and the state's clip poses the object and its children.
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  CD_COMPONENT(Animator, engine::Component)
  enum class UpdateMode { Normal, UnscaledTime };
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  float speed = 1;                             ///< multiplies every state's playback rate
  UpdateMode updateMode = UpdateMode::Normal;  ///< UnscaledTime keeps animating while the game is paused
  CD_FIELDS(runtimeAnimatorController, speed, updateMode)

  // Parameters by name; unknown names and wrong types log once per name and do nothing (getters: 0).
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  // A trigger stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Switches `layer` (-1: the first layer that has the state) to `stateName` at `normalizedTime`
  // (kKeepTime: from the start, or left alone when it already plays that state). An empty name means
  // the layer's current state, so Play("", -1, 0) replays it.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // By state id: 0 is the current state, else StringToHash of a state name.
  void Play(int stateId, int layer = -1, float normalizedTime = kKeepTime);
  static int StringToHash(std::string_view name);

  int layerCount() const {
    Rebuild();
    return static_cast<int>(layers_.size());
  }
  // Name of the layer's current state; empty without a controller.
  std::string currentStateName(int layer = 0) const;
  // Playing time of the current state in clip lengths (1 = one pass).
  float currentNormalizedTime(int layer = 0) const;
  bool IsInState(std::string_view name, int layer = 0) const;

  // Advances by `dt` seconds (scaled by `speed`), fires transitions, and applies the clips.
  void Advance(float dt);
  // Frame time for this animator under its update mode.
  float FrameDelta() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct LayerState {
    int state = -1;
    float time = 0;  // s in the state
  };
  struct Value {
    AnimatorController::ParameterType type;
    float value = 0;
  };
  // Takes up a newly assigned controller; state is cached, so const readers may call it too.
  void Rebuild() const;
  Value* FindValue(std::string_view name, AnimatorController::ParameterType type, bool reportMissing);
  const Value* FindValue(std::string_view name, AnimatorController::ParameterType type) const;
  bool ConditionsHold(const AnimatorController::Transition& t, const LayerState& ls, int layer) const;
  void ConsumeTriggers(const AnimatorController::Transition& t);
  float StateLength(int layer, int state) const;
  void ReportOnce(std::string_view key, std::string_view line) const;

  mutable const AnimatorController* builtFor_ = nullptr;
  mutable std::vector<std::string> names_;
  mutable std::vector<Value> values_;
  mutable std::vector<LayerState> layers_;
  mutable std::set<std::string, std::less<>> reported_;
  bool enabledBefore_ = false;
};

}  // namespace engine

CD_ENUM_NAMES(engine::Animator::UpdateMode, "Normal", "UnscaledTime")
