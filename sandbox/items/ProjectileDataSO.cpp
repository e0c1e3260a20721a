/*
 * Carries out a projectile's strike and reads the projectile data assets. A strike runs in a fixed
 * order: damage through the shooter's attack handler, the impact effect at the hit point, then the
 * projectile's Deactive. All three registered types take their shared fields through
 * ReadProjectileData, and Register ties each type name to its reader.
 */
#include "sandbox/items/ProjectileDataSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "engine/core/SceneObject.h"
#include "frame/EffectPooling.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/GameData/EffectNameField.h"
#include "sandbox/IDragable.h"
#include "sandbox/items/Projectile.h"
#include "sandbox/items/ProjectileExplodeDataSO.h"
#include "sandbox/items/ProjectileFreezeDataSO.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/Objector.h"

void ProjectileDataSO::OnHit(Projectile* projectile, engine::Collider* collider, const engine::Vec3& hitPoint) const {
  if (!projectile) return;
  Objector* shooter = projectile->attacker.Get();
  engine::SceneObject* met = collider ? collider->gameObject() : nullptr;
  // Damage needs both an IDragable on the struck object and a shooter that still exists. Without
  // either, the effect still plays and the flight still ends.
  if (IDragable* drag = met ? met->GetComponent<IDragable>() : nullptr; drag && shooter) {
    DragableObj* body = met->GetComponent<DragableObj>();
    // A DragableObj answers with its own objector, even a null one; the IDragable is asked only
    // when that component is absent.
    Objector* target = body ? body->objector.Get() : drag->GetObjector();
    // Always the shooter's whole attack, with no status effect: the projectile's hit is not passed on.
    if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(shooter))
      handler->Attack(target, shooter->gameObject(), hitPoint, nullptr, AttackElement::none, 0);
  }
  if (EffectPooling* effects = EffectPooling::instance.Get()) effects->Get(hitEffect)->Active(hitPoint);
  projectile->Deactive();
}

namespace {

void ReadProjectileData(ProjectileDataSO& d, const engine::DataReader& r) {
  d.speed = r.Get<float>("speed", d.speed);
  d.xForce = r.Get<float>("xForce", d.xForce);
  d.hit = r.OptionalRef<ComboHit>("hit");
  d.muzzleEffect = ReadEffectName(r, "muzzleEffect", d.muzzleEffect);
  d.hitEffect = ReadEffectName(r, "hitEffect", d.hitEffect);
}

void ReadExplodeData(ProjectileExplodeDataSO& d, const engine::DataReader& r) {
  ReadProjectileData(d, r);
  d.radius = r.Get<float>("radius", d.radius);
  // A radius of 0 passes; only a value below it is reported.
  if (d.radius < 0) r.Error("radius", "must not be negative, got " + std::to_string(d.radius));
  d.force = r.Get<float>("force", d.force);
}

}  // namespace

void ProjectileDataSO::Register(engine::AssetRegistry& registry) {
  registry.RegisterDataType<ProjectileDataSO>("ProjectileDataSO", ReadProjectileData);
  registry.RegisterDataType<ProjectileExplodeDataSO>("ProjectileExplodeDataSO", ReadExplodeData);
  // The freeze type adds no fields, so the base reader fills it whole.
  registry.RegisterDataType<ProjectileFreezeDataSO>(
      "ProjectileFreezeDataSO", [](ProjectileFreezeDataSO& d, const engine::DataReader& r) { ReadProjectileData(d, r); });
}
