/*
 * Lays children out in equal cells. GridShape turns a child count into columns and rows, and both
 * PreferredSize and ArrangeChildren go through it, so the measured size and the placement agree on
 * the shape. In Flexible mode that shape depends on the current rect, so the preferred height of a
 * row-filled grid follows the width it has now.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform {

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
  columns = rows = 0;
  if (count <= 0) return;
  int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::min(fixed, count);
    // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    rows = (count + columns - 1) / columns;
    return;
  }
  if (constraint == Constraint::FixedRowCount) {
    rows = std::min(fixed, count);
    columns = (count + rows - 1) / rows;
    return;
  }
  auto* self = GetComponent<RectTransform>();
  Rect r = self ? self->rect() : Rect{};
  float cellW = cellSize.x + spacing.x, cellH = cellSize.y + spacing.y;
  if (startAxis == StartAxis::Horizontal) {
    // N cells have only N - 1 gaps, so one extra gap is added before dividing by cell plus gap:
    // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an
    // exact fit from losing a column to float rounding.
    float avail = r.width - padding.left - padding.right + spacing.x;
    columns = cellW > 0 ? static_cast<int>(std::floor(avail / cellW + 0.001f)) : count;
    // At least one column even when no cell fits, because the next line divides by it.
    columns = std::clamp(columns, 1, count);
    rows = (count + columns - 1) / columns;
  } else {
    float avail = r.height - padding.top - padding.bottom + spacing.y;
    rows = cellH > 0 ? static_cast<int>(std::floor(avail / cellH + 0.001f)) : count;
    rows = std::clamp(rows, 1, count);
    columns = (count + rows - 1) / rows;
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  int columns = 0, rows = 0;
  GridShape(static_cast<int>(LayoutChildren().size()), columns, rows);
  if (axis == 0)
    return padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
  return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::ArrangeChildren() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  auto kids = LayoutChildren();
  int n = static_cast<int>(kids.size());
  int columns = 0, rows = 0;
  GridShape(n, columns, rows);
  if (n == 0) return;
  Rect r = self->rect();
  // The block the cells take, aligned inside the padded rect.
  float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  // If the block is larger than the padded rect the leftover is negative, so centred cells
  // overflow both sides equally.
  float startX = padding.left + (r.width - padding.left - padding.right - blockW) * AlignmentOnAxis(0);
  float startY = padding.top + (r.height - padding.top - padding.bottom - blockH) * AlignmentOnAxis(1);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // With 3 columns filled by rows, child 4 lands in column 1, row 1; starting from the right
    // mirrors column 0 to column 2.
    int col = startAxis == StartAxis::Horizontal ? i % columns : i / rows;
    int row = startAxis == StartAxis::Horizontal ? i / columns : i % rows;
    if (fromRight) col = columns - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    kids[static_cast<size_t>(i)]->SetInsetAndSizeFromParentEdge(
        RectTransform::Edge::Left, startX + col * (cellSize.x + spacing.x), cellSize.x);
    kids[static_cast<size_t>(i)]->SetInsetAndSizeFromParentEdge(
        RectTransform::Edge::Top, startY + row * (cellSize.y + spacing.y), cellSize.y);
  }
}

}  // namespace platform
