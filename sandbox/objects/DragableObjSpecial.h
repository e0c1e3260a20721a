#pragma once
// On bodies whose templates carry it: the velocity pull while the game runs, a teleport while
// paused, and no z velocity once released.
#include "sandbox/objects/DragableBody.h"

class DragableObjSpecial : public DragableBody {
 public:
  // Takes its own rigid body.
  void SetUp(Objector* owner);
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void EndDrag() override;
};
