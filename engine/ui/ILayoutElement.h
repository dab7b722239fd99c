#pragma once
// Size wishes a component reports to layout groups and fitters (min, preferred, flexible per axis).
namespace engine {

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // axis 0 horizontal, 1 vertical; values below 0 mean "no wish" for that entry.
  virtual LayoutSizes GetLayoutSizes(int axis) const = 0;
  // The highest priority on an object wins per entry (layout elements 1, groups 0, graphics 0).
  virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
