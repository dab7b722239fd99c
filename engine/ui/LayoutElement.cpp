/*
 * Reports the size overrides for one axis, 0 being width, and marks a layout change when the
 * component is enabled or disabled.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"

namespace engine {

LayoutSizes LayoutElement::GetLayoutSizes(int axis) const {
  if (axis == 0) return {minWidth, preferredWidth, flexibleWidth};
  return {minHeight, preferredHeight, flexibleHeight};
}

void LayoutElement::OnEnable() { RectTransform::MarkChanged(); }
void LayoutElement::OnDisable() { RectTransform::MarkChanged(); }

}  // namespace engine

CD_REGISTER(engine::LayoutElement)
