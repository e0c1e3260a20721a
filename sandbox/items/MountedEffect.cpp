#include "sandbox/items/MountedEffect.h"

#include "engine/core/Transform.h"
#include "frame/EffectPooling.h"

MountedEffect::MountedEffect(EffectName name, engine::Transform* at) {
  EffectPooling* pool = EffectPooling::instance.Get();
  if (!pool) return;
  EffectAbstract* e = pool->Get(name);
  e->SetParent(at);
  // Following starts at the next late update; until then it would show where it last was.
  if (at) e->transform().SetPositionAndRotation(at->position(), at->rotation());
  e->Active();
  effect_ = e;
}

MountedEffect& MountedEffect::operator=(MountedEffect&& o) noexcept {
  if (this != &o) {
    Release();
    effect_ = o.effect_;
    o.effect_ = nullptr;
  }
  return *this;
}

void MountedEffect::Release() {
  EffectAbstract* e = effect_.Get();
  effect_ = nullptr;
  if (!e) return;
  e->SetParent(nullptr);
  e->Hide();
}
