#include "sandbox/objects/CharacterAnimator.h"

#include "engine/core/SceneObject.h"
#include "frame/GameUtility.h"
#include "sandbox/objects/AnimatorEventListener.h"

namespace {

// The listener sits on the animator's object; without one the callback is dropped.
void HandOver(engine::Animator* animator, std::function<void()> callback) {
  if (!animator) return;
  if (auto* listener = animator->GetComponent<AnimatorEventListener>()) listener->actionEvent = std::move(callback);
}

}  // namespace

void CharacterAnimator::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

engine::Animator* CharacterAnimator::Animator() {
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  return animator.Get();
}

void CharacterAnimator::SetAnim(const std::string& state, std::function<void()> callback) {
  engine::Animator* a = Animator();
  if (!a) return;
  a->Play(state);
  HandOver(a, std::move(callback));
}

void CharacterAnimator::Attack(const std::string& trigger, std::function<void()> callback) {
  engine::Animator* a = Animator();
  if (!a) return;
  a->SetTrigger(trigger);
  HandOver(a, std::move(callback));
}

void CharacterAnimator::Walk() {
  engine::Animator* a = Animator();
  if (!a || a->GetCurrentClipName(0) == GameUtility::ANIM_WALK) return;
  a->SetTrigger(GameUtility::ANIM_WALK);
}

void CharacterAnimator::Idle(const std::string& state) {
  engine::Animator* a = Animator();
  if (!a) return;
  // An empty name is what the animator reports when no clip plays.
  std::string current = a->GetCurrentClipName(0);
  if (!current.empty() && current == state) return;
  // Nothing playing yet (right after spawn) or already in that state: the animator would never
  // take a trigger set now, and the stale trigger would pull the next state the character
  // enters (a seat, say) straight back. Go there at once instead.
  if (current.empty() || (a->GetCurrentStateName(0) == state && !a->IsInTransition(0))) {
    a->ResetTrigger(state);
    if (a->GetCurrentStateName(0) != state) a->Play(state, 0);
    return;
  }
  a->SetTrigger(state);
}
