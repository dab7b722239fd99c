/*
 * Merges what an object's layout components report into one set of min, preferred and flexible
 * sizes. During a pass it uses the lists the rebuilder cached on the rectangle; otherwise it looks
 * through the components.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  // Noted ahead of the cached path, so reads during a pass are recorded too.
  if (sizeReads_) sizeReads_->push_back(&rect);
  if (rect.layoutPass_ == RectTransform::currentPass_) return CombineSizes(rect.layoutElements_, axis);
  std::vector<const ILayoutElement*> found;
  for (const auto& c : rect.sceneObject().components())
    if (c->enabled() && !c->isDestroyed())
      if (auto* e = dynamic_cast<const ILayoutElement*>(c.get())) found.push_back(e);
  return CombineSizes(found, axis);
}

// Example: priority 0 states min 50 and preferred 80, priority 1 states only preferred 40. The min
// stays 50, and the preferred becomes 40 but is raised to 50 by the last step. Without elements
// the result is all zeros.
LayoutSizes LayoutUtility::CombineSizes(const std::vector<const ILayoutElement*>& elements, int axis) {
  // Per entry the highest priority that states a value wins; equal priorities take the largest value.
  float val[3] = {0, 0, 0};
  int prio[3] = {-1000000, -1000000, -1000000};
  for (const ILayoutElement* e : elements) {
    LayoutSizes s = e->GetLayoutSizes(axis);
    int p = e->layoutPriority();
    float in[3] = {s.min, s.preferred, s.flexible};
    for (int i = 0; i < 3; ++i) {
      // A negative entry leaves the choice to other elements, while 0 is a real value and can
      // override a larger one of lower priority.
      if (in[i] < 0) continue;
      if (p > prio[i]) prio[i] = p, val[i] = in[i];
      else if (p == prio[i])
        val[i] = std::max(val[i], in[i]);
    }
  }
  return {val[0], std::max(val[0], val[1]), val[2]};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  if (rect.layoutPass_ == RectTransform::currentPass_) return rect.ignoreLayout_;
  for (const auto& c : rect.sceneObject().components())
    if (auto* e = c->CastTo<const LayoutElement>(); e && e->enabled() && e->ignoreLayout) return true;
  return false;
}

}  // namespace engine
