/*
 * Flips a flag on the character and nothing else; whatever reacts to the flag does so elsewhere.
 * Turning it on or off by a press first switches the competing actions off.
 */
#include "sandbox/CombatSystem/ActionDance.h"

#include "sandbox/objects/DynamicObject.h"

void ActionDance::Action(engine::SceneObject* go, std::function<void()> callback) {
  DynamicObject* c = Find<DynamicObject>(go);
  if (!c) return;
  DeactiveOthers();
  c->isDancing = !c->isDancing;
  if (callback) callback();
}

bool ActionDance::IsToggle(engine::SceneObject* go) {
  DynamicObject* c = Find<DynamicObject>(go);
  return c && c->isDancing;
}

void ActionDance::Deactive(engine::SceneObject* go) {
  if (IsToggle(go)) Find<DynamicObject>(go)->isDancing = false;
}
