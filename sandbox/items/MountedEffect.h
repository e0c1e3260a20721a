#pragma once
// A pooled effect riding on a transform for as long as its holder keeps it. Releasing it, or
// the holder going away (a routine that is cancelled when its gun is disabled or deleted
// included), stops the ride and hides the effect, so the pool can hand it out again.
#include "engine/core/Object.h"
#include "frame/EffectAbstract.h"
#include "frame/EffectName.h"

namespace engine {
class Transform;
}

class MountedEffect {
 public:
  MountedEffect() = default;
  // Takes `name` from the scene's effect pool, puts it on `at` and activates it; holds nothing
  // without a pool.
  MountedEffect(EffectName name, engine::Transform* at);
  MountedEffect(MountedEffect&& o) noexcept : effect_(o.effect_) { o.effect_ = nullptr; }
  MountedEffect& operator=(MountedEffect&& o) noexcept;
  MountedEffect(const MountedEffect&) = delete;
  MountedEffect& operator=(const MountedEffect&) = delete;
  ~MountedEffect() { Release(); }

  EffectAbstract* Get() const { return effect_.Get(); }
  template <class T> T* As() const { return dynamic_cast<T*>(effect_.Get()); }
  explicit operator bool() const { return effect_.Get() != nullptr; }
  void Release();

 private:
  engine::Ref<EffectAbstract> effect_;
};
