#pragma once
// The flame thrower: while it attacks, everything in the box in front of its barrel burns, one
// hit per collider on every pass.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "frame/EffectAbstract.h"
#include "sandbox/items/GunStream.h"

class GunFlameThrow : public GunStream {
 public:
  engine::Vec3 center{0};  // not read
  engine::Ref<engine::SceneObject> go;  // not read
  // The flame's effect; without it the flame is never put out by HideEffect.
  engine::Ref<EffectAbstract> el;

  void HideEffect() override;
  void Start() override;

 protected:
  void OnIdle() override { HideEffect(); }
  void Pass(engine::Collider* collider, IDragable* dragable) override;
};
