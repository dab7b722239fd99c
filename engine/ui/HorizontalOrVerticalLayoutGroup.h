#pragma once
// Shared work of the horizontal and vertical layout groups: one row or column with spacing.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  CD_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;  ///< the group sets children's widths (else it only places them)
  bool childControlHeight = true;
  bool reverseArrangement = false;
  CD_FIELDS(spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight,
            reverseArrangement)

  void AppendLayoutParameters(std::vector<float>& out) const override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
};

}  // namespace engine

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
