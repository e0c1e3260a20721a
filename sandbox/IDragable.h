#pragma once
// Everything the finger can hold: the play controller starts, moves and ends a drag through it,
// tools and thrusters find the body to attach to, and blasts push through AddForce.
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}
class Objector;
class ActionEntity;

class IDragable {
 public:
  virtual ~IDragable() = default;
  virtual void StartDrag() = 0;
  // One drag step while the game runs: the finger's world point (z 0) and the grab vector.
  virtual void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) = 0;
  // One drag step while paused; the offset is in world axes.
  virtual void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) = 0;
  virtual void OnUpdateCacheVel() = 0;
  virtual void EndDrag() = 0;
  virtual bool CanDrag() = 0;
  // Remembers the velocity to throw with; called on release before EndDrag.
  virtual void CacheVel() = 0;
  virtual engine::RigidBody* GetRigidbody() = 0;
  virtual void AddForce(const engine::Vec3& force) = 0;
  virtual Objector* GetObjector() = 0;
  virtual ActionEntity* GetActionEntity() = 0;
};
