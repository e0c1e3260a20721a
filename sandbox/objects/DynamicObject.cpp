/*
 * Runs a character from spawn to death. SetUp clears what the last life left and makes the holder
 * copy; after that Step either walks straight on or picks a target and hands its distance to
 * FaceAndAct, which attacks, approaches or idles. Step is held up by isDead and isRotating, and
 * targeting also by a busy holder. Turns and weapon strikes finish some frames after they start,
 * so whatever cuts them short must also restore the flags, and a strike checks its owner and
 * weapon again.
 */
#include "sandbox/objects/DynamicObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "frame/GameUtility.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/PrefInfo.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/CharacterMovement.h"
#include "sandbox/objects/ObjectorParent.h"
#include "UI/UIGame.h"
#include "UI/UITutorial.h"

using engine::Vec3;

// --- Derived values ---

float DynamicObject::RangeAttack() const {
  // With a minRangeTarget of 1 and a weapon range of 2, the approach goes on until the target is 3
  // or less away along x.
  float reach = holderSO ? holderSO->minRangeTarget : 0;
  if (Weapon* w = weapon.Get(); w && w->weaponData) reach += w->weaponData->range;
  return reach;
}

int32_t DynamicObject::TotalDmg() const {
  Weapon* w = weapon.Get();
  return stat.atk + (w && w->weaponData ? w->weaponData->stat.atk : 0);
}

// The character is where its mover's body is; the transform may lag a physics step behind.
Vec3 DynamicObject::Position() const {
  // The cast is needed because Movement() fills its cached reference on first use.
  auto* self = const_cast<DynamicObject*>(this);
  CharacterMovement* m = self->Movement();
  if (m && m->rb) return m->rb->position();
  return Objector::Position();
}

void DynamicObject::SetPosition(const Vec3& position) {
  CharacterMovement* m = Movement();
  if (m && m->rb) {
    m->rb->SetPosition(position);
    return;
  }
  Objector::SetPosition(position);
}

void DynamicObject::SetIsAttacking(bool attacking) {
  isAttacking = attacking;
  // Ending an attack ends it on the weapon too; starting one leaves the weapon's flag alone.
  if (!attacking)
    if (Weapon* w = weapon.Get()) w->SetIsAttacking(false);
}

CharacterAnimator* DynamicObject::Animator() {
  if (!characterAnimator) characterAnimator = GetComponent<CharacterAnimator>();
  return characterAnimator.Get();
}

CharacterMovement* DynamicObject::Movement() {
  if (!characterMovement) characterMovement = GetComponent<CharacterMovement>();
  return characterMovement.Get();
}

// --- Set-up and the per-frame step ---

void DynamicObject::SetUp(ItemData* item) {
  Objector::SetUp(item);
  // A character recalled in the middle of a turn comes back facing right and free to act.
  if (turnRoutine.IsRunning()) StopRoutine(turnRoutine);
  // A stopped DoTurn never reaches its last line, so the flag is cleared here; left set, it would
  // block Step.
  isRotating = false;
  currentFace = 1;
  if (modelObj) modelObj->transform().SetLocalEulerAngles(RightRotate());
  // A count left at 3 would go on to 4 at the next loss and miss the == 3 test in OnDisconnectBP.
  dcbp = 0;
  actionOnDead.clear();
  dissolving_ = false;
  if (holderSO) {
    // The template's asset is kept aside: a respawn copies it again, never a used copy.
    if (!holderTemplate_) holderTemplate_ = holderSO;
    holderSO = holderTemplate_->InitNew(this);
  }
  characterMovement = GetComponent<CharacterMovement>();
  GameController* gc = GameController::instance.Get();
  // Comes after the holder copy and the mover are in place, since switching off asks the holder
  // whether it is busy and stops the mover.
  AutoAttack(gc && gc->isAttackAll);
  // A character deleted with a weapon in its hand lets it fall first, or it would go with it.
  if (ObjectorParent* container = op.Get()) {
    engine::Ref<DynamicObject> self(this);
    container->actionOnDelete.push_back([self] {
      if (self) self->DropWeapon();
    });
  }
}

// A recalled character leaves its weapon on the map where it is, not at the spawn point.
void DynamicObject::Deactive() {
  DropWeapon();
  Objector::Deactive();
}

bool DynamicObject::HolderBusy() const { return holderSO && holderSO->isActivating; }

// The order of the tests is the priority: death and a turn block everything, and a straight walk
// outranks automatic attacks.
void DynamicObject::Step() {
  if (isDead || isRotating) return;
  if (isMoveStraight) {
    OnMove(Vec3(static_cast<float>(currentFace), 0, 0));
    return;
  }
  if (isAutoAttack && !HolderBusy()) {
    LookTarget();
    ActionToTarget();
  }
}

// --- Targeting and approach ---

bool DynamicObject::IsHostile(TeamName own, TeamName other) {
  // Only red, yellow and green spare their own side: red against red is not hostile, but none
  // against none is.
  bool teamed = own == TeamName::red || own == TeamName::yellow || own == TeamName::green;
  return !(teamed && own == other);
}

void DynamicObject::LookTarget() {
  GameController* gc = GameController::instance.Get();
  engine::QueryFilter filter;
  filter.layerMask = gc ? gc->targetLayer : 0;
  float radius = holderSO ? holderSO->maxRange : 0;
  Vec3 at = transform().position();
  std::vector<DynamicObject*> candidates;
  for (engine::Collider* c : engine::Physics::OverlapSphere(at, radius, filter)) {
    auto* d = c ? c->GetComponent<DynamicObject>() : nullptr;
    if (!d || d == this || d->isDead || !IsHostile(teamName, d->teamName)) continue;
    // A character seen through several colliders is one candidate.
    if (std::find(candidates.begin(), candidates.end(), d) != candidates.end()) continue;
    candidates.push_back(d);
  }
  // Nearest goes by the full distance, although the approach afterwards looks at x alone.
  auto distance = [&at](DynamicObject* d) { return glm::length(d->transform().position() - at); };
  auto nearest = std::min_element(candidates.begin(), candidates.end(),
                                  [&](DynamicObject* a, DynamicObject* b) { return distance(a) < distance(b); });
  // With no candidate left the old target is cleared, which makes ActionToTarget idle.
  SetTarget(nearest == candidates.end() ? nullptr : *nearest);
}

void DynamicObject::ActionToTarget() {
  CharacterAnimator* animator = Animator();
  Objector* target = Target();
  if (!target) {
    if (animator) animator->Idle(GameUtility::ANIM_IDLE);
    return;
  }
  float dx = target->Position().x - Position().x;
  Weapon* w = weapon.Get();
  float weaponRange = w && w->weaponData ? w->weaponData->range : 0;
  // For a target 5 to the left and a weapon range of 2, dx is -5 and the attack distance is 3. It
  // turns negative once the target is closer than the weapon reaches.
  FaceAndAct(dx, std::fabs(dx) - weaponRange);
}

void DynamicObject::FaceAndAct(float dx, float attackDistance) {
  float d = std::fabs(dx);
  // The list is refreshed for the current distance before CanAction is asked.
  if (holderSO) holderSO->GetListAttackCanUse(attackDistance);
  Rotate(Vec3(dx, 0, 0));
  if (holderSO && holderSO->CanAction(this)) {
    holderSO->Action(this);
    return;
  }
  if (d > RangeAttack()) {
    // dx / d is just the sign, -1 or 1. With a reach of zero or more, d cannot be zero here,
    // because 0 fails the test above.
    OnMove(Vec3(dx / d, 0, 0));
    return;
  }
  if (CharacterAnimator* animator = Animator()) animator->Idle(GameUtility::ANIM_IDLE);
}

void DynamicObject::OnMove(const Vec3& dir) {
  if (CharacterMovement* m = Movement()) m->Move(dir * stat.movementSpeed);
  if (CharacterAnimator* a = Animator()) a->Walk();
}

void DynamicObject::OnStop(bool isIdle) {
  if (CharacterMovement* m = Movement()) m->OnStop();
  if (isIdle)
    if (CharacterAnimator* a = Animator()) a->Idle(GameUtility::ANIM_IDLE);
}

void DynamicObject::MoveStraight(bool active) { isMoveStraight = active; }

void DynamicObject::AutoAttack(bool active) {
  isAutoAttack = active;
  if (active) {
    // Step tests the straight walk first, so while that stays on the attack branch would not be
    // reached.
    MoveStraight(false);
    return;
  }
  // HolderBusy() is true only when there is a holder, so the pointer needs no second test.
  if (HolderBusy()) holderSO->Cancel(this);
  OnStop(true);
}

// --- Facing ---

void DynamicObject::Rotate(const Vec3& direction) {
  // An x of exactly zero counts as left.
  int face = direction.x > 0 ? 1 : -1;
  // FaceAndAct calls this at every step; without the early return a new turn would start each time
  // and keep Step blocked.
  if (face == currentFace) return;
  currentFace = face;
  // The new turn starts from the angles the stopped one had reached, so the model does not jump.
  if (turnRoutine.IsRunning()) StopRoutine(turnRoutine);
  turnRoutine = StartRoutine(DoTurn(face > 0 ? RightRotate() : LeftRotate()));
}

engine::Routine DynamicObject::DoTurn(Vec3 goal) {
  isRotating = true;
  if (!modelObj) {
    // The flag must be cleared on this exit too, or a character without a model would stop acting.
    isRotating = false;
    co_return;
  }
  engine::Transform& model = modelObj->transform();
  Vec3 start = model.localEulerAngles();
  GameController* gc = GameController::instance.Get();
  float duration = gc && gc->config ? gc->config->rotatingTime : 0.3f;
  // The blend is on the angle values: a half turn passes through a quarter turn.
  for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::deltaTime()) {
    // With a duration of 0.3, an elapsed time of 0.15 gives k = 0.5, so a turn from 0 to 180
    // stands at 90.
    float k = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    model.SetLocalEulerAngles(start + (goal - start) * k);
    co_await engine::NextFrame();
  }
  // Inside the loop k stays below 1, so the exact goal is set here; a duration of zero jumps
  // straight to it.
  model.SetLocalEulerAngles(goal);
  isRotating = false;
}

// --- Attacks ---

void DynamicObject::Attack() {
  CharacterAnimator* animator = Animator();
  if (!animator) return;
  Weapon* w = weapon.Get();
  if (!w) {
    // The null callback replaces a pending weapon strike, so an unarmed blow cannot set off an old
    // one.
    animator->Attack("atk" + std::to_string(engine::Random::Range(1, 4)), nullptr);
    return;
  }
  animator->Attack(w->attackName(), WeaponHit(w));
}

std::function<void()> DynamicObject::WeaponHit(Weapon* w) {
  engine::Ref<DynamicObject> self(this);
  engine::Ref<Weapon> held(w);
  // The hit moment comes a few frames later: by then the character may be dead or unarmed.
  return [self, held] {
    DynamicObject* c = self.Get();
    // Comparing the weapons also covers a swap: a strike begun with one weapon is lost if another
    // is in the hand by then.
    if (!c || c->isDead || !held || c->weapon.Get() != held.Get()) return;
    held->Attack();
  };
}

// --- Weapons ---

void DynamicObject::ClaimWeapon() {
  Vec3 at = transform().position();
  Weapon* best = nullptr;
  float bestDistance = 1000;
  for (Weapon* w : engine::FindObjectsOfType<Weapon>()) {
    if (!w || w->isUsing) continue;
    float distance = glm::length(w->transform().position() - at);
    // The strict comparison keeps the first of two equally near weapons and leaves out those 1000
    // units away or more.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = w;
    }
  }
  if (!best) return;
  // Set before OnClaim, so that the weapon's OnClaimed runs with the character already holding it.
  weapon = best;
  OnClaim(best);
}

void DynamicObject::OnClaim(Weapon* w) {
  if (!w) return;
  w->OnClaimed(this);
  if (PrefInfo::IsAttackWeaponTut()) return;
  // Stored before the UI is looked up, so the hint counts as given even when there is no tutorial
  // to show it.
  PrefInfo::SetAttackWeaponTut();
  if (UIGame* game = UIGame::instance.Get())
    if (UITutorial* tutorial = game->uiTutorial.Get()) tutorial->Show(3);
}

void DynamicObject::DropWeapon() {
  Weapon* w = weapon.Get();
  // A second call finds the field empty and ends here, so recall and deletion may both ask for the
  // drop.
  if (!w) return;
  w->OnDropped();
  weapon = nullptr;
}

Weapon* DynamicObject::GetWeapon() const { return weapon.Get(); }

// --- Losing parts and death ---

void DynamicObject::OnDisconnectBP() {
  Objector::OnDisconnectBP();
  // Tests for equality, so the third loss calls Dead() and later ones only raise the count.
  if (++dcbp == 3) Dead();
}

void DynamicObject::Dead() {
  if (isDead) return;
  // Set before the cancel and the callbacks, so a call back into Dead() from any of them returns
  // at once.
  isDead = true;
  if (HolderBusy()) holderSO->Cancel(this);
  // A dead character no longer counts as attacking, whatever its routine left behind.
  SetIsAttacking(false);
  if (CharacterMovement* m = Movement()) m->OnStop();
  // Run once: a respawned character must not replay the last life's callbacks.
  auto callbacks = std::move(actionOnDead);
  // A moved-from vector has unspecified contents, hence the clear. A callback that registers
  // another one adds to this list, not to the one being walked.
  actionOnDead.clear();
  for (auto& callback : callbacks)
    if (callback) callback();
  OnDead();
}

void DynamicObject::OnDead() {
  Objector::OnDead();
  if (CharacterMovement* m = Movement()) m->OnStop();
}

// --- Colour fade and the poison dissolve ---

engine::Routine DynamicObject::DoChangeColor(engine::Color toColor) {
  engine::Renderer* renderer = modelObj ? modelObj->GetComponentInChildren<engine::Renderer>(true) : nullptr;
  if (!renderer) co_return;
  auto material = renderer->material();
  if (!material) co_return;
  engine::Color from = material->GetColor("_Color");
  for (float elapsed = 0; elapsed < 0.3f; elapsed += engine::Time::deltaTime()) {
    // At 0.15 seconds the colour is halfway; the full colour is written after the loop, where
    // elapsed has reached 0.3.
    material->SetColor("_Color", from + (toColor - from) * std::clamp(elapsed / 0.3f, 0.0f, 1.0f));
    co_await engine::NextFrame();
  }
  material->SetColor("_Color", toColor);
}

void DynamicObject::DisappearPoison() {
  // Poison may end a character more than once; it dissolves once.
  if (dissolving_) return;
  dissolving_ = true;
  Objector::DisappearPoison();
}

engine::Routine DynamicObject::DoDisappearPoison() {
  engine::Renderer* renderer = modelObj ? modelObj->GetComponentInChildren<engine::Renderer>(true) : nullptr;
  GameController* gc = GameController::instance.Get();
  std::shared_ptr<engine::Material> dissolve;
  if (renderer && gc && gc->dissolverMatTemp) {
    auto current = renderer->material();
    // Each character dissolves on its own clone, because _DissolveAmount set on the shared
    // template would show on others.
    dissolve = gc->dissolverMatTemp->Clone();
    if (current) {
      dissolve->SetTexture("_MainTex", current->mainTexture());
      dissolve->SetColor("_Color", current->GetColor("_Color"));
    }
    renderer->SetMaterial(dissolve);
  }
  float timer = 0, speed = 1, amount = 0;
  for (;;) {
    timer += engine::Time::deltaTime() * speed;
    amount = std::clamp(timer / 12.0f, 0.0f, 1.0f);
    if (dissolve) dissolve->SetFloat("_DissolveAmount", amount);
    // The amount passes 0.3 after about 3.6 seconds (3.6 / 12). From then on the speed grows to 4,
    // 16, 64 from frame to frame, so the rest takes only a few frames.
    if (amount > 0.3f) speed *= 4;
    co_await engine::NextFrame();
    // Tested after the wait, so the last amount stays on the material for a frame before the
    // character is deleted.
    if (amount >= 0.4f) break;
  }
  if (ObjectorPooling* pool = ObjectorPooling::instance.Get()) pool->Delete(op.Get());
}
