#pragma once
// Screen-point tests against UI rectangles (screen-space canvases: world space is screen pixels).
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectTransformUtility {
 public:
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
  // The point in the rectangle's local space (pivot at the origin); false when the rectangle is
  // degenerate (zero scale) and no local point exists.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
  // For screen-space canvases a world point is already its screen point.
  static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
};

}  // namespace engine
