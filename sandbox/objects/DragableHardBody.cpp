/*
 * SetUp has to run before a drag: until then CanDrag refuses for want of an owner, and a paused
 * drag has no body to place.
 */
#include "sandbox/objects/DragableHardBody.h"

#include "sandbox/objects/Objector.h"

void DragableHardBody::SetUp(Objector* owner) {
  objector = owner;
  rb = owner ? owner->OwnBody() : nullptr;
}

void DragableHardBody::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (isDragging) PlaceBody(target);
}
