#pragma once
// Base of components that place and size their children (horizontal, vertical and grid layouts).
//
// Layout runs in the canvas's layout pass, widths first, then heights: sizes are gathered bottom-up,
// then each group places its children top-down. Children with a LayoutElement that ignores layout, or inactive ones,
// are skipped. Placed children get anchors at the parent's top-left corner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class LayoutGroup : public Component, public ILayoutElement {
 public:
  CD_COMPONENT(LayoutGroup, Component)
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  CD_FIELDS(padding, childAlignment)

  LayoutGroup() { SetReceivesUpdates(false); }

  // Bottom-up per axis: this group's min/preferred/flexible size from its children (children done first).
  // Widths are gathered and set before heights, so wrapped texts know their width.
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  // Top-down per axis: places the children inside the current rectangle.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

  LayoutSizes GetLayoutSizes(int axis) const override { return total_[axis]; }
  RectTransform& rectTransform() const;
  // Children that take part in the layout, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  void OnEnable() override { RectTransform::MarkChanged(); }
  void OnDisable() override { RectTransform::MarkChanged(); }

  // Appends every designer value that the layout reads, so a canvas can tell when they were changed.
  virtual void AppendLayoutParameters(std::vector<float>& out) const;

 protected:
  // Where a block of `required` size sits along `axis` in the padded rectangle.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;

  LayoutSizes total_[2];
};

}  // namespace engine

// The concrete groups, so including this header gives all three.
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
