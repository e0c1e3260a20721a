/*
 * Switches a human between sitting and idling through its animator alone: the clip playing on
 * layer 0 is the state, and nothing is stored here. Action and Deactive both ask IsToggle first,
 * then set the animation and call CheckAction.
 */
#include "sandbox/CombatSystem/ActionSit.h"

#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/HumanObjector.h"

namespace {
CharacterAnimator* AnimatorOf(engine::SceneObject* go) {
  DynamicObject* c = go ? go->GetComponent<DynamicObject>() : nullptr;
  return c ? c->Animator() : nullptr;
}
}  // namespace

void ActionSit::Action(engine::SceneObject* go, std::function<void()> callback) {
  CharacterAnimator* anim = AnimatorOf(go);
  if (!anim) return;
  DeactiveOthers();
  // Standing up leaves the callback uncalled; it runs only when a human sits down.
  if (IsToggle(go)) {
    anim->SetAnim("Idle", nullptr);
  } else if (Find<HumanObjector>(go)) {
    anim->Attack("Sit", nullptr);
    if (callback) callback();
  }
  CheckAction(go);
}

bool ActionSit::IsToggle(engine::SceneObject* go) {
  CharacterAnimator* anim = AnimatorOf(go);
  engine::Animator* a = anim ? anim->Animator() : nullptr;
  return a && a->layerCount() > 0 && a->GetCurrentClipName(0) == "Sit";
}

void ActionSit::Deactive(engine::SceneObject* go) {
  if (!IsToggle(go)) return;
  AnimatorOf(go)->SetAnim("Idle", nullptr);
  CheckAction(go);
}
