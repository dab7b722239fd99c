#pragma once
// The state machine an animator runs: parameters, and per layer the states with their clips and the
// transitions between them on parameter conditions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"

namespace engine {

class AnimatorController : public Asset {
 public:
  CD_TYPE(AnimatorController, engine::Asset)
  enum class ParameterType { Float, Int, Bool, Trigger };
  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  ///< bools and triggers: non-zero is set
    CD_PLAIN_FIELDS(name, type, defaultValue)
  };
  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    CD_PLAIN_FIELDS(parameter, mode, threshold)
  };
  struct Transition {
    std::string from;  ///< state name; "" or "Any" for any state
    std::string to;
    std::vector<Condition> conditions;  ///< all must hold
    bool hasExitTime = false;           ///< also waits until the state reached exitTime
    float exitTime = 1;                 ///< normalized time of the source state
    CD_PLAIN_FIELDS(from, to, conditions, hasExitTime, exitTime)
  };
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  ///< may be none: the state only waits
    float speed = 1;
    CD_PLAIN_FIELDS(name, clip, speed)
  };
  struct Layer {
    std::string name = "Base Layer";
    std::string defaultState;  ///< "" for the first state
    std::vector<State> states;
    std::vector<Transition> transitions;
    CD_PLAIN_FIELDS(name, defaultState, states, transitions)
  };

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  CD_FIELDS(parameters, layers)

  const Parameter* FindParameter(std::string_view name) const;
  // Index of the state in the layer, -1 when none.
  int FindState(int layer, std::string_view name) const;
  int DefaultState(int layer) const;

  // The asset loader: "animations/<name>.controller.json".
  static std::shared_ptr<AnimatorController> LoadAsset(std::string_view name);
};

}  // namespace engine

CD_ENUM_NAMES(engine::AnimatorController::ParameterType, "Float", "Int", "Bool", "Trigger")
CD_ENUM_NAMES(engine::AnimatorController::ConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual")

template <>
struct engine::FieldIO<std::shared_ptr<engine::AnimatorController>>
    : engine::AssetNameFieldIO<engine::AnimatorController> {};
