#include "sandbox/CombatSystem/CharacterAttackHandler.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/CharacterEffectHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/DamageCalculator.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/Objector.h"

void CharacterAttackHandler::Attack(Objector* target, engine::SceneObject* affectedObj, const engine::Vec3& hitPos,
                                    const ComboHit* hit, AttackElement attackElement, int32_t bonusDmg) {
  if (!target || !affectedObj) return;
  if (!character) character = GetComponent<Objector>();
  Objector* attacker = character.Get();
  auto* part = affectedObj->GetComponent<BodyPartInf>();
  if (onAttack.Count()) onAttack.Raise();

  int32_t percent = hit ? hit->damage : 100;
  if (hit)
    // Each effect may change the target (a poison tints it, a burn tick may kill it), so the
    // handler is fetched again for every one.
    for (const GameStatusEffect& effect : hit->listEffects)
      effect.Apply(CharacterExtension::GetEffectHandler(target), attacker, affectedObj);

  int32_t total = DamageCalculator::Saturate(int64_t{percent} + bonusDmg);
  if (total == 0) return;
  bool isCrit = false;
  int32_t base = DamageCalculator::NormalAttack(attacker ? attacker->stat.atk : 0, 0, 0, isCrit);
  int32_t dmg = DamageCalculator::Percent(base, total);
  if (attackElement == AttackElement::fire) dmg = DamageCalculator::Resisted(dmg, target->stat.fireResistance);
  // A negative number would heal the target.
  dmg = std::max(0, dmg);

  target->ApplyDamage(dmg, hitPos);
  if (part) part->OnGetDmg(dmg);
  if (dmg > 0) target->ShowHit(dmg, hitPos, isCrit);
}
