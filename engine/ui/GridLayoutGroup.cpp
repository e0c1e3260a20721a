/*
 * Lays children out in equal cells, row by row, and reports the size such a grid needs. Preferred
 * and Arrange both take the column count from Columns and round the rows up, so the reported
 * height fits the placed cells while the width stays the same.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GridLayoutGroup::Columns(int count, float innerWidth) const {
  if (count <= 0) return 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      return constraintCount_;
    case Constraint::FixedRowCount:
      // Rounding up keeps the rows within the constraint: 7 children in 3 rows give (7 + 2) / 3 =
      // 3 columns.
      return std::max(1, (count + constraintCount_ - 1) / constraintCount_);
    case Constraint::Flexible:
      break;
  }
  float step = cellSize_.x + spacing_.x;
  // Columns need one gap fewer than their number, so one spacing is added before dividing: width
  // 320, cell 100 and spacing 10 give 330 / 110 = 3. The epsilon keeps an exact fit from rounding
  // down.
  int fit = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing_.x + 1e-3f) / step)) : count;
  return std::clamp(fit, 1, count);
}

Vec2 GridLayoutGroup::Preferred(RectTransform& self) {
  int n = static_cast<int>(LayoutChildren(self).size());
  float innerW = self.rect().width - padding_.left - padding_.right;
  int cols = constraint_ == Constraint::Flexible ? std::max(1, n) : Columns(n, innerW);
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  if (constraint_ == Constraint::Flexible) {
    // A flexible grid wants its current width and as many rows as that gives.
    cols = Columns(n, innerW);
    rows = n == 0 ? 0 : (n + cols - 1) / cols;
    return {self.rect().width,
            padding_.top + padding_.bottom + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y};
  }
  return {padding_.left + padding_.right + cols * cellSize_.x + std::max(0, cols - 1) * spacing_.x,
          padding_.top + padding_.bottom + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  if (kids.empty()) return;
  const UiRect& r = self.rect();
  Vec2 inner{r.width - padding_.left - padding_.right, r.height - padding_.top - padding_.bottom};
  int n = static_cast<int>(kids.size());
  // Capped so that alignment measures occupied columns: 2 children under a fixed count of 5 align
  // as 2 cells.
  int cols = std::min(Columns(n, inner.x), n);
  int rows = (n + cols - 1) / cols;
  Vec2 used{cols * cellSize_.x + (cols - 1) * spacing_.x, rows * cellSize_.y + (rows - 1) * spacing_.y};
  int a = static_cast<int>(alignment_);
  float ox = padding_.left + AlignOffset(a % 3, inner.x, used.x);
  float oy = padding_.top + AlignOffset(a / 3, inner.y, used.y);
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;
    Place(*kids[i], ox + col * (cellSize_.x + spacing_.x), oy + row * (cellSize_.y + spacing_.y), cellSize_);
  }
}

}  // namespace engine
