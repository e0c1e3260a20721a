/*
 * Flips the character's own auto-attack flag after the bar has switched the competing actions off,
 * and gives its button a background of its own.
 */
#include "sandbox/CombatSystem/ActionAutoAttack.h"

#include "UI/UIControlButton.h"
#include "engine/ui/Image.h"
#include "sandbox/objects/DynamicObject.h"

void ActionAutoAttack::Action(engine::SceneObject* go, std::function<void()> callback) {
  DynamicObject* c = Find<DynamicObject>(go);
  if (!c) return;
  DeactiveOthers();
  c->AutoAttack(!c->isAutoAttack);
  if (callback) callback();
}

bool ActionAutoAttack::IsToggle(engine::SceneObject* go) {
  DynamicObject* c = Find<DynamicObject>(go);
  return c && c->isAutoAttack;
}

void ActionAutoAttack::SpecialSet(UIControlButton* button) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(bgSprite);
}

void ActionAutoAttack::Deactive(engine::SceneObject* go) {
  if (!IsToggle(go)) return;
  DynamicObject* c = Find<DynamicObject>(go);
  c->isAutoAttack = false;
  // Clearing the flag alone would not end what the character is doing, so it is also stopped here,
  // and the button is refreshed last, when the flag is already off.
  c->OnStop(true);
  CheckAction(go);
}
