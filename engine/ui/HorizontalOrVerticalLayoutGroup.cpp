/*
 * Measures and places children in a single row or column, with one pair of routines serving both
 * directions. CalcAlongAxis gathers the children's sizes into total_, and SetChildrenAlongAxis
 * then shares out the rectangle's real size by those totals, so an axis must be calculated before
 * it is set. On the axis the children follow, sizes and spacing add up; on the other axis the
 * largest child decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

namespace {
struct ChildSizes {
  float min, preferred, flexible;
};
// Without size control the child's sizeDelta is both its minimum and preferred size and it does
// not stretch. Forced expansion lifts the flexible share to at least 1, which also replaces a
// negative "no wish".
ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) {
  ChildSizes s;
  if (!controlSize) {
    s.min = child.sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    LayoutSizes l = LayoutUtility::GetSizes(child, axis);
    s = {l.min, l.preferred, l.flexible};
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::AppendLayoutParameters(std::vector<float>& out) const {
  LayoutGroup::AppendLayoutParameters(out);
  auto f = [](bool b) { return b ? 1.0f : 0.0f; };
  out.insert(out.end(), {spacing, f(childForceExpandWidth), f(childForceExpandHeight), f(childControlWidth),
                         f(childControlHeight), f(reverseArrangement)});
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when this axis runs across the children: a vertical group on axis 0, or a horizontal
  // group on axis 1.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  auto children = rectChildren();
  for (RectTransform* child : children) {
    ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
    if (alongOtherAxis) {
      totalMin = std::max(s.min + combinedPadding, totalMin);
      totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop added a spacing after the last child too. Three children of 50 with spacing 10 reach
  // 180 and are corrected to 170.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Preferred is never stored below the minimum, which the interpolation in SetChildrenAlongAxis
  // relies on.
  total_[axis] = {totalMin, std::max(totalMin, totalPreferred), totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  Rect r = rectTransform().rect();
  float size = axis == 0 ? r.width : r.height;
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignmentOnAxis = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  auto children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (alongOtherAxis) {
    float innerSize = size - combinedPadding;
    for (RectTransform* child : children) {
      ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
      // With size 200 and padding 20, a child of minimum 50 and preferred 100 gets 100, or 180 if
      // flexible. The inner max keeps the upper bound from falling below the lower one, which
      // std::clamp requires.
      float required = std::clamp(innerSize, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = GetStartOffset(axis, required);
      if (controlSize) SetChildAlongAxis(*child, axis, start, required);
      else
        SetChildAlongAxis(*child, axis, start + (required - child->sizeDelta()[axis]) * alignmentOnAxis);
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0;
  // Space beyond the preferred total goes to flexible children by weight: 100 spare over a total
  // weight of 2 gives 50 per unit. With no weight at all, the whole run is shifted by the
  // alignment instead.
  float surplus = size - total_[axis].preferred;
  if (surplus > 0) {
    if (total_[axis].flexible == 0) pos = GetStartOffset(axis, total_[axis].preferred - combinedPadding);
    else
      itemFlexibleMultiplier = surplus / total_[axis].flexible;
  }
  float minMaxLerp = 0;
  // Below the preferred total, all children grow from minimum to preferred by the same fraction:
  // totals 100 and 300 in a size of 200 give 0.5. Equal totals are skipped, as they would divide
  // by zero.
  if (total_[axis].min != total_[axis].preferred)
    minMaxLerp = Mathf::Clamp01((size - total_[axis].min) / (total_[axis].preferred - total_[axis].min));
  for (RectTransform* child : children) {
    ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * itemFlexibleMultiplier;
    if (controlSize) SetChildAlongAxis(*child, axis, pos, childSize);
    else
      SetChildAlongAxis(*child, axis, pos + (childSize - child->sizeDelta()[axis]) * alignmentOnAxis);
    // Advances by the slot, not the child's own size, so uncontrolled children keep their share of
    // the room.
    pos += childSize + spacing;
  }
}

}  // namespace engine

CD_REGISTER(engine::HorizontalOrVerticalLayoutGroup)
