#include "sandbox/CombatSystem/CharacterExtension.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterEffectHandler.h"
#include "sandbox/CombatSystem/CharacterStatBonusHandler.h"
#include "sandbox/objects/Objector.h"

namespace {
// The cached handler, else the one already on the object, else a new one; cached again.
template <class H> H* FindOrAdd(Objector* character, engine::Ref<H>& cache) {
  if (!cache) {
    H* found = character->GetComponent<H>();
    cache = found ? found : character->gameObject()->template AddComponent<H>();
  }
  return cache.Get();
}
}  // namespace

CharacterAttackHandler* CharacterExtension::GetAttackHandler(Objector* character) {
  if (!character) return nullptr;
  return FindOrAdd(character, character->attackHandler);
}

CharacterEffectHandler* CharacterExtension::GetEffectHandler(Objector* character) {
  if (!character) return nullptr;
  CharacterEffectHandler* handler = FindOrAdd(character, character->effectHandler);
  if (handler) handler->Init();
  return handler;
}

CharacterStatBonusHandler* CharacterExtension::GetStatBonusHandler(Objector* character) {
  if (!character) return nullptr;
  // Kept on the object: a record handed out and held by no one would be lost.
  if (!character->statBonusHandler) character->statBonusHandler = std::make_shared<CharacterStatBonusHandler>();
  return character->statBonusHandler.get();
}
