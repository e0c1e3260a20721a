#pragma once
// The scene's pool of visual effects by name. Get hands out the first instance of that name
// that is no longer playing, or makes one more from the template; instances are never
// destroyed by the pool and go with it (they are its children). The caller activates what it
// gets at once, in the same frame.
#include <map>
#include <set>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "frame/EffectName.h"
#include "frame/Effecter.h"

class EffectPooling : public engine::Component {
 public:
  // The pool of the current scene; empty once that pool is gone.
  static inline engine::Ref<EffectPooling> instance;

  std::map<EffectName, engine::Prefab> temps;
  std::map<EffectName, std::vector<engine::Ref<Effecter>>> pools;
  engine::Transform* trans = nullptr;

  // Never null: a name without a usable template gives an effect that shows nothing (the
  // content error is logged once per name).
  Effecter* Get(EffectName name);

  void Awake() override;
  void OnDestroy() override;

 private:
  // A copy of the template with its effect, or null (logged) when there is none to make.
  Effecter* Create(EffectName name);
  void Report(EffectName name, const char* why);
  // One shared stand-in per pool: no particles, no sound, never busy.
  Effecter* Inert();
  engine::Ref<Effecter> inert_;
  std::set<EffectName> reported_;
};
