/*
 * The drag flag gates both the paused teleport and the release, so a second EndDrag leaves the
 * body's velocity untouched.
 */
#include "sandbox/objects/DragableObjSpecial.h"

void DragableObjSpecial::SetUp(Objector* owner) {
  objector = owner;
  rb = GetComponent<engine::RigidBody>();
}

void DragableObjSpecial::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (isDragging) PlaceBody(target);
}

void DragableObjSpecial::EndDrag() {
  if (!isDragging) return;
  isDragging = false;
  FlattenZ(rb.Get());
}
