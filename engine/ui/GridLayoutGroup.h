#pragma once
// Lays its children out in a grid of equal cells, row by row or column by column.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  CD_COMPONENT(GridLayoutGroup, LayoutGroup)
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;  ///< Horizontal fills rows first
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  ///< columns or rows for the fixed constraints (at least 1)
  CD_FIELDS(cellSize, spacing, startCorner, startAxis, constraint, constraintCount)

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void AppendLayoutParameters(std::vector<float>& out) const override;

 private:
  void Place();
};

}  // namespace engine

CD_ENUM_NAMES(engine::GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight")
CD_ENUM_NAMES(engine::GridLayoutGroup::Axis, "Horizontal", "Vertical")
CD_ENUM_NAMES(engine::GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount")
