/*
 * Walk, Idle, SetAnim and Attack all fetch the animator through Animator() and do nothing when
 * there is none. SetAnim and Attack start the motion first and then leave the callback with the
 * listener, while Walk and Idle do not touch a callback that is still pending.
 */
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
  // Searches this object only; an animator on a child is picked up later by Animator().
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
  // DynamicObject::OnMove calls this at every step of an approach, so the trigger is skipped while
  // the walk clip already plays.
  if (!a || a->GetCurrentClipName(0) == GameUtility::ANIM_WALK) return;
  a->SetTrigger(GameUtility::ANIM_WALK);
}

void CharacterAnimator::Idle(const std::string& state) {
  engine::Animator* a = Animator();
  if (!a) return;
  // An empty name is what the animator reports when no clip plays.
  std::string current = a->GetCurrentClipName(0);
  if (current.empty() || current != state) a->SetTrigger(state);
}
