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

}  // namespace engine

CD_REGISTER(engine::CanvasGroup)
