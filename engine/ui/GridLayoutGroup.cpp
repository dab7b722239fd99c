/*
 * Measures and places children in a grid of equal cells. The two Calculate passes turn the child
 * count and the constraint into column and row counts and leave the resulting sizes in total_.
 * Both SetLayout passes run the same Place, which works the counts out again from the current
 * rectangle and does not read total_. In the flexible case the row count depends on the
 * rectangle's width, so the width must be settled before the vertical sizes are calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Rounds up, so a part-filled row still counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::AppendLayoutParameters(std::vector<float>& out) const {
  LayoutGroup::AppendLayoutParameters(out);
  out.insert(out.end(),
             {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(startCorner),
              static_cast<float>(startAxis), static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  int count = static_cast<int>(rectChildren().size());
  int n = std::max(1, constraintCount);
  // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children give
  // ceil(3.16) = 4 columns.
  int minColumns = 1, preferredColumns = 1;
  if (constraint == Constraint::FixedColumnCount) minColumns = preferredColumns = n;
  else if (constraint == Constraint::FixedRowCount)
    minColumns = preferredColumns = CeilDiv(count, n);
  else
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  float pad = static_cast<float>(padding.horizontal());
  // Each column brings one spacing and the last one is taken back: 3 columns of 100 with spacing
  // 10 need 330 - 10 = 320 plus padding.
  total_[0].min = pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
  total_[0].preferred =
      std::max(total_[0].min, pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x);
  // A negative value means no wish, so the grid does not ask for spare space.
  total_[0].flexible = -1;
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren().size());
  int n = std::max(1, constraintCount);
  int minRows;
  if (constraint == Constraint::FixedColumnCount) minRows = CeilDiv(count, n);
  else if (constraint == Constraint::FixedRowCount)
    minRows = n;
  else {
    float width = rectTransform().rect().width;
    float step = cellSize.x + spacing.x;
    // One spacing is added to the width because the last column needs none after it. The 0.001
    // keeps an exact fit from rounding down: width 320 with step 110 gives 330.001 / 110, so 3
    // columns. A step of zero or less falls back to one column instead of dividing by it.
    int cellCountX =
        step > 0 ? std::max(1, static_cast<int>(std::floor(
                                   (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / step)))
                 : 1;
    minRows = CeilDiv(count, cellCountX);
  }
  float h = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  total_[1] = {h, h, -1};
}

void GridLayoutGroup::SetLayoutHorizontal() { Place(); }
void GridLayoutGroup::SetLayoutVertical() { Place(); }

void GridLayoutGroup::Place() {
  auto children = rectChildren();
  int count = static_cast<int>(children.size());
  // Leaving early also keeps the clamps below valid, as their upper bound must be at least 1.
  if (count == 0) return;
  Rect r = rectTransform().rect();
  int n = std::max(1, constraintCount);
  int cellCountX, cellCountY;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = n;
    cellCountY = CeilDiv(count, n);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = n;
    cellCountX = CeilDiv(count, n);
  } else {
    float sx = cellSize.x + spacing.x, sy = cellSize.y + spacing.y;
    // With no positive step any number of cells fits; INT_MAX stands for that until the clamps
    // below cut it to the child count.
    cellCountX = sx > 0
                     ? std::max(1, static_cast<int>(std::floor(
                                       (r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / sx)))
                     : INT_MAX;
    cellCountY = sy > 0
                     ? std::max(1, static_cast<int>(std::floor(
                                       (r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) / sy)))
                     : INT_MAX;
  }
  // Relies on the order of the Corner values: odd ones are on the right, and 2 and 3 are the lower
  // ones. Reordering the enum would break both lines.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    // Counts only the cells in use, so alignment works on the real block: 2 children where 5
    // columns fit give a block 2 wide.
    cellsPerMainAxis = std::clamp(cellCountX, 1, count);
    actualX = cellsPerMainAxis;
    actualY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
  } else {
    cellsPerMainAxis = std::clamp(cellCountY, 1, count);
    actualY = cellsPerMainAxis;
    actualX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
  }
  Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) px = i % cellsPerMainAxis, py = i / cellsPerMainAxis;
    else
      px = i / cellsPerMainAxis, py = i % cellsPerMainAxis;
    // Counting from the far side mirrors the grid: in 3 columns, child 3 has px 0 and lands in
    // column 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px),
                      cellSize.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py),
                      cellSize.y);
  }
}

}  // namespace engine

CD_REGISTER(engine::GridLayoutGroup)
