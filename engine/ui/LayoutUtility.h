#pragma once
// Reads the combined layout sizes of an object from its layout components (highest priority wins).
#include <vector>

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
  // The combined sizes of the given elements of one object.
  static LayoutSizes CombineSizes(const std::vector<const ILayoutElement*>& elements, int axis);
  // While set, every rectangle whose sizes are read is appended here (a canvas's layout pass).
  static void RecordSizeReads(std::vector<const RectTransform*>* out) { sizeReads_ = out; }

 private:
  inline static std::vector<const RectTransform*>* sizeReads_ = nullptr;
};

}  // namespace engine
