/*
 * Fills a hit from its data record and registers the types that needs; effects are copied by
 * value, so each hit owns its own.
 */
#include "sandbox/CombatSystem/ComboHit.h"

#include "engine/assets/AssetRegistry.h"

void ComboHit::Read(ComboHit& hit, const engine::DataReader& r) {
  hit.damage = r.Get<int>("damage", 100);
  hit.speed = r.Get<int>("speed", 0);
  if (hit.damage < 0) r.Error("damage", "must be a percentage of 0 or more");
  // Emptied first, so that reading into a used record does not append to its old effects.
  hit.listEffects.clear();
  if (r.Has("listEffects"))
    for (auto& effect : r.Refs<GameStatusEffect>("listEffects")) hit.listEffects.push_back(*effect);
}

void ComboHit::Register(engine::AssetRegistry& registry) {
  GameStatusEffect::Register(registry);
  registry.RegisterDataType<ComboHit>("ComboHit", &ComboHit::Read);
}
