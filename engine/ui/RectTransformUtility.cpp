/*
 * Maps a screen point into a rectangle's local space through the inverse world matrix, then builds
 * the hit test on that result.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  // ApplyChain writes Transforms, hence the cast; without it the matrix below could predate
  // pending changes to this rectangle or its ancestors.
  const_cast<RectTransform&>(rect).ApplyChain();
  Matrix4x4 inv = rect.transform().worldToLocalMatrix();
  Vector3 p = inv.MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0});
  if (!p.isFinite()) return false;
  Vector3 s = rect.transform().lossyScale();
  if (std::fabs(s.x) < 1e-12f || std::fabs(s.y) < 1e-12f) return false;
  localPoint = {p.x, p.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  Rect r = rect.rect();
  // All four edges count as inside.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
