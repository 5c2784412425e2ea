#pragma once
#include "platform/engine/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

// Children in cells of `cellSize`, filled row by row (or column by column)
// from `startCorner`; the block of cells is aligned by childAlignment.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ArrangeChildren() override;
  float PreferredSize(int axis) const override;

  // Columns and rows for `count` children in the current rect.
  void GridShape(int count, int& columns, int& rows) const;
};

}  // namespace platform
