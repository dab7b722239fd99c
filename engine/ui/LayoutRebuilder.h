#pragma once
// Runs layout on demand, when code needs sizes and positions before the frame's layout pass.
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutRebuilder {
 public:
  // Lays out the subtree of `rect` now: sizes bottom-up, then groups and fitters top-down.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Marks it for the next pass (every pass lays out every canvas; this only records the change).
  static void MarkLayoutForRebuild(RectTransform& rect);
  // The layout pass over one subtree (canvases call it).
  static void Rebuild(RectTransform& root);
};

}  // namespace engine
