#pragma once
// Reads the combined layout sizes of an object from its layout components (highest priority wins).
#include "engine/ui/ILayoutElement.h"

namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static LayoutSizes GetSizes(const RectTransform& rect, int axis);
  // Whether a LayoutElement on the object asks to be left out.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
