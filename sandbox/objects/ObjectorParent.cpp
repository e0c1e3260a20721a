/*
 * The child lookup is kept in `o`, and OnSpawn reaches the object through it after placing and
 * activating the container.
 */
#include "sandbox/objects/ObjectorParent.h"

#include "engine/core/SceneObject.h"
#include "sandbox/objects/Objector.h"

Objector* ObjectorParent::objector() {
  if (!o) o = gameObject()->GetComponentInChildren<Objector>(true);
  return o.Get();
}

void ObjectorParent::OnSpawn(const engine::Vec3& position, ItemData* entry, int32_t index) {
  transform().SetPosition(position);
  gameObject()->SetActive(true);
  if (Objector* object = objector()) {
    object->Active();
    object->SetId(index);
    object->SetUp(entry);
  }
}

void ObjectorParent::Active() { gameObject()->SetActive(true); }

void ObjectorParent::Deactive() { gameObject()->SetActive(false); }

void ObjectorParent::RunDeleteCallbacks() {
  // The list is moved out first, so a callback that adds another callback cannot disturb the loop.
  auto callbacks = std::move(actionOnDelete);
  actionOnDelete.clear();
  for (auto& callback : callbacks)
    if (callback) callback();
}
