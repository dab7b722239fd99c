/*
 * Marks a layout change when the mask is enabled or disabled.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::OnEnable() { RectTransform::MarkChanged(); }
void RectMask2D::OnDisable() { RectTransform::MarkChanged(); }

}  // namespace engine

CD_REGISTER(engine::RectMask2D)
