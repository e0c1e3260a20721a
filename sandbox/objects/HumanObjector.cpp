/*
 * Drives a ragdoll character through repeated lives: the rig's scale and skin bounds are captured
 * once, each spawn puts them back, and death leaves the body to the ragdoll. The capture has to
 * happen before growth or death alters those values. What OnDead changes (puppet state, animator,
 * own body, box, part layers, bounds) SetUp undoes, so a change on one side needs its counterpart
 * on the other. Step picks the behaviour of each frame. Growth runs as a routine, and FinishGrowth
 * applies its end result whether it ran out or was cut short by another growth.
 */
#include "sandbox/objects/HumanObjector.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frame/EffectPooling.h"
#include "sandbox/CameraController.h"
#include "sandbox/GameController.h"
#include "sandbox/objects/BloodDecal.h"
#include "sandbox/objects/BodyPart.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::BalanceState;
using engine::PuppetMode;
using engine::PuppetState;
using engine::Vec3;

namespace {

// The search for the puppet and its balance starts one level above the character, so components
// that sit beside it under the same parent are found too. Null means there is no parent to search.
engine::Transform* SpawnRoot(const Objector& o) { return o.trans ? o.trans->parent() : o.transform().parent(); }

}  // namespace

// --- Cached parts of the rig ---

engine::Puppet* HumanObjector::Puppet() {
  // An empty result is not remembered: a call made before the rig is wired finds nothing, and the
  // next one searches again.
  if (!puppet)
    if (engine::Transform* root = SpawnRoot(*this)) puppet = root->gameObject()->GetComponentInChildren<engine::Puppet>(true);
  return puppet.Get();
}

engine::PuppetBalance* HumanObjector::Balance() {
  if (!balanceBehaviour)
    if (engine::Transform* root = SpawnRoot(*this))
      balanceBehaviour = root->gameObject()->GetComponentInChildren<engine::PuppetBalance>(true);
  return balanceBehaviour.Get();
}

BloodDecal* HumanObjector::Blood() {
  if (!bloodDecal) bloodDecal = GetComponent<BloodDecal>();
  return bloodDecal.Get();
}

void HumanObjector::Awake() {
  Objector::Awake();
  CaptureTemplate();
}

void HumanObjector::CaptureTemplate() {
  // The builder adds components before it wires the rig: capture once the rig is there.
  if (captured_ || !trans) return;
  // Raised for good, since a second capture could take a grown scale or a corpse's bounds for the
  // template's.
  captured_ = true;
  if (engine::Puppet* p = Puppet()) puppetScale_ = p->transform().localScale();
  for (auto* r : gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    bounds_.emplace_back(r, r->localBounds());
}

// --- Template-time set-up ---

void HumanObjector::EditorSetUp() { SetUpParts(true); }

// Can run again on the same rig, as each component is looked up before it is added. With
// `realParts` false the container is not looked up, and bones without a part get a plain
// BodyPartInf instead of going through AddBodyPart.
void HumanObjector::SetUpParts(bool realParts) {
  if (realParts && !op)
    if (engine::Transform* root = transform().parent()) op = root->gameObject()->GetComponent<ObjectorParent>();
  if (trans && trans->childCount() > 0) modelObj = trans->GetChild(0)->gameObject();
  if (bodyHolders)
    for (auto* rb : bodyHolders->gameObject()->GetComponentsInChildren<engine::RigidBody>(true)) {
      engine::SceneObject* part = rb->gameObject();
      auto* drag = part->GetComponent<DragableObj>();
      if (!drag) drag = part->AddComponent<DragableObj>();
      drag->SetUp(this);
      BodyPartInf* info = part->GetComponent<BodyPartInf>();
      if (!info) info = realParts ? AddBodyPart(*part) : part->AddComponent<BodyPartInf>();
      info->EditorSetUp();
      info->SetUp(this);
      part->tag = "Bodypart";
      if (auto* joint = part->GetComponent<engine::ConfigurableJoint>())
        joint->SetProjectionMode(engine::JointProjectionMode::PositionAndRotation);
      // The flag is added to the constraints the bone already has; assigning it alone would free
      // the axes they hold.
      if (part->name == "Root_M") rb->SetConstraints(rb->constraints() | engine::RigidbodyConstraints::FreezePositionZ);
    }
  if (engine::Puppet* p = Puppet()) {
    p->pinWeight = defaultPinWeight;
    // The template's puppet stays frozen until SetUp turns it Alive for a spawn.
    p->SetState(PuppetState::Frozen);
  }
  // With root motion off, the clips pose the body without moving its transform.
  if (CharacterAnimator* a = Animator())
    if (engine::Animator* animator = a->Animator()) animator->applyRootMotion = false;
}

BodyPartInf* HumanObjector::AddBodyPart(engine::SceneObject& part) { return part.AddComponent<BodyPart>(); }

// --- Spawn, activation, recall ---

void HumanObjector::SetUp(ItemData* item) {
  // Awake may have run before `trans` was set, and then nothing is captured yet. This has to
  // precede the restores below, which read puppetScale_ and bounds_.
  CaptureTemplate();
  // With the flag still up, the next ChangeSize would finish a growth of an earlier life: it would
  // scale from that life's start and multiply the fresh stats.
  growing_ = false;
  bloodPainted_ = 0;
  DynamicObject::SetUp(item);
  engine::Puppet* p = Puppet();
  if (p) {
    // A growth cut short by a recall leaves the ragdoll scaled or switched off.
    p->transform().SetLocalScale(puppetScale_);
    p->gameObject()->SetActive(true);
    p->SetState(PuppetState::Alive);
    if (CharacterAnimator* a = Animator())
      if (engine::Animator* animator = a->Animator()) animator->SetEnabled(true);
    p->SetMode(isLockDrag ? PuppetMode::Kinematic : PuppetMode::Active);
    // Limbs torn off in the last life go back on, whole.
    p->ReconnectAll();
  }
  RearmParts();
  // Takes back the death bounds set by ScaleBoundingMesh. Renderers destroyed since the capture
  // read empty and are skipped.
  for (auto& [renderer, bounds] : bounds_)
    if (renderer) renderer->SetLocalBounds(bounds);
  if (modelObj) modelObj->transform().SetLocalEulerAngles(RightRotate());
  // Death left this body kinematic, so it must be made dynamic again before it can move under
  // physics.
  if (auto* rb = OwnBody()) {
    rb->SetKinematic(false);
    rb->SetVelocity(Vec3(0));
  }
  SetBoxSolid(true);
  SetPartsDead(false);
  if (p) p->MoveToTarget();
  if (ObjectorParent* container = op.Get()) {
    engine::Ref<engine::Transform> followed(trans.Get());
    // The callback keeps its own weak link to the transform instead of `this`, so it can still run
    // once the character is gone. The camera is released only if it follows this very transform,
    // not when it has moved on to another object.
    container->actionOnDelete.push_back([followed] {
      CameraController* camera = CameraController::instance.Get();
      if (camera && camera->IsFollowing() && followed && camera->FollowTrans() == followed.Get()) camera->UnFollow();
    });
  }
  SetUpDragable();
}

void HumanObjector::RearmParts() {
  isDisconnected = false;
  // Parts may sit on the character itself as well as on the ragdoll bones, so both places are
  // visited.
  for (auto* part : gameObject()->GetComponents<BodyPart>()) part->Rearm();
  if (bodyHolders)
    for (auto* part : bodyHolders->gameObject()->GetComponentsInChildren<BodyPart>(true)) part->Rearm();
}

// Touches the colliders on the character's own object and not those of its children, so the
// ragdoll bones keep theirs solid.
void HumanObjector::SetBoxSolid(bool solid) {
  for (auto* c : gameObject()->GetComponents<engine::Collider>()) c->SetTrigger(!solid);
}

void HumanObjector::SetPartsDead(bool dead) {
  if (!dead) {
    for (auto& [part, layer] : partLayers_)
      if (part) part->SetLayer(layer);
    // Emptied so that the next death records the layers again; a list that still had entries would
    // make it return early.
    partLayers_.clear();
    return;
  }
  GameController* gc = GameController::instance.Get();
  // Entries in the list mean the parts are already on the corpse layer. Recording them a second
  // time would save that layer as their own, and a respawn could not bring the real one back. A
  // negative corpse layer means the parts are not moved.
  if (!gc || gc->corpseLayer < 0 || !bodyHolders || !partLayers_.empty()) return;
  for (auto* rb : bodyHolders->gameObject()->GetComponentsInChildren<engine::RigidBody>(true)) {
    engine::SceneObject* part = rb->gameObject();
    partLayers_.emplace_back(part, part->layer());
    part->SetLayer(gc->corpseLayer);
  }
}

void HumanObjector::Active() {
  DynamicObject::Active();
  WireBalance();
}

// Runs at each activation, so both events are cleared first; otherwise every respawn would add one
// more handler. Clearing also drops whatever else was listening to them.
void HumanObjector::WireBalance() {
  engine::PuppetBalance* b = Balance();
  if (!b) return;
  b->onRegainBalance.Clear();
  b->onRegainBalance.Add([this] { OnGetUp(); }, this);
  b->onLoseBalance.Clear();
  b->onLoseBalance.Add([this] { OnFall(); }, this);
}

void HumanObjector::Deactive() {
  if (BloodDecal* blood = Blood()) blood->Clear();
  DynamicObject::Deactive();
}

void HumanObjector::SetUpDragable() {
  if (!bodyHolders) return;
  for (auto* rb : bodyHolders->gameObject()->GetComponentsInChildren<engine::RigidBody>(true)) {
    auto* drag = rb->gameObject()->GetComponent<DragableObj>();
    if (!drag) drag = rb->gameObject()->AddComponent<DragableObj>();
    drag->SetUp(this);
  }
}

// --- The per-frame step ---

void HumanObjector::Step() {
  if (isDead || isRotating) return;
  // A character that is falling, lying or getting up does nothing until it is balanced again. One
  // without a balance component is not held back.
  if (engine::PuppetBalance* b = Balance(); b && b->state() != BalanceState::Balanced) return;
  // Set again on each step, so a zombie cannot be taken out of auto attack for longer than a
  // frame.
  if (teamName == TeamName::zombie) isAutoAttack = true;
  // Walking straight wins over auto attack. currentFace is +1 or -1, so the direction is (1, 0, 0)
  // or (-1, 0, 0).
  if (isMoveStraight) {
    OnMove(Vec3(static_cast<float>(currentFace), 0, 0));
    return;
  }
  if (isAutoAttack) {
    // The target is kept while the holder is busy, because this returns before anything changes
    // it.
    if (HolderBusy()) return;
    LookTarget();
    ActionToTarget();
    return;
  }
  // In neither mode the target is dropped on every step, so one set from outside does not last.
  SetTarget(nullptr);
}

void HumanObjector::MoveStraight(bool active) {
  isMoveStraight = active;
  if (!active) OnStop(true);
}

// --- Attacks ---

void HumanObjector::Attack() { DynamicObject::Attack(); }

void HumanObjector::Attack(int attackId) {
  // The number becomes part of the trigger name: 2 gives "atk2".
  if (CharacterAnimator* a = Animator()) a->Attack("atk" + std::to_string(attackId), nullptr);
}

// --- Damage, blood, death ---

void HumanObjector::ApplyDamage(int32_t damage, const Vec3& hitPosition) {
  if (isDead || isGod) return;
  currentHp -= damage;
  // Painted before the death test, so the killing blow leaves its stain as well.
  Decal(hitPosition, 0.15f);
  // Exactly 0 is survived here: 10 points less 10 damage leaves 0 and no death, and 11 damage
  // kills.
  if (currentHp < 0) Dead();
}

void HumanObjector::Decal(const Vec3& hitPosition, float size) {
  BloodDecal* blood = Blood();
  if (!blood) return;
  if (blood->IsArmed()) ++bloodPainted_;
  blood->AddBloodDecal(hitPosition, Vec3(0, 1, 0), size);
}

// Direction and size are ignored: this form plays a pooled effect at the hit point and paints
// nothing on the skin, so bloodPainted_ stays as it is.
void HumanObjector::Decal(const Vec3& hitPosition, const Vec3&, float) {
  if (EffectPooling* effects = EffectPooling::instance.Get())
    if (Effecter* e = effects->Get(EffectName::BloodDecalEffectBig)) e->Active(hitPosition);
}

void HumanObjector::OnDead() {
  DynamicObject::OnDead();
  if (engine::Puppet* p = Puppet()) p->SetState(PuppetState::Dead);
  // A second clip over the first: a death reads louder than a hit.
  if (objectData)
    if (auto clip = objectData->GetDestroyClip())
      if (SoundHandler* sound = CacheSoundHanler()) sound->PlaySFX(clip, 1);
  // Holds the body where it died. Its colliders become triggers below, and a dynamic body would
  // then have nothing to rest on.
  if (auto* rb = OwnBody()) rb->SetKinematic(true);
  // A limp body takes its pose from the ragdoll alone: the clips would be worked out every frame
  // only to be written over.
  if (CharacterAnimator* a = Animator())
    if (engine::Animator* animator = a->Animator()) animator->SetEnabled(false);
  // The held-still box would stand over the corpse as an unmovable wall, keeping the living from
  // their next fight and the heap from ever sleeping; the parts stay to be hit, tapped and dragged.
  SetBoxSolid(false);
  SetPartsDead(true);
  // A limp body can stretch beyond the bounds of its animated pose, and a skin is culled by its
  // bounds, so it could vanish while still in view.
  ScaleBoundingMesh();
  DropWeapon();
}

void HumanObjector::ScaleBoundingMesh() {
  GameController* gc = GameController::instance.Get();
  if (!gc || !gc->config) return;
  for (auto* r : gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    r->SetLocalBounds(gc->config->deadBound);
}

// --- Muscles and balance ---

void HumanObjector::SetMuscleMax() {
  engine::Log::Error("Set muscle max");
  if (engine::Puppet* p = Puppet()) p->pinWeight = 0.99f;
}

void HumanObjector::SetMuscleMin() {
  engine::Log::Error("Set muscle min");
  if (engine::Puppet* p = Puppet()) p->pinWeight = defaultPinWeight;
}

void HumanObjector::OnGetUp() {
  if (engine::PuppetBalance* b = Balance()) b->pinWeightThreshold = 1;
}

void HumanObjector::OnFall() {
  // The 0.8 is a constant of its own and does not follow defaultPinWeight, though both start out
  // equal. OnGetUp raises the threshold back to 1.
  if (engine::PuppetBalance* b = Balance()) b->pinWeightThreshold = 0.8f;
}

// --- Drag lock ---

// The lock itself, not the puppet's mode of the moment: a special attack makes the puppet
// kinematic for a while, and must find out afterwards whether to leave it so.
bool HumanObjector::IsLockDrag() const { return isLockDrag; }

// Replaces the base version, which makes the character's own body kinematic; here the puppet's
// mode carries the lock. The flag is stored even without a puppet, and SetUp reads it at the next
// spawn.
void HumanObjector::SetIsLockDrag(bool locked) {
  isLockDrag = locked;
  if (engine::Puppet* p = Puppet()) p->SetMode(locked ? PuppetMode::Kinematic : PuppetMode::Active);
}

void HumanObjector::LockDragToggle() { SetIsLockDrag(!IsLockDrag()); }

void HumanObjector::RestorePuppetMode() {
  if (engine::Puppet* p = Puppet()) p->SetMode(isLockDrag ? PuppetMode::Kinematic : PuppetMode::Active);
}

// --- Growth ---

void HumanObjector::ChangeSize(float factor) {
  // Written as a negated test so that NaN is refused along with 0 and negative factors.
  if (!(factor > 0)) {
    engine::Log::Warning("HumanObjector: growth factor ", factor, " refused (it must be above 0)");
    return;
  }
  // A growth still running is completed before the next starts from its end.
  if (growing_) {
    // The routine is stopped before its result is applied, or it would wake next frame and write
    // an intermediate scale over the final one. From scale 1, two quick calls with 1.5 give 1.5 at
    // once and then a growth to 2.25.
    if (scaleRoutine.IsRunning()) StopRoutine(scaleRoutine);
    FinishGrowth();
    if (engine::Puppet* p = Puppet()) p->gameObject()->SetActive(true);
  }
  scaleRoutine = StartRoutine(DoChangeSize(factor));
}

void HumanObjector::FinishGrowth() {
  if (!growing_) return;
  // Lowered first, so the stats are multiplied once per growth.
  growing_ = false;
  float toSize = growth_.factor;
  // Computed from the start scale, not the current one, so the end size is exact however far the
  // loop had got.
  if (trans) trans->SetLocalScale(growth_.startTrans * toSize);
  engine::Puppet* p = Puppet();
  if (p) {
    p->transform().SetLocalScale(growth_.startPuppet * toSize);
    // Comes after the new scale is set, so the puppet is rebuilt at its final size.
    p->Rebuild();
  }
  stat.Multi(toSize);
  // Adds the points the growth brought, so damage already taken stays the same. If stat.hp is 150
  // after a factor of 1.5, the gain is 150 - 100 = 50, and a character at 30 goes to 80.
  currentHp += stat.hp - static_cast<int32_t>(static_cast<float>(stat.hp) / toSize);
}

engine::Routine HumanObjector::DoChangeSize(float toSize) {
  if (!(toSize > 0)) co_return;
  engine::Puppet* p = Puppet();
  growth_.startTrans = trans ? trans->localScale() : Vec3(1);
  growth_.startPuppet = p ? p->transform().localScale() : Vec3(1);
  GameController* gc = GameController::instance.Get();
  float maxSize = gc && gc->config ? gc->config->maxSize : 2;
  float pump = gc && gc->config ? gc->config->timeSyringerPump : 0.3f;
  // A character already above the limit keeps its size. The factor becomes 1, so the routine runs
  // its full course while scale and stats are multiplied by 1.
  if (growth_.startTrans.x > maxSize) toSize = 1;
  growth_.factor = toSize;
  growing_ = true;
  for (float timer = 0; timer < pump; timer += engine::Time::deltaTime()) {
    // Runs from 1 towards toSize: with a pump time of 0.3 and a factor of 2, a timer of 0.15 gives
    // 1.5. The loop ends before it writes the full factor, which is left to FinishGrowth.
    float k = 1 + (toSize - 1) * std::clamp(timer / pump, 0.0f, 1.0f);
    if (trans) trans->SetLocalScale(growth_.startTrans * k);
    if (p) p->transform().SetLocalScale(growth_.startPuppet * k);
    co_await engine::NextFrame();
  }
  FinishGrowth();
  // The rebuilt muscles take hold after a frame switched off.
  if (p) p->gameObject()->SetActive(false);
  co_await engine::NextFrame();
  if (p) p->gameObject()->SetActive(true);
}
