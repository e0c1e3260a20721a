#pragma once
// The block painter: while a block item is selected, holding the finger over empty ground lays
// blocks under it, one per whole-unit cell.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "sandbox/ITouchControl.h"

class BuildBlockTouch : public engine::Component, public ITouchControl {
 public:
  static inline engine::Ref<BuildBlockTouch> instance;

  bool isDragging = false;
  engine::Vec3 mPos{0};

  void OnTouch() override;
  void OnDrag() override;
  void OnRelease() override;
  // Lays the selected block at `position` (snapped by the block itself), unless its cell is taken.
  void SpawnBlock(const engine::Vec3& position);

  // The cell (whole units, halves to even, z 0) a block laid at `position` lands in.
  static engine::Vec3 Cell(const engine::Vec3& position);
  // Whether a live block already stands in the cell of `position`.
  static bool IsCellTaken(const engine::Vec3& position);

  void Awake() override;
};
