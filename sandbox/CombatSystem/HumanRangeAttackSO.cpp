/*
 * Throws projectiles from the hands, or hands over to the weapon when one is held. DoAction draws
 * a move and stores it in `currentID`, starts its animation with Shoot as the callback, and lights
 * the hands; Shoot later reads `ho` and `currentID` to learn who throws and from which hands. Both
 * must therefore be set before the animation starts. The routine waits a fixed time whether or not
 * Shoot was called.
 */
#include "sandbox/CombatSystem/HumanRangeAttackSO.h"

#include "engine/assets/DataReader.h"
#include "engine/core/Random.h"
#include "frame/EffectPooling.h"
#include "sandbox/CombatSystem/ProjectileShot.h"
#include "sandbox/items/Projectile.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/HumanObjector.h"

// A new setting has to be copied here as well, or the new instance falls back to its default. `ho`
// and `currentID` belong to a running attack and are not copied.
std::shared_ptr<ActionSO> HumanRangeAttackSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanRangeAttackSO>();
  a->projectileID = projectileID;
  a->projectSpeed = projectSpeed;
  a->atkID = atkID;
  a->timeAttack = timeAttack;
  a->chargeEffectName = chargeEffectName;
  a->Clone(*this);
  return a;
}

engine::Routine HumanRangeAttackSO::DoAction(DynamicObject* o) {
  ho = dynamic_cast<HumanObjector*>(o);
  o->OnStop(false);
  o->SetIsAttacking(true);
  if (o->GetWeapon()) {
    o->Attack();
    co_await engine::WaitSeconds(WeaponAttackTime(o, coolDownTime));
  } else {
    float time = 0;
    if (!atkID.empty()) {
      size_t a = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(atkID.size())));
      currentID = atkID[a];
      // One index serves both lists: with atkID {1, 3} and timeAttack {0.5, 0.8}, index 1 plays
      // "atk3" and waits 0.8 seconds plus the cooldown.
      if (a < timeAttack.size()) time = timeAttack[a];
      if (CharacterAnimator* anim = o->Animator())
        anim->Attack("atk" + std::to_string(currentID), EventCallback(&HumanRangeAttackSO::Shoot));
      ShowCharge(o->leftHandTrans.Get());
      if (currentID != kOneHandMove) ShowCharge(o->handTrans.Get());
    }
    co_await engine::WaitSeconds(time + coolDownTime);
  }
  o->SetIsAttacking(false);
  EndAttack(o);
}

void HumanRangeAttackSO::ShowCharge(engine::Transform* hand) const {
  EffectPooling* effects = EffectPooling::instance.Get();
  if (!effects || !hand) return;
  Effecter* glow = effects->Get(chargeEffectName);
  glow->Active(hand->position());
  glow->SetParent(hand);
}

void HumanRangeAttackSO::Shoot() {
  HumanObjector* human = ho.Get();
  if (!human) return;
  float face = static_cast<float>(human->currentFace);
  // Speed runs along x only, signed by the facing: 25 with a face of -1 gives -25.
  engine::Vec3 v(projectSpeed * face, 0, 0);
  if (engine::Transform* left = human->leftHandTrans.Get())
    if (Projectile* p = ProjectileShot::Take(*this, projectileID, left->position(), human)) p->Launch(v);
  if (currentID == kOneHandMove) return;
  if (engine::Transform* right = human->handTrans.Get()) {
    // Starts 3 units ahead of the hand along the facing: a hand at x 10 with a face of -1 throws
    // from x 7.
    engine::Vec3 at = right->position() + engine::Vec3(3 * face, 0, 0);
    if (Projectile* p = ProjectileShot::Take(*this, projectileID, at, human)) p->Launch(v);
  }
}

void HumanRangeAttackSO::Read(HumanRangeAttackSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.projectileID = r.Get<int>("projectileID", a.projectileID);
  if (a.projectileID < 0) r.Error("projectileID", "must not be negative, got " + std::to_string(a.projectileID));
  a.projectSpeed = r.Get<float>("projectSpeed", a.projectSpeed);
  a.atkID = r.Get<std::vector<int>>("atkID");
  if (a.atkID.empty()) r.Error("atkID", "needs at least one throwing move");
  a.timeAttack = r.Get<std::vector<float>>("timeAttack");
  if (a.timeAttack.size() != a.atkID.size())
    r.Error("timeAttack", "needs one time per entry of atkID (" + std::to_string(a.atkID.size()) + "), got " +
                              std::to_string(a.timeAttack.size()));
  for (float t : a.timeAttack)
    if (t < 0) r.Error("timeAttack", "times must not be negative, got " + std::to_string(t));
  if (r.Has("chargeEffectName")) {
    std::string name = r.Get<std::string>("chargeEffectName");
    bool known = false;
    // Compares the name as text with the known effects and stops at the first match; a missing
    // field keeps the default.
    for (int k = 0; k < kEffectNameCount && !known; ++k)
      if (name == ToString(static_cast<EffectName>(k))) {
        a.chargeEffectName = static_cast<EffectName>(k);
        known = true;
      }
    if (!known) r.Error("chargeEffectName", "'" + name + "' is not an effect name");
  }
}
