/*
 * Lets a loose object be dragged and be hurt by impacts, leaving the work to body_drag. Awake must
 * find rb before a drag can move anything, and SetUp supplies the data that holds the impact
 * threshold. StartDrag raises isDragging, and the drag steps and EndDrag do nothing without it.
 */
#include "sandbox/objects/Builder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/BodyDrag.h"

void Builder::Awake() {
  Objector::Awake();
  rb = OwnBody();
}

void Builder::SetUp(ItemData* item) {
  Objector::SetUp(item);
  // An item of another type leaves builderData null, and OnCollisionEnter then ignores impacts.
  builderData = dynamic_cast<BuilderData*>(item);
}

void Builder::StartDrag() {
  isDragging = true;
  body_drag::Start(rb.Get());
}

void Builder::OnDrag(const engine::Vec3& target, const engine::Vec3&) {
  if (isDragging) cacheVel = body_drag::Step(rb.Get(), target);
}

void Builder::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (isDragging) body_drag::StepPausing(rb.Get(), rb ? &rb->transform() : nullptr, target);
}

void Builder::OnUpdateCacheVel() {
  if (rb) cacheVel = rb->velocity();
}

void Builder::EndDrag() {
  // A second release is ignored, so the body is let go once per drag.
  if (!isDragging) return;
  isDragging = false;
  body_drag::End(rb.Get());
}

void Builder::CacheVel() { cacheVel = body_drag::PointVelocity(); }

ActionEntity* Builder::GetActionEntity() { return rb ? rb->gameObject()->GetComponent<ActionEntity>() : nullptr; }

void Builder::OnCollisionEnter(const engine::Collision& collision) {
  if (builderData) body_drag::OnImpact(*this, builderData->forceToHit, collision);
}
