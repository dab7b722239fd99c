#pragma once
// Overrides the sizes a child reports to its layout group, or takes it out of the layout.
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class LayoutElement final : public Component, public ILayoutElement {
 public:
  CD_COMPONENT(LayoutElement, Component)
  bool ignoreLayout = false;
  float minWidth = -1;  ///< below 0: not overridden
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int priority = 1;
  CD_FIELDS(ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight, priority)

  LayoutElement() { SetReceivesUpdates(false); }
  LayoutSizes GetLayoutSizes(int axis) const override;
  int layoutPriority() const override { return priority; }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
