/*
 * Gives the object's own rectangle the size LayoutUtility reports for its content, one axis per
 * call, and marks rectangles changed when the fitter is switched on or off.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Fit(RectTransform& rt, ContentSizeFitter::FitMode mode, int axis) {
  // Leaves this axis at the size it already has.
  if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
  // Axis 0 is horizontal and 1 vertical, here and in LayoutUtility.
  float size = mode == ContentSizeFitter::FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                           : LayoutUtility::GetPreferredSize(rt, axis);
  rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() { Fit(RectTransform::Of(sceneObject()), horizontalFit, 0); }
void ContentSizeFitter::SetLayoutVertical() { Fit(RectTransform::Of(sceneObject()), verticalFit, 1); }
void ContentSizeFitter::OnEnable() { RectTransform::MarkChanged(); }
void ContentSizeFitter::OnDisable() { RectTransform::MarkChanged(); }

}  // namespace engine

CD_REGISTER(engine::ContentSizeFitter)
