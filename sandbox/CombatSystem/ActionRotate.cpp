#include "sandbox/CombatSystem/ActionRotate.h"

#include "sandbox/objects/Objector.h"

void ActionRotate::Action(engine::SceneObject* go, std::function<void()> callback) {
  Objector* o = go ? go->GetComponent<Objector>() : nullptr;
  if (!o) return;
  // The x direction is the current face negated: a face of 1 asks for -1.
  o->Rotate(engine::Vec3(static_cast<float>(-o->currentFace), 0, 0));
  if (callback) callback();
}
