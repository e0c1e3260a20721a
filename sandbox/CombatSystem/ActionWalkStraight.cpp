/*
 * Flips a character's straight walk through MoveStraight; the state lives in isMoveStraight on the
 * character, not in this action.
 */
#include "sandbox/CombatSystem/ActionWalkStraight.h"

#include "sandbox/objects/DynamicObject.h"

void ActionWalkStraight::Action(engine::SceneObject* go, std::function<void()> callback) {
  DynamicObject* c = Find<DynamicObject>(go);
  if (!c) return;
  DeactiveOthers();
  c->MoveStraight(!c->isMoveStraight);
  if (callback) callback();
}

bool ActionWalkStraight::IsToggle(engine::SceneObject* go) {
  DynamicObject* c = Find<DynamicObject>(go);
  return c && c->isMoveStraight;
}

void ActionWalkStraight::Deactive(engine::SceneObject* go) {
  if (!IsToggle(go)) return;
  // A true IsToggle means the character was found, so this lookup finds it too.
  Find<DynamicObject>(go)->MoveStraight(false);
  CheckAction(go);
}
