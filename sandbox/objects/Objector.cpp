/*
 * Carries the life cycle shared by the placed objects: SetUp revives an object with fresh stats
 * and ends in Active, and Deactive returns it to its template look and switches it off for reuse.
 * Awake records that look once, before play can alter it. Damage arrives through Hurt or
 * ApplyDamage, and both lead to Dead, which lets OnDead run once per life. Resizing and the
 * outline keep their own state, so either can be completed or undone from wherever it was
 * interrupted.
 */
#include "sandbox/objects/Objector.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shader.h"
#include "frame/EffectPooling.h"
#include "frame/Outline.h"
#include "sandbox/CameraController.h"
#include "sandbox/CameraShake.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterEffectHandler.h"
#include "sandbox/GameController.h"

using engine::Vec3;

void Objector::Awake() {
  // A later Awake must not record a scale or materials that play has changed.
  if (templateCaptured_) return;
  templateCaptured_ = true;
  if (trans) templateScale_ = trans->localScale();
  for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    templateMaterials_.emplace_back(r, r->sharedMaterials());
}

Vec3 Objector::Position() const { return trans ? trans->position() : transform().position(); }

void Objector::SetPosition(const Vec3& position) {
  // Without `trans` nothing moves, although Position still answers from the component's own
  // transform.
  if (trans) trans->SetPosition(position);
}

void Objector::Teleport(const Vec3& position) {
  if (trans) trans->SetPosition(position);
}

void Objector::SetIsLockDrag(bool locked) {
  isLockDrag = locked;
  if (auto* rb = OwnBody()) rb->SetKinematic(locked);
}

void Objector::LockDragToggle() { SetIsLockDrag(!isLockDrag); }

void Objector::SetUp(ItemData* item) {
  objectData = item;
  // The object owns this copy, so a resize multiplies its stats without touching the catalogue
  // entry. A null item gives default stats.
  stat = item ? ObjectStat(item->stat) : ObjectStat();
  isAttacking = false;
  isDead = false;
  currentHp = stat.hp;
  // Burns, poisons and effects of an earlier life do not follow the object into this one.
  if (effectHandler) effectHandler->ResetForSpawn();
  // A negative time means no hit has been shown, so the first hit of the new life is not held
  // back.
  lastHitShown_ = -1;
  // Comes last, so that overrides of Active see the new stats and the cleared flags.
  Active();
}

void Objector::Active() {
  engine::Transform* parent = trans ? trans->parent() : nullptr;
  // An object without a container stays where it is and is just turned and switched on.
  if (parent) {
    Vec3 at = parent->position();
    SetPosition(at);
    if (auto* rb = OwnBody()) {
      // The body is placed along with the transform, so physics does not go on from the position
      // where the object was recalled.
      rb->SetPosition(at);
      // A recalled body must not bring the speed it had when it was taken away.
      rb->SetVelocity(Vec3(0));
      rb->SetAngularVelocity(Vec3(0));
    }
  }
  if (trans) trans->SetLocalEulerAngles(RightRotate());
  gameObject()->SetActive(true);
}

void Objector::Deactive() {
  // The actions are switched off while the object is still active and in place; the object itself
  // goes off last.
  if (auto* entity = GetComponent<ActionEntity>())
    for (auto& action : entity->actions)
      if (action) action->Deactive(gameObject());
  if (trans) trans->SetLocalPosition(Vec3(0));
  RestoreTemplate();
  gameObject()->SetActive(false);
}

void Objector::RestoreTemplate() {
  // Goes first, while the outline's material can still be found in the renderer's list; the
  // template's materials then replace the whole list.
  CancelOutline();
  // A resize cut short here is dropped, not completed: its factor never reaches the stats, which
  // SetUp copies afresh anyway.
  if (resizing_ && scaleRoutine.IsRunning()) StopRoutine(scaleRoutine);
  resizing_ = false;
  if (trans && templateCaptured_) trans->SetLocalScale(templateScale_);
  for (auto& [renderer, materials] : templateMaterials_)
    if (renderer) renderer->SetSharedMaterials(materials);
  if (auto* rb = OwnBody()) {
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}

void Objector::Hurt(int32_t damage, Objector* source) {
  if (isDead) return;
  // Stops at 0, so 10 points less 25 damage leaves 0, and VisualHit then kills. ApplyDamage
  // differs: it lets the points go negative and spares an object at exactly 0.
  currentHp = std::max(0, currentHp - damage);
  VisualHit(damage, source ? &source->transform() : nullptr, false);
}

void Objector::VisualHit(int32_t damage, engine::Transform*, bool isCrit) {
  // Burn and poison ticks name their source here: what they hurt is this object, so the hit
  // shows where this object is.
  if (damage > 0) ShowHit(damage, Position(), isCrit);
  // Tested even when the damage is 0 and nothing was shown.
  if (currentHp <= 0) Dead();
}

void Objector::ShowHit(int32_t damage, const Vec3& at, bool isCrit) {
  float now = engine::Time::timeSinceLevelLoad();
  // After a hit shown at 2.00 s, one at 2.05 is skipped and one at 2.12 is shown. The middle test
  // covers a scene clock that has restarted: a stored time ahead of `now` would otherwise suppress
  // hits until the clock caught up.
  if (lastHitShown_ >= 0 && now >= lastHitShown_ && now - lastHitShown_ < 0.1f) return;
  lastHitShown_ = now;
  // Damage of 20 weighs 0.5, or 0.75 as a critical hit; from 40 upward the weight stays at 1.
  float weight = std::clamp(static_cast<float>(damage) / 40.0f * (isCrit ? 1.5f : 1.0f), 0.0f, 1.0f);

  // Only bodies bleed; a struck crate or weapon shows the sparks of whatever struck it.
  if (type == TypeObject::human)
    if (EffectPooling* effects = EffectPooling::instance.Get()) {
      // Sprayed upward and out of the body, so the side view sees it.
      effects->Get(EffectName::BloodDirect)->Active(at, Vec3(0, 1, -0.4f));
      if (weight >= 0.5f) effects->Get(EffectName::BloodExplode)->Active(at);
      int ground = engine::LayerMask::NameToLayer("Ground");
      engine::RaycastHit below;
      engine::QueryFilter filter;
      // A project without a "Ground" layer yields -1, which must not be used as a shift count; the
      // ray below is then not cast at all.
      filter.layerMask = ground >= 0 ? 1 << ground : 0;
      filter.triggers = engine::QueryTriggerInteraction::Ignore;
      // Blood reaches a floor at most 3 units below the hit. The splat is lifted by 0.02 so that
      // it does not flicker in the same plane as the ground.
      if (ground >= 0 && engine::Physics::Raycast(at, Vec3(0, -1, 0), below, 3.0f, filter))
        effects->Get(EffectName::BloodDecalEffect)->Active(below.point + Vec3(0, 0.02f, 0));
    }

  // Light contacts (a body settling on the floor) do not move the view.
  if (damage < 5) return;
  CameraController* rig = CameraController::instance.Get();
  CameraShake* shake = rig ? rig->cameraShake.Get() : nullptr;
  if (!shake) return;
  float ampl = 0.15f + 0.85f * weight;
  // A stronger shake still running (an explosion) is not cut short by a punch.
  if (shake->isShaking && shake->shakeAmpl >= ampl && shake->shakeDuration > 0) return;
  // All three values grow with the weight: 20 damage gives an amplitude of 0.575, a duration of
  // 0.2 and 9 for the last.
  shake->Shake(ampl, 0.1f + 0.2f * weight, 6.0f + 6.0f * weight);
}

void Objector::ApplyDamage(int32_t damage) {
  if (isDead) return;
  currentHp -= damage;
  if (currentHp < 0) Dead();
}

// The class name in the call bypasses virtual dispatch, so an override of the one-argument form is
// not run from here.
void Objector::ApplyDamage(int32_t damage, const Vec3&) { Objector::ApplyDamage(damage); }

void Objector::Dead() {
  if (isDead) return;
  // Set before OnDead, so damage dealt from inside it cannot start a second death.
  isDead = true;
  OnDead();
}

void Objector::OnDead() {
  if (!objectData) return;
  auto clip = objectData->GetDestroyClip();
  if (!clip) return;
  if (SoundHandler* sound = CacheSoundHanler()) sound->PlaySFX(clip, 1);
}

SoundHandler* Objector::CacheSoundHanler() {
  if (!soundHandler) soundHandler = gameObject()->GetComponentInChildren<SoundHandler>(true);
  return soundHandler.Get();
}

void Objector::Rotate(const Vec3& direction) {
  // An x of exactly 0 counts as left.
  bool right = direction.x > 0;
  currentFace = right ? 1 : -1;
  if (modelObj) modelObj->transform().SetLocalEulerAngles(right ? RightRotate() : LeftRotate());
}

void Objector::AddForce(const Vec3& force) {
  if (auto* rb = OwnBody()) rb->SetVelocity(force);
}

// --- Resizing ---

void Objector::FinishResize() {
  if (!resizing_) return;
  // Lowering the flag first keeps the stats from being multiplied twice for one resize.
  resizing_ = false;
  stat.Multi(resizeFactor_);
  if (trans) trans->SetLocalScale(resizeGoal_);
}

void Objector::ChangeSize(float factor) {
  if (resizing_) {
    // Stopped first, so the old routine cannot write its scale again. Two quick calls with 2 from
    // scale 1 jump to 2 and then grow to 4.
    if (scaleRoutine.IsRunning()) StopRoutine(scaleRoutine);
    FinishResize();
  }
  scaleRoutine = StartRoutine(DoChangeSize(factor));
}

engine::Routine Objector::DoChangeSize(float factor) {
  if (!trans) co_return;
  Vec3 start = trans->localScale();
  // Flag, factor and goal are all set before the first wait, so an interruption in any later frame
  // finds what it needs to finish.
  resizing_ = true;
  resizeFactor_ = factor;
  resizeGoal_ = start * factor;
  for (float timer = 0; timer < 0.3f; timer += engine::Time::deltaTime()) {
    // Halfway, at 0.15 s, a factor of 2 from scale 1 gives 1.5. The exact goal is written by
    // FinishResize after the loop.
    trans->SetLocalScale(start + (resizeGoal_ - start) * std::clamp(timer / 0.3f, 0.0f, 1.0f));
    co_await engine::NextFrame();
  }
  FinishResize();
}

void Objector::ChangeColor(const engine::Color& color) { changeColorRoutine = StartRoutine(DoChangeColor(color)); }

engine::Routine Objector::DoChangeColor(engine::Color) { co_await engine::NextFrame(); }

void Objector::DisappearPoison() { StartRoutine(DoDisappearPoison()); }

engine::Routine Objector::DoDisappearPoison() { co_await engine::NextFrame(); }

// --- Selection outline ---

void Objector::Outline() {
  if (isOutline) return;
  isOutline = true;
  if (!modelObj) return;
  GameController* gc = GameController::instance.Get();
  if (auto* outline = modelObj->GetComponent<TovOutline::Outline>()) {
    outline->SetEnabled(true);
    float scaleX = modelObj->transform().localScale().x;
    float size = gc && gc->config ? gc->config->outlineSize : 0;
    // Divided by the model's scale so that a larger model does not get a thicker outline: a size
    // of 4 at scale 2 gives 2. A scale of 0 uses the size as it is.
    outline->outlineWidth = scaleX != 0 ? size / scaleX : size;
    if (gc) outline->outlineColor = gc->outlineColor;
    outline->UpdateMaterialProperties();
    return;
  }
  auto* renderer = modelObj->GetComponentInChildren<engine::Renderer>(true);
  if (!renderer || !gc || !gc->outlineMatTemp) return;
  auto materials = renderer->sharedMaterials();
  // A clone, so that setting its texture leaves the shared template alone and CancelOutline can
  // recognise this very instance.
  auto added = gc->outlineMatTemp->Clone();
  added->SetFloat("Outline Width", 0.03f);
  if (!materials.empty() && materials.front()) added->SetTexture("_MainTex", materials.front()->mainTexture());
  materials.push_back(added);
  renderer->SetSharedMaterials(std::move(materials));
  outlineRenderer_ = renderer;
  outlineMaterial_ = added;
}

void Objector::CancelOutline() {
  if (!isOutline) return;
  isOutline = false;
  if (modelObj)
    if (auto* outline = modelObj->GetComponent<TovOutline::Outline>()) {
      // This kind of outline added no material, so there is nothing to take out of the list.
      outline->SetEnabled(false);
      return;
    }
  // Only the instance this object added goes, wherever it now sits in the list.
  if (outlineRenderer_ && outlineMaterial_) {
    auto materials = outlineRenderer_->sharedMaterials();
    auto it = std::find(materials.begin(), materials.end(), outlineMaterial_);
    // The instance may be gone already if the materials were replaced while the outline was on.
    if (it != materials.end()) {
      materials.erase(it);
      outlineRenderer_->SetSharedMaterials(std::move(materials));
    }
  }
  outlineRenderer_ = nullptr;
  outlineMaterial_ = nullptr;
}
