/*
 * Combines the canvas groups at and above an object into one alpha or one yes/no answer. The
 * static queries walk the parents through ForGroups, passing a visitor that returns false to end
 * the walk early. CanvasGroupChain gives the same interaction answer from a kept list of groups,
 * which it rebuilds when asked about another object or after a structure change.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Walks the enabled groups from `obj` upwards, stopping after one that ignores its parents.
template <class F>
void ForGroups(const SceneObject& obj, F&& f) {
  for (const SceneObject* o = &obj; o; o = o->parent()) {
    bool stop = false;
    for (const auto& c : o->components()) {
      auto* g = c->CastTo<const CanvasGroup>();
      if (!g || !g->enabled() || g->isDestroyed()) continue;
      if (!f(*g)) return;
      // Acted on after the component loop, so other groups on the same object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

// Canvases keep the groups they draw through.
void CanvasGroup::OnEnable() { RectTransform::MarkChanged(); }
void CanvasGroup::OnDisable() { RectTransform::MarkChanged(); }

float CanvasGroup::EffectiveAlpha(const SceneObject& obj) {
  float a = 1;
  ForGroups(obj, [&](const CanvasGroup& g) {
    // Alpha 0.5 below a group of 0.8 gives 0.4, or stays 0.5 when the lower group ignores its
    // parents.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& obj) {
  bool ok = true;
  ForGroups(obj, [&](const CanvasGroup& g) {
    ok = g.interactable;
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& obj) {
  bool ok = true;
  ForGroups(obj, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts;
    return ok;
  });
  return ok;
}

bool CanvasGroupChain::AllowsInteraction(const SceneObject& obj) {
  // The added 1 keeps a real count of 0 from matching the initial foundAt_ of 0.
  const uint64_t at = SceneObject::structureChangeCount() + 1;
  if (foundFor_ != &obj || foundAt_ != at) {
    entries_.clear();
    for (const SceneObject* o = &obj; o; o = o->parent()) {
      const size_t first = entries_.size();
      // Disabled groups are kept too, because enabled is read on each ask.
      for (const auto& c : o->components())
        if (auto* g = c->CastTo<CanvasGroup>()) entries_.push_back({Ref<CanvasGroup>(g), false});
      if (entries_.size() > first) entries_.back().lastOnObject = true;
    }
    foundFor_ = &obj;
    foundAt_ = at;
  }
  // As AllowsInteraction: enabled groups only, stopping after the object of one that ignores its parents.
  bool stop = false;
  for (const Entry& e : entries_) {
    const CanvasGroup* g = e.group.get();
    if (g && g->enabled() && !g->isDestroyed()) {
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (e.lastOnObject && stop) return true;
  }
  return true;
}

}  // namespace engine

CD_REGISTER(engine::CanvasGroup)
