#pragma once
// Runs layout on demand, when code needs sizes and positions before the frame's layout pass.
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;

// What a layout pass read besides rectangles (whose setters mark a change themselves): designer values of
// groups, fitters and layout elements, the sizes that texts and images report, and where the groups put
// their children. Comparing two snapshots tells whether another pass would differ.
class LayoutInputs {
 public:
  void Clear();
  // Appends the current values; false when a watched component is gone.
  bool Snapshot(std::vector<float>& out) const;

 private:
  friend class LayoutRebuilder;
  std::vector<Ref<LayoutGroup>> groups_;
  std::vector<Ref<ContentSizeFitter>> fitters_;
  std::vector<Ref<LayoutElement>> elements_;
  std::vector<Ref<RectTransform>> sized_;   // rectangles whose layout sizes a group or fitter read
  std::vector<Ref<RectTransform>> placed_;  // rectangles a group places
};

class LayoutRebuilder {
 public:
  // Lays out the subtree of `rect` now: sizes bottom-up, then groups and fitters top-down.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Marks it for the next pass (canvases lay out again once anything they depend on changed).
  static void MarkLayoutForRebuild(RectTransform& rect);
  // The layout pass over one subtree (canvases call it), noting what it read in `inputs` when given.
  static void Rebuild(RectTransform& root, LayoutInputs* inputs = nullptr);
};

}  // namespace engine
