#include "sandbox/objects/DragableObj.h"

#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBehaviour.h"
#include "sandbox/PlayController.h"
#include "sandbox/objects/Objector.h"

void DragableObj::SetUp(Objector* owner) {
  objector = owner;
  rb = GetComponent<engine::RigidBody>();
}

void DragableObj::StartDrag() {
  isDragging = true;
  if (PlayController* pc = PlayController::instance.Get()) startDragPos = pc->MPos();
}

void DragableObj::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (!isDragging) return;
  Objector* o = objector.Get();
  engine::Transform* container = o && o->trans ? o->trans->parent() : nullptr;
  engine::PuppetBehaviour* behaviour =
      container ? container->gameObject()->GetComponentInChildren<engine::PuppetBehaviour>() : nullptr;
  engine::Puppet* puppet = behaviour ? behaviour->puppet() : nullptr;
  if (!puppet || !puppet->targetRoot) {
    transform().SetPosition(target);
    return;
  }
  // Physics stands still: move the pose the ragdoll is pinned to and snap the ragdoll onto it.
  engine::Transform* root = puppet->targetRoot.Get();
  root->SetPosition(root->position() + (target - transform().position()));
  puppet->MoveToTarget();
}

void DragableObj::OnUpdateCacheVel() {
  if (rb) cacheVel = rb->velocity();
}

void DragableObj::EndDrag() {
  if (!isDragging) return;
  isDragging = false;
  FlattenZ(rb.Get());
  // A thrown character stays in the play plane: every body of its ragdoll, not only the held one.
  Objector* o = objector.Get();
  engine::Transform* container = o && o->trans ? o->trans->parent() : nullptr;
  if (!container) return;
  if (!container->gameObject()->GetComponentInChildren<engine::Puppet>()) return;
  for (engine::RigidBody* body : container->gameObject()->GetComponentsInChildren<engine::RigidBody>())
    FlattenZ(body);
}
