/*
 * Removes the container that is the object's parent, not the object itself, so an object without
 * such a parent is left alone.
 */
#include "sandbox/CombatSystem/ActionDelete.h"

#include "UI/UIControlAction.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/objects/ObjectorParent.h"

void ActionDelete::Action(engine::SceneObject* go, std::function<void()> callback) {
  engine::Transform* parent = go ? go->transform().parent() : nullptr;
  ObjectorParent* container = parent ? parent->gameObject()->GetComponent<ObjectorParent>() : nullptr;
  if (!container || !ObjectorPooling::instance) return;
  // The object may be out of play after this, so it is not read again below.
  ObjectorPooling::instance->DeleteOrReCall(container);
  if (callback) callback();
  if (UIControlAction::instance) UIControlAction::instance->Hide();
}
