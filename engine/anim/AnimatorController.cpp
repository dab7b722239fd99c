/*
 * Finds parameters and states by name and loads controllers from JSON. The lookups scan in list
 * order, return the first match and signal a miss with null or -1. LoadAsset fills the fields
 * first and then uses the same lookups to check that defaults, transitions and conditions name
 * things that exist.
 */
#include "engine/anim/AnimatorController.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Initialising this constant runs the registration; the comma operator then supplies the bool.
const bool kLoaderRegistered = (Assets::RegisterLoader<AnimatorController>(&AnimatorController::LoadAsset), true);
}  // namespace

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// An unknown default name falls back to state 0, the same as an empty one. Only an invalid layer
// or one without states gives -1, so other results can index the layer's states.
int AnimatorController::DefaultState(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const Layer& l = layers[static_cast<size_t>(layer)];
  if (l.states.empty()) return -1;
  int s = l.defaultState.empty() ? 0 : FindState(layer, l.defaultState);
  return s < 0 ? 0 : s;
}

// Errors found after reading do not stop the load: the controller is returned with its broken
// links, and null means only that ReadObjectFile failed.
std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(std::string_view name) {
  std::string path = Assets::PathOf("animations/" + std::string(name) + ".controller.json");
  Json j;
  SerialContext ctx;
  if (!Assets::ReadObjectFile(path, name, "animator controller", j, ctx)) return nullptr;
  auto c = std::make_shared<AnimatorController>();
  c->SetName(std::string(name));
  FieldVisitor v(FieldVisitor::Mode::Read, j, ctx);
  c->VisitFields(v);
  // Broken links are reported here once; at run time they are simply never taken.
  for (size_t li = 0; li < c->layers.size(); ++li) {
    const Layer& l = c->layers[li];
    if (!l.defaultState.empty() && c->FindState(static_cast<int>(li), l.defaultState) < 0)
      ctx.Error("layer \"" + l.name + "\": default state \"" + l.defaultState + "\" does not exist");
    for (const Transition& t : l.transitions) {
      bool fromAny = t.from.empty() || t.from == "Any";
      if ((!fromAny && c->FindState(static_cast<int>(li), t.from) < 0) || c->FindState(static_cast<int>(li), t.to) < 0)
        ctx.Error("layer \"" + l.name + "\": transition \"" + t.from + "\" -> \"" + t.to + "\" names a missing state");
      for (const Condition& cond : t.conditions)
        if (!c->FindParameter(cond.parameter))
          ctx.Error("layer \"" + l.name + "\": condition on missing parameter \"" + cond.parameter + "\"");
    }
  }
  return c;
}

}  // namespace engine
