/*
 * Holds a block on the grid, lets it be dragged once unlocked, and breaks it when it dies. SetUp
 * fixes and locks the block, Active snaps it into place and shows it, and OnDead plays the effect
 * and returns its container to the pool. Dragging follows StartDrag, OnDrag and EndDrag under the
 * isDragging flag, with the motion left to body_drag.
 */
#include "sandbox/objects/BuilderBlock.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "frame/EffectPooling.h"
#include "frame/Effecter.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/objects/BodyDrag.h"
#include "sandbox/objects/ObjectorParent.h"

void BuilderBlock::Awake() {
  Objector::Awake();
  rb = OwnBody();
}

void BuilderBlock::SetUp(ItemData* item) {
  Objector::SetUp(item);
  // An item of another type gives null here, and the block then takes no impact damage.
  builderData = dynamic_cast<BuilderData*>(item);
  if (rb) rb->SetKinematic(true);
  SetIsLockDrag(true);
}

void BuilderBlock::Active() {
  // The container's position is what gets snapped, or the block's own if it has no parent. For
  // example (2.5, 3.5) becomes (2, 4).
  engine::Transform* parent = trans ? trans->parent() : nullptr;
  engine::Vec3 at = parent ? parent->position() : Position();
  // nearbyint rounds halves to even in the default rounding mode.
  engine::Vec3 snapped(std::nearbyint(at.x), std::nearbyint(at.y), 0);
  SetPosition(snapped);
  if (rb) {
    // The body is given the same place as the transform and its old motion is cleared, so a reused
    // block does not start off moving.
    rb->SetPosition(snapped);
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
  }
  if (trans) trans->SetLocalEulerAngles(RightRotate());
  gameObject()->SetActive(true);
}

void BuilderBlock::OnDead() {
  if (EffectPooling* effects = EffectPooling::instance.Get())
    if (Effecter* fx = effects->Get(EffectName::BlockDestroy)) fx->SetColor(destroyColor)->Active(Position());
  // Back to the pool: a broken block must not hold its container for good.
  ObjectorPooling* pool = ObjectorPooling::instance.Get();
  // The container goes back as a whole; without a pool or container the block is only switched
  // off.
  ObjectorParent* container = op.Get();
  if (pool && container) pool->ReCall(container);
  else Deactive();
}

void BuilderBlock::StartDrag() {
  // The drag lock is not tested here; CanDrag is where it is checked, so ask that first.
  isDragging = true;
  body_drag::Start(rb.Get());
}

void BuilderBlock::OnDrag(const engine::Vec3& target, const engine::Vec3&) {
  if (isDragging) cacheVel = body_drag::Step(rb.Get(), target);
}

void BuilderBlock::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (isDragging) body_drag::StepPausing(rb.Get(), rb ? &rb->transform() : nullptr, target);
}

void BuilderBlock::OnUpdateCacheVel() {
  if (rb) cacheVel = rb->velocity();
}

void BuilderBlock::EndDrag() {
  // Without a running drag there is nothing to let go of, so a stray release is ignored.
  if (!isDragging) return;
  isDragging = false;
  body_drag::End(rb.Get());
}

engine::Vec3 BuilderBlock::PointVelocityNow() { return body_drag::PointVelocity(); }

ActionEntity* BuilderBlock::GetActionEntity() {
  return rb ? rb->gameObject()->GetComponent<ActionEntity>() : nullptr;
}

void BuilderBlock::OnCollisionEnter(const engine::Collision& collision) {
  if (builderData) body_drag::OnImpact(*this, builderData->forceToHit, collision);
}
