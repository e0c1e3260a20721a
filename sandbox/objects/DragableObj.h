#pragma once
// On every body of a ragdoll character: the velocity pull while the game runs; while paused the
// whole ragdoll's target pose follows the held body; released, the character stays in the
// play plane.
#include "engine/core/Math.h"
#include "sandbox/objects/DragableBody.h"

class DragableObj : public DragableBody {
 public:
  engine::Vec3 startDragPos{0};
  bool isDragUnpin = false;
  engine::Vec3 cacheVel{0};

  // Takes its own rigid body.
  void SetUp(Objector* owner);
  void StartDrag() override;
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnUpdateCacheVel() override;
  void EndDrag() override;
};
