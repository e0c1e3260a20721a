/*
 * StartDrag ties the block's body to the play controller's point joint, which is why OnDrag is
 * empty. The velocity for the throw is kept in cacheVel, taken from the body or from the
 * controller, and EndDrag writes the last stored value back to the body.
 */
#include "sandbox/objects/DragableRotateObj.h"

#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/PlayController.h"
#include "sandbox/objects/Objector.h"

Objector* DragableRotateObj::objector() {
  if (!objector_) {
    engine::Transform* parent = transform().parent();
    // Only the direct parent is searched, and a miss is not remembered, so the next call looks
    // again.
    if (parent) objector_ = parent->gameObject()->GetComponent<Objector>();
  }
  return objector_.Get();
}

void DragableRotateObj::StartDrag() {
  if (Objector* o = objector()) o->OnObjectorDrag();
  isDragging = true;
  if (PlayController* pc = PlayController::instance.Get())
    if (pc->pointJoint) pc->pointJoint->SetConnectedBody(rb.Get());
  lastDir = engine::Vec3(0);
}

void DragableRotateObj::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (!isDragging || !rb) return;
  rb->SetPosition(target);
  rb->transform().SetPosition(target);
}

void DragableRotateObj::OnUpdateCacheVel() {
  if (rb) cacheVel = rb->velocity();
}

void DragableRotateObj::EndDrag() {
  if (!isDragging) return;
  isDragging = false;
  // CacheVel has to run before this for the finger's speed to carry over.
  if (rb) rb->SetVelocity(cacheVel);
}

bool DragableRotateObj::CanDrag() {
  Objector* o = objector();
  return o && !o->IsLockDrag();
}

void DragableRotateObj::CacheVel() {
  if (PlayController* pc = PlayController::instance.Get()) cacheVel = pc->pointVelocity;
}

void DragableRotateObj::AddForce(const engine::Vec3& force) {
  if (Objector* o = objector()) o->AddForce(force);
}

ActionEntity* DragableRotateObj::GetActionEntity() {
  // Looked up on the block's body, not on the owner as in DragableBody.
  return rb ? rb->GetComponent<ActionEntity>() : nullptr;
}
