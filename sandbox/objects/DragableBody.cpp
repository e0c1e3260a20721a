/*
 * Moves a held body by rewriting its velocity at each drag call, and queues blasts in push_ for
 * FixedUpdate to apply. Drag permission, the action entity and hit forces go through the owner, so
 * without one CanDrag refuses and hits do nothing.
 */
#include "sandbox/objects/DragableBody.h"

#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/objects/Objector.h"

void DragableBody::OnDrag(const engine::Vec3& target, const engine::Vec3&) {
  if (!isDragging) return;
  engine::RigidBody* body = PulledBody();
  GameController* gc = GameController::instance.Get();
  if (!body || !gc) return;
  // The speed shrinks with the remaining distance: at a dragMovementSpeed of 10, a body 2 units
  // away gets 20, and one half a unit away gets 5.
  body->SetVelocity((target - body->transform().position()) * gc->dragMovementSpeed);
}

bool DragableBody::CanDrag() {
  Objector* o = objector.Get();
  return o && !o->IsLockDrag();
}

void DragableBody::AddForce(const engine::Vec3& force) {
  GameController* gc = GameController::instance.Get();
  float rate = gc && gc->config ? gc->config->ragdollExplodeRate : 1000.0f;
  push_.Add(force * rate);
}

ActionEntity* DragableBody::GetActionEntity() {
  Objector* o = objector.Get();
  return o ? o->GetComponent<ActionEntity>() : nullptr;
}

void DragableBody::ApplyDamagePos(const engine::Vec3& force, const engine::Vec3&) {
  if (Objector* o = objector.Get()) o->AddForce(force);
}

void DragableBody::PlaceBody(const engine::Vec3& target) {
  engine::RigidBody* body = rb.Get();
  if (!body) return;
  body->SetPosition(target);
  body->transform().SetPosition(target);
}

void DragableBody::FlattenZ(engine::RigidBody* body) {
  if (body) body->SetVelocityAxis(2, 0);
}
