#include "sandbox/items/GunFlameThrow.h"

#include "engine/physics/Collider.h"
#include "frame/EffectPooling.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/IDragable.h"

void GunFlameThrow::Start() {
  GunStream::Start();
  go = gameObject();
}

void GunFlameThrow::HideEffect() {
  if (!el) return;
  if (engine::ParticleSystem* ps = muzzlePS.Get()) ps->Stop();
}

// The gun is the attacker, so the holder burns like anyone else when its body is in the flame.
void GunFlameThrow::Pass(engine::Collider* collider, IDragable* dragable) {
  engine::Vec3 at = collider->transform().position();
  if (EffectPooling* effects = EffectPooling::instance.Get()) effects->Get(EffectName::FlameThrowHit)->Active(at);
  if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(this))
    handler->Attack(dragable->GetObjector(), collider->gameObject(), at, weaponData ? weaponData->hit.get() : nullptr,
                    AttackElement::none, 0);
}
