/*
 * Turns contacts and fire on one ragdoll bone into damage for the character and for the limb the
 * bone belongs to. OnCollisionEnter and DoBurn feed OnGetDmg, which finds the limb's root part and
 * takes the damage off that root's hp; below zero the root tears off through DisconnectPart, and
 * far below zero Destroy moves it away. EditorSetUp supplies the flags, root marks and neighbour
 * links that damage and fire rely on, except on parts marked custom. Start and Rearm refill hp,
 * and burning_ keeps a part from catching fire twice at once.
 */
#include "sandbox/objects/BodyPart.h"

#include <climits>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ragdoll/MuscleCollisionBroadcaster.h"
#include "engine/ragdoll/Puppet.h"
#include "frame/EffectPooling.h"
#include "frame/GameUtility.h"
#include "frame/SoundManager.h"
#include "sandbox/GameController.h"
#include "sandbox/IDragable.h"
#include "sandbox/PlayController.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/BodyContact.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/IDecalable.h"

using engine::Vec3;

namespace {

// One row per bone, matched on the exact object name. A bone without a row ends EditorSetUp with
// canDisconnect and canGetDamge both off.
struct BoneFlags {
  const char* name;
  bool canDisconnect, canGetDamge, isHead, isLeftHand, isRightHand, canTakeDmg;
};

// What a part is follows from its bone: the limb roots hold their limb's hit points and tear
// off, the knees and wrists strike, the torso and the bounding box only pass damage on.
constexpr BoneFlags kBones[] = {
    {"Hip_L", true, true, false, false, false, false},
    {"Hip_R", true, true, false, false, false, false},
    {"Shoulder_L", true, true, false, true, false, false},
    {"Shoulder_R", true, true, false, false, true, false},
    {"Head_M", true, true, true, false, false, false},
    {"Knee_L", false, false, false, false, false, true},
    {"Knee_R", false, false, false, false, false, true},
    {"Wrist_L", false, false, false, false, false, true},
    {"Wrist_R", false, false, false, false, false, true},
    {"Root_M", false, true, false, false, false, false},
    {"Spine2_M", false, true, false, false, false, false},
    {"BoundingBox", false, true, false, false, false, false},
};

// A missing manager, prefab, clip, owner or handler only means silence, so callers need not check
// first.
void Thud(Objector* owner, float volume) {
  SoundManager* sm = SoundManager::Instance();
  ClipRef clip = sm && sm->soundPrefab ? sm->soundPrefab->GetClip(SFX::normalCollision) : nullptr;
  SoundHandler* sound = owner ? owner->CacheSoundHanler() : nullptr;
  if (clip && sound) sound->PlaySFX(clip, volume);
}

// The search before adding lets EditorSetUp run again, or run from the other side of the same
// joint, without a second link.
void AddUnique(std::vector<engine::Ref<BodyPart>>& list, BodyPart* part) {
  for (auto& r : list)
    if (r.Get() == part) return;
  list.emplace_back(part);
}

// Whether `drag` is the handler of `part` or of anything attached below it.
bool HoldsPart(IDragable* drag, engine::SceneObject* part) {
  for (IDragable* d : part->GetComponentsInChildren<IDragable>(true))
    if (d == drag) return true;
  return false;
}

}  // namespace

// Takes 40% of the owner's stat.hp as it stands at the call, cut to a whole number: 100 gives 40,
// 99 gives 39. Without an owner it is 0.
int BodyPart::GetTotalHP() const {
  return objector ? static_cast<int>(static_cast<float>(objector->stat.hp) * 0.4f) : 0;
}

// Settings on a custom part are left alone. Otherwise canDisconnect and canGetDamge are rebuilt
// from the table, while the other flags are only ever switched on, so one already set by hand
// survives.
void BodyPart::EditorSetUp() {
  if (custom) return;
  canDisconnect = false;
  canGetDamge = false;
  for (const BoneFlags& b : kBones) {
    if (gameObject()->name != b.name) continue;
    canDisconnect = b.canDisconnect;
    canGetDamge = b.canGetDamge;
    freezeAllChild = freezeAllChild || b.canDisconnect;
    isHead = isHead || b.isHead;
    isLeftHand = isLeftHand || b.isLeftHand;
    isRightHand = isRightHand || b.isRightHand;
    canTakeDmg = canTakeDmg || b.canTakeDmg;
  }
  // A root part points at itself, and this is what ends the upward walk in FindRoot.
  if (canDisconnect) rootPart = this;
  auto* joint = GetComponent<engine::ConfigurableJoint>();
  engine::RigidBody* other = joint ? joint->connectedBody() : nullptr;
  BodyPart* neighbour = other ? other->gameObject()->GetComponent<BodyPart>() : nullptr;
  // The link is made in both directions, so fire can cross the joint from either side.
  if (neighbour && neighbour != this) {
    AddUnique(connectedParts, neighbour);
    AddUnique(neighbour->connectedParts, this);
  }
}

// Only root parts get a share of the owner's hit points, so the owner's stat has to be filled in
// before this runs. Other parts keep the hp they were given.
void BodyPart::Start() {
  if (canDisconnect && canGetDamge) hp = GetTotalHP();
  stabbers.clear();
  rb = GetComponent<engine::RigidBody>();
}

void BodyPart::Rearm() {
  // The fire goes out first, so that no burn routine eats into the refilled hit points.
  CancelBurn();
  if (canDisconnect && canGetDamge) hp = GetTotalHP();
  isDisconnect = false;
  isDestroy = false;
}

void BodyPart::OnDisable() {
  CancelBurn();
  CancelPoison();
  // Switched off, recalled or destroyed: the blades stuck in it must not hold on.
  BodyContact::ReleaseStabbers(stabbers, this);
}

// --- Contacts ------------------------------------------------------------------------------------

void BodyPart::OnCollisionEnter(const engine::Collision& collision) {
  const auto [otherObj, a, p] = BodyContact::Read(collision, transform().position());
  if (!otherObj) return;
  Objector* owner = objector.Get();
  // An inert part can still make a sound, but it neither takes damage nor leaves an effect or
  // decal. Parts of a dead owner fall in this group.
  const bool inert = !canGetDamge || !owner || owner->isDead;

  if (otherObj->CompareTag(GameUtility::BODYPART_TAG)) {
    IBody* body = otherObj->GetComponent<IBody>();
    if (!body) return;
    Objector* bodyOwner = body->GetObjector();
    // A character's own parts and bounding box touch all the time; that is never a hit.
    if (bodyOwner == owner) return;
    if (inert) {
      if (bodyOwner && a > 2 * GameUtility::minForceSound) Thud(owner, 0.6f);
      return;
    }
    // When Exchange returns false the contact ends here, with no effect and no decal.
    if (!BodyContact::Exchange(owner, gameObject(), body, otherObj, a, p)) return;
  } else {
    if (inert) {
      if (a > GameUtility::minForceSound) Thud(owner, 0.8f);
      return;
    }
    // Impacts up to a third of forceThreshHold are ignored. Above that, damage grows in proportion
    // and is cut to a whole number: just over a third gives 3, the full threshold gives 10, twice
    // the threshold gives 20.
    if (a <= GameUtility::forceThreshHold / 3) return;
    int dmg = static_cast<int>(a / GameUtility::forceThreshHold * 10);
    // The same damage counts twice: once against the character, and once against the limb's own
    // hit points.
    owner->ApplyDamage(dmg, p);
    OnGetDmg(dmg);
  }

  BodyContact::PlayEffect(EffectName::MeleeImpact, p);
  if (IDecalable* decal = otherObj->GetComponent<IDecalable>()) {
    // The normal is turned a quarter turn about z, so the upward fallback (0, 1, 0) becomes (-1,
    // 0, 0).
    Vec3 n = collision.contacts.empty() ? Vec3(0, 1, 0) : collision.contacts.front().normal;
    decal->Decal(p, Vec3(-n.y, n.x, n.z), 0.15f);
  }
}

// --- Part damage, tearing off, destruction -------------------------------------------------------

BodyPart* BodyPart::FindRoot() {
  // Climbs parent by parent until a part knows its root, then caches the answer, so later calls
  // return at once. An ancestor without a BodyPart ends the climb with null, and OnGetDmg then
  // does no limb damage.
  BodyPart* current = this;
  while (current && !current->rootPart) {
    engine::Transform* parent = current->transform().parent();
    current = parent ? parent->gameObject()->GetComponent<BodyPart>() : nullptr;
  }
  rootPart = current ? current->rootPart.Get() : nullptr;
  return rootPart.Get();
}

void BodyPart::OnGetDmg(int dmg) {
  Objector* owner = objector.Get();
  if (!owner || owner->isGod) return;
  BodyPart* root = FindRoot();
  // Damage below 0 would heal a limb; it counts as none.
  if (dmg <= 0 || !root) return;
  // The subtraction runs in 64 bits and is clamped at INT_MIN, so repeated large hits cannot wrap
  // hp round to a positive value.
  root->hp = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(root->hp) - dmg, INT_MIN));
  // Exactly 0 still holds; the limb tears off only below it. Further hits come back here, but
  // DisconnectPart ignores a part already marked as disconnected.
  if (root->hp < 0) root->DisconnectPart();
  if (root->isDestroy || isDestroy) return;
  // With an owner at 100 hit points the share is 40, so a root part hit directly is destroyed once
  // its hp falls below -120. The product is taken in 64 bits to avoid overflow.
  if (static_cast<int64_t>(hp) < -3 * static_cast<int64_t>(GetTotalHP())) Destroy();
}

// Sets only the flag that DisconnectPart tests; no layer is touched here.
void BodyPart::ChangeLayer() { isDisconnect = true; }

void BodyPart::DisconnectPart() {
  if (!canDisconnect || isDisconnect) return;
  // Marked first: the owner's reaction (death, drops) may hit this part again.
  ChangeLayer();
  Objector* owner = objector.Get();
  if (owner) owner->OnDisconnectBP();
  // Losing the head kills the owner whatever hit points it has left.
  if (owner && isHead) owner->Dead();
  BodyContact::PlayEffect(EffectName::MeleeImpact, transform().position());

  auto* col = GetComponent<engine::Collider>();
  // The broadcaster is looked up on the body that the collider belongs to, with the part's own rb
  // as the fallback when there is no collider.
  engine::RigidBody* body = col ? col->attachedRigidbody() : rb.Get();
  auto* broadcaster = body ? body->gameObject()->GetComponent<engine::MuscleCollisionBroadcaster>() : nullptr;
  if (broadcaster && broadcaster->puppet && broadcaster->muscleIndex >= 0)
    broadcaster->puppet->DisconnectMuscleRecursive(broadcaster->muscleIndex, engine::MuscleDisconnectMode::Explode);

  auto* holder = dynamic_cast<DynamicObject*>(owner);
  Weapon* weapon = holder ? holder->GetWeapon() : nullptr;
  // The weapon falls only when the arm torn off is the one that wields it. A weapon without data
  // counts as right-handed.
  if (weapon && (isLeftHand || isRightHand)) {
    bool leftHanded = weapon->weaponData && weapon->weaponData->isLeftHand;
    if (leftHanded ? isLeftHand : isRightHand) holder->DropWeapon();
  }
}

void BodyPart::Destroy() {
  // Set before anything else so that OnGetDmg does not start a second destruction.
  isDestroy = true;
  BodyContact::PlayEffect(EffectName::BodyPartDestroy, transform().position());
  // Bodies are stopped before they turn kinematic, so none carries its old motion along.
  for (engine::RigidBody* body : gameObject()->GetComponentsInChildren<engine::RigidBody>(true)) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    body->SetKinematic(true);
  }
  if (rb) {
    rb->SetVelocity(Vec3(0));
    rb->SetKinematic(true);
  }
  // The root is moved rather than just this part; a part with no known root moves itself.
  // Transform and rigid body are both set so that the two agree on the new place.
  BodyPart* root = rootPart ? rootPart.Get() : this;
  root->transform().SetPosition(Vec3(-100, 0, 0));
  if (auto* rootBody = root->GetComponent<engine::RigidBody>()) rootBody->SetPosition(Vec3(-100, 0, 0));

  PlayController* pc = PlayController::instance.Get();
  // If the player is dragging something on this limb, the drag must end, or the finger would keep
  // hold of a part that has been moved away.
  if (pc && pc->currentDrag && HoldsPart(pc->currentDrag, root->gameObject())) {
    pc->OnRelease();
    // The finger is still down: a pan from here must start where it is now, not at the press.
    engine::Vec2 m = engine::Input::mousePosition();
    pc->lastMousePos = Vec3(m.x, m.y, 0);
  }
}

// --- Burning -------------------------------------------------------------------------------------

void BodyPart::Burn() {
  // Neighbours link to each other, so fire comes back to the part it came from; the burning_ test
  // stops that from looping for ever. A part inactive in the hierarchy does not catch fire.
  if (burning_ || !gameObject()->activeInHierarchy()) return;
  burning_ = true;
  if (EffectPooling* effects = EffectPooling::instance.Get()) {
    Effecter* fx = effects->Get(EffectName::BurnSelf);
    fx->SetParent(&transform());
    fx->Active(transform().position());
    burnEffect = fx;
  }
  // burning_ has to be true by now, since DoBurn loops only while it is.
  burnRoutine_ = StartRoutine(DoBurn());
  spreadRoutine_ = StartRoutine(DoSpread());
}

void BodyPart::CancelBurn() {
  if (!burning_) return;
  burning_ = false;
  if (burnEffect) burnEffect->Stop();
  burnEffect = nullptr;
  StopRoutine(burnRoutine_);
  // Putting the fire out here also keeps it from being passed on.
  StopRoutine(spreadRoutine_);
}

// Deals 5 per interval to the limb alone, not through the owner's ApplyDamage. A limb with 40 hit
// points is at 0 after eight ticks and tears off on the ninth, sooner if several of its parts
// burn.
engine::Routine BodyPart::DoBurn() {
  while (burning_) {
    OnGetDmg(5);
    co_await engine::WaitSeconds(GameUtility::burnInterval);
  }
}

// Each fire is passed on once, after the configured delay or 0.25 seconds without a config.
// Neighbours already burning ignore the call.
engine::Routine BodyPart::DoSpread() {
  GameController* gc = GameController::instance.Get();
  co_await engine::WaitSeconds(gc && gc->config ? gc->config->timeBurnSpread : 0.25f);
  for (auto& part : connectedParts)
    if (part) part->Burn();
}

// --- Stabbers ------------------------------------------------------------------------------------

void BodyPart::OnStabberEnter(IStabber* stabber) { BodyContact::AddStabber(stabbers, stabber); }

void BodyPart::OnStabberExit(IStabber* stabber) { BodyContact::RemoveStabber(stabbers, stabber); }
