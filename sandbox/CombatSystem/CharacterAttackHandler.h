#pragma once
// The one entry every hit goes through, on the attacker's object: status effects, the damage
// number, and its delivery to the target and the struck part.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "sandbox/CombatSystem/AttackElement.h"
#include "sandbox/CombatSystem/ComboHit.h"

namespace engine {
class SceneObject;
}
class Objector;

class CharacterAttackHandler : public engine::Component {
 public:
  engine::Ref<Objector> character;
  engine::Event<> onAttack;

  // `hit` may be null: a plain 100% hit.
  void Attack(Objector* target, engine::SceneObject* affectedObj, const engine::Vec3& hitPos, const ComboHit* hit,
              AttackElement attackElement, int32_t bonusDmg);
};
