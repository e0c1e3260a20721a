/*
 * Shows and hides effects and makes them copy a followed transform's pose in LateUpdate. Init
 * captures the original parent and scale, and ClearParent later goes back to that scale. Disabling
 * starts a delayed ClearParent, and enabling cancels it through the shared cancellation source.
 */
#include "frame/EffectAbstract.h"

#include "engine/core/SceneObject.h"
#include "engine/tasks/Tasks.h"

namespace {

constexpr double kClearParentDelayMs = 100;

engine::Task<> ClearParentLater(engine::Ref<EffectAbstract> effect, engine::CancellationToken token) {
  co_await engine::Delay(kClearParentDelayMs, engine::Clock::Game, token);
  // The effect may be destroyed during the delay, so the reference is resolved only now.
  if (EffectAbstract* e = effect.Get()) e->ClearParent();
}

}  // namespace

void EffectAbstract::Hide() { gameObject()->SetActive(false); }

EffectAbstract* EffectAbstract::SetParent(engine::Transform* p) {
  // Init empties followedTarget, so it has to run before the new target is stored.
  Init();
  followedTarget = p;
  return this;
}

void EffectAbstract::Deactive() {
  gameObject()->SetActive(false);
  isUsing = false;
}

void EffectAbstract::Init() {
  // Captured once only; a repeat would record whatever scale the last use left as the default.
  if (!initialised_) {
    initialised_ = true;
    t = &transform();
    parent = t->parent();
    defaultScale = t->localScale();
  }
  followedTarget = nullptr;
  ClearParent();
}

void EffectAbstract::ClearParent() {
  // Without a captured parent neither the target nor the scale is touched.
  if (!parent) return;
  followedTarget = nullptr;
  transform().SetLocalScale(defaultScale);
}

void EffectAbstract::SetActive() { gameObject()->SetActive(true); }

void EffectAbstract::Follow() {
  engine::Transform* target = followedTarget.Get();
  if (!target) return;
  transform().SetPositionAndRotation(target->position(), target->rotation());
}

void EffectAbstract::LateUpdate() { Follow(); }

void EffectAbstract::OnEnable() {
  pendingClear_.Cancel();
  // A cancelled source cannot serve the next OnDisable, so a fresh one replaces it.
  pendingClear_ = engine::CancellationSource();
}

void EffectAbstract::OnDisable() {
  if (gameObject()->IsDestroyPending()) return;
  ClearParentLater(engine::Ref<EffectAbstract>(this), pendingClear_.Token()).Forget();
}

void EffectAbstract::OnDestroy() { pendingClear_.Cancel(); }
