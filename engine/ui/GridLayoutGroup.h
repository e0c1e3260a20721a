#pragma once
// Children in cells of one size, filled row by row from the top-left.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 s) { cellSize_ = s, MarkLayoutDirty(); }
  Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 s) { spacing_ = s, MarkLayoutDirty(); }
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraint(Constraint c, int count = 1) {
    constraint_ = c, constraintCount_ = count < 1 ? 1 : count, MarkLayoutDirty();
  }

  void Arrange(RectTransform& self) override;
  Vec2 Preferred(RectTransform& self) override;
  // Columns for `count` children in a rectangle `innerWidth` wide.
  int Columns(int count, float innerWidth) const;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
