/*
 * Gives the concrete layout groups their shared parts: the list of participating children, and the
 * arithmetic that turns padding and alignment into positions. Positions are insets from the
 * parent's left or top edge.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutUtility.h"

namespace engine {

RectTransform& LayoutGroup::rectTransform() const { return RectTransform::Of(sceneObject()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  RectTransform& self = rectTransform();
  // The list gathered by the rebuilder is used while its pass stamp is current; otherwise the
  // children are scanned.
  if (self.layoutPass_ == RectTransform::currentPass_) return self.layoutChildren_;
  std::vector<RectTransform*> out;
  for (const auto& ch : sceneObject().children()) {
    if (!ch->activeSelf() || ch->isDestroyed()) continue;
    auto* rt = ch->GetComponent<RectTransform>();
    if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::AppendLayoutParameters(std::vector<float>& out) const {
  out.insert(out.end(),
             {static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
              static_cast<float>(padding.bottom), static_cast<float>(childAlignment)});
}

// The enum runs row by row, three to a row: value 5 gives 1.0 across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// With width 200, padding 10 on both sides, content 100 and centring, the surplus is 80 and the
// start 50. Content that is too large makes the surplus negative: at width 100 the start is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  Rect r = rectTransform().rect();
  float available = axis == 0 ? r.width : r.height;
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Keeps the child's sizeDelta as its size, which holds because both anchors on this axis move to
// the same edge.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                      child.sizeDelta()[axis]);
}

}  // namespace engine
