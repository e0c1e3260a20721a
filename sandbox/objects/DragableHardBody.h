#pragma once
// On every body of a hard-body giant: pulls the part it sits on, but teleports and pushes the
// giant's own body; a release leaves the velocities alone.
#include "sandbox/objects/DragableBody.h"

class DragableHardBody : public DragableBody {
 public:
  // Takes the owner's own rigid body.
  void SetUp(Objector* owner);
  using DragableBody::OnDrag;
  void OnDrag(const engine::Vec3&) {}
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void EndDrag() override { isDragging = false; }

 protected:
  engine::RigidBody* PulledBody() override { return GetComponent<engine::RigidBody>(); }
};
