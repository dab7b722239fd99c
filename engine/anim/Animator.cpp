/*
 * Keeps a runtime copy of a controller's parameters and, for each layer, the current state and the
 * seconds spent in it. Parameter and state calls go through Rebuild first, which refreshes these
 * caches when another controller has been assigned. Setters and Play only change the caches; the
 * next Advance moves time on, tests transitions and poses the object. OnEnable and OnDisable add
 * it to and remove it from the AnimationSystem, which drives Advance.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

CD_REGISTER(engine::Animator)

namespace engine {

using PT = AnimatorController::ParameterType;

Animator::Animator() { SetReceivesUpdates(false); }
Animator::~Animator() = default;

// 32-bit FNV-1a over the bytes. The cast to uint8_t gives the same id whether char is signed or
// not, and the final cast to int means ids can be negative.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char ch : name) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::ReportOnce(std::string_view key, std::string_view line) const {
  if (reported_.find(key) != reported_.end()) return;
  reported_.emplace(key);
  Log::WarningText(line);
}

// Compares addresses, so calls are cheap while the controller stays the same. names_ and values_
// are parallel and layers_ follows the controller's layer order, so they must be refilled
// together.
void Animator::Rebuild() const {
  const AnimatorController* c = runtimeAnimatorController.get();
  if (c == builtFor_) return;
  builtFor_ = c;
  names_.clear();
  values_.clear();
  layers_.clear();
  if (!c) return;
  for (const auto& p : c->parameters) {
    names_.push_back(p.name);
    // All types share one float: an Int default of 2.6 becomes 3, and a Bool or Trigger default of
    // 0.3 becomes 1.
    values_.push_back({p.type, p.type == PT::Float ? p.defaultValue
                                                   : (p.type == PT::Int ? std::round(p.defaultValue)
                                                                        : (p.defaultValue != 0 ? 1.0f : 0.0f))});
  }
  for (size_t l = 0; l < c->layers.size(); ++l) layers_.push_back({c->DefaultState(static_cast<int>(l)), 0});
}

Animator::Value* Animator::FindValue(std::string_view name, PT type, bool reportMissing) {
  Rebuild();
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) {
      if (values_[i].type == type) return &values_[i];
      break;
    }
  if (reportMissing) {
    if (!builtFor_) ReportOnce("#controller", "Animator on \"" + sceneObject().name() + "\" has no controller");
    else
      ReportOnce(name, "Parameter '" + std::string(name) + "' does not exist.");
  }
  return nullptr;
}

const Animator::Value* Animator::FindValue(std::string_view name, PT type) const {
  Rebuild();
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name && values_[i].type == type) return &values_[i];
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = FindValue(name, PT::Bool, true)) v->value = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = FindValue(name, PT::Float, true)) v->value = std::isfinite(value) ? value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = FindValue(name, PT::Int, true)) v->value = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = FindValue(name, PT::Trigger, true)) v->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = FindValue(name, PT::Trigger, true)) v->value = 0;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = FindValue(name, PT::Bool);
  if (!v) v = FindValue(name, PT::Trigger);
  return v && v->value != 0;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = FindValue(name, PT::Float);
  return v ? v->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = FindValue(name, PT::Int);
  return v ? static_cast<int>(v->value) : 0;
}
bool Animator::HasParameter(std::string_view name) const {
  Rebuild();
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// Callers must have run Rebuild and hold a controller and a valid layer, as neither is checked
// here. The result is above zero, so it can be divided by.
float Animator::StateLength(int layer, int state) const {
  const auto& states = builtFor_->layers[static_cast<size_t>(layer)].states;
  if (state < 0 || state >= static_cast<int>(states.size())) return 1.0f;
  const auto& clip = states[static_cast<size_t>(state)].clip;
  // A state without a clip (or with an empty one) counts as one second long, so exit times still work.
  return clip && clip->length > 0 ? clip->length : 1.0f;
}

// Resolves the layer and state first and changes the layer only when both exist. The pose follows
// at the next Advance.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Rebuild();
  if (!builtFor_) {
    ReportOnce("#controller", "Animator on \"" + sceneObject().name() + "\" has no controller");
    return;
  }
  if (layer >= layerCount() || layer < -1) {
    ReportOnce("#layer" + std::to_string(layer), "Animator.Play: layer " + std::to_string(layer) + " does not exist");
    return;
  }
  int state = -1;
  int target = layer;
  if (stateName.empty()) {
    target = layer < 0 ? 0 : layer;
    if (target >= layerCount()) return;
    state = layers_[static_cast<size_t>(target)].state;
  } else if (layer < 0) {
    for (int l = 0; l < layerCount() && state < 0; ++l)
      if ((state = builtFor_->FindState(l, stateName)) >= 0) target = l;
  } else {
    state = builtFor_->FindState(layer, stateName);
  }
  if (state < 0) {
    ReportOnce("#state" + std::string(stateName),
               "Animator.Play: state '" + std::string(stateName) + "' could not be found");
    return;
  }
  LayerState& ls = layers_[static_cast<size_t>(target)];
  // kKeepTime is minus infinity, so it has to be tested before the non-finite check below, which
  // would turn it into a restart at 0.
  if (normalizedTime == kKeepTime) {
    if (ls.state == state) return;
    normalizedTime = 0;
  }
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  ls.state = state;
  // Normalized time to seconds: 0.5 in a 2 s clip gives 1 s.
  ls.time = normalizedTime * StateLength(target, state);
}

// Hashes the state names and hands the first match to the overload above by name. The layer passed
// on is the one found, so the name is not searched for again in other layers.
void Animator::Play(int stateId, int layer, float normalizedTime) {
  if (stateId == 0) {
    Play(std::string_view(), layer, normalizedTime);
    return;
  }
  Rebuild();
  if (!builtFor_) return;
  for (int l = 0; l < layerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    for (const auto& s : builtFor_->layers[static_cast<size_t>(l)].states)
      if (StringToHash(s.name) == stateId) {
        Play(s.name, l, normalizedTime);
        return;
      }
  }
  ReportOnce("#id" + std::to_string(stateId), "Animator.Play: no state with id " + std::to_string(stateId));
}

std::string Animator::currentStateName(int layer) const {
  Rebuild();
  if (!builtFor_ || layer < 0 || layer >= layerCount()) return {};
  int s = layers_[static_cast<size_t>(layer)].state;
  const auto& states = builtFor_->layers[static_cast<size_t>(layer)].states;
  return s >= 0 && s < static_cast<int>(states.size()) ? states[static_cast<size_t>(s)].name : std::string();
}

float Animator::currentNormalizedTime(int layer) const {
  Rebuild();
  if (!builtFor_ || layer < 0 || layer >= layerCount()) return 0.0f;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  return ls.time / StateLength(layer, ls.state);
}

bool Animator::IsInState(std::string_view name, int layer) const {
  return !name.empty() && currentStateName(layer) == name;
}

// Exit time compares passes, not seconds: with exitTime 0.75 and a 2 s clip the test passes from
// 1.5 s on. Time is not wrapped here, so in a looping clip an exitTime of 2 waits for two full
// passes. A condition on an unknown parameter fails the whole transition.
bool Animator::ConditionsHold(const AnimatorController::Transition& t, const LayerState& ls, int layer) const {
  if (t.hasExitTime && ls.time / StateLength(layer, ls.state) < t.exitTime) return false;
  if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
  for (const auto& c : t.conditions) {
    const Value* v = nullptr;
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == c.parameter) v = &values_[i];
    if (!v) return false;
    using M = AnimatorController::ConditionMode;
    bool ok = false;
    switch (c.mode) {
      case M::If: ok = v->value != 0; break;
      case M::IfNot: ok = v->value == 0; break;
      case M::Greater: ok = v->value > c.threshold; break;
      case M::Less: ok = v->value < c.threshold; break;
      case M::Equals: ok = v->value == c.threshold; break;
      case M::NotEqual: ok = v->value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Runs only for the transition that fires, so a trigger tested by a failed one stays set. Layers
// share the values: a trigger consumed by layer 0 is already clear when layer 1 is tested.
void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions)
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == c.parameter && values_[i].type == PT::Trigger) values_[i].value = 0;
}

float Animator::FrameDelta() const {
  const TimeState& t = world().time();
  return updateMode == UpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
}

void Animator::Advance(float dt) {
  Rebuild();
  if (!builtFor_ || !owner()) return;
  const float rate = std::isfinite(speed) ? speed : 0.0f;
  for (int l = 0; l < layerCount(); ++l) {
    LayerState& ls = layers_[static_cast<size_t>(l)];
    const auto& layer = builtFor_->layers[static_cast<size_t>(l)];
    if (ls.state < 0) continue;
    const auto& st = layer.states[static_cast<size_t>(ls.state)];
    // A frame of 0.02 s at animator speed 2 and state speed 0.5 adds 0.02 s. A non-finite speed
    // freezes the state instead of spoiling the stored time.
    ls.time += dt * rate * (std::isfinite(st.speed) ? st.speed : 0.0f);
    // One transition per layer and frame, in the order the controller lists them.
    for (const auto& t : layer.transitions) {
      bool fromAny = t.from.empty() || t.from == "Any";
      if (!fromAny && t.from != st.name) continue;
      int to = builtFor_->FindState(l, t.to);
      // An any-state transition to the current state is skipped, or it would restart that state on
      // each frame its conditions hold. A transition that names its source may lead back to
      // itself.
      if (to < 0 || (fromAny && to == ls.state)) continue;
      if (!ConditionsHold(t, ls, l)) continue;
      ConsumeTriggers(t);
      ls.state = to;
      // The new state begins at 0 and is sampled there in this same frame.
      ls.time = 0;
      break;
    }
    const auto& now = layer.states[static_cast<size_t>(ls.state)];
    if (now.clip) now.clip->SampleAnimation(sceneObject(), now.clip->WrapTime(ls.time));
  }
}

void Animator::Awake() { Rebuild(); }

void Animator::OnEnable() {
  // Switched back on, an animator starts over from its default states, as a fresh one would.
  if (enabledBefore_) {
    // Clearing builtFor_ forces the refill, which also resets parameters to their defaults. Saved
    // values are put back by name and type, so parameters survive a disable while states restart.
    builtFor_ = nullptr;
    std::vector<std::pair<std::string, Value>> keep;
    for (size_t i = 0; i < names_.size(); ++i) keep.emplace_back(names_[i], values_[i]);
    Rebuild();
    for (auto& [n, v] : keep)
      for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == n && values_[i].type == v.type) values_[i].value = v.value;
  }
  enabledBefore_ = true;
  world().GetOrAddSystem<AnimationSystem>().Register(*this);
}

// Does not create a system just to leave it. OnDestroy may repeat the call, since a second
// Unregister finds nothing to erase.
void Animator::OnDisable() {
  if (auto* s = world().GetSystem<AnimationSystem>()) s->Unregister(*this);
}
void Animator::OnDestroy() {
  if (auto* s = world().GetSystem<AnimationSystem>()) s->Unregister(*this);
}

}  // namespace engine
