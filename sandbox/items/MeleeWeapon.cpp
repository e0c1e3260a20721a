/*
 * Sticks a blade into what its edge strikes and lets it out again. A hard enough edge contact
 * reaches OnStabEnter, which files the stuck object under one key in three places: the list, the
 * cached colliders and the joints. Trigger exits, the timed box test, vanished objects and
 * disabling the blade all end in Release, which undoes the three together. Strike deals the damage
 * separately, so a blow can hurt without sticking.
 */
#include "sandbox/items/MeleeWeapon.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "frame/GameUtility.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/PlayController.h"
#include "sandbox/objects/BodyContact.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::Collider;
using engine::Vec3;

WeaponMeleeData* MeleeWeapon::WeaponData() const { return dynamic_cast<WeaponMeleeData*>(weaponData); }

void MeleeWeapon::Start() {
  Weapon::Start();
  istabbales.clear();
  cacheColliders.clear();
  joints.clear();
}

// --- Dragging ------------------------------------------------------------------------------------

void MeleeWeapon::DragAlongBlade(Weapon& blade, const Vec3& target) {
  GameController* gc = GameController::instance.Get();
  engine::RigidBody* body = blade.rb.Get();
  if (!gc || !body) return;
  // The push grows with distance: a target 2 units away at a drag speed of 5 gives the point body
  // a speed of 10 along the blade.
  Vec3 d = (target - body->position()) * gc->dragMovementSpeed;
  if (PlayController* pc = PlayController::instance.Get())
    if (engine::RigidBody* point = pc->pointRb.Get()) point->SetVelocity(blade.transform().right() * glm::length(d));
  blade.cacheVel = d;
}

void MeleeWeapon::OnDrag(const Vec3& target, const Vec3&) {
  if (!isDragging) {
    isDragging = true;
    return;
  }
  DragAlongBlade(*this, target);
}

// --- The edge ------------------------------------------------------------------------------------

void MeleeWeapon::OnCollisionEnter(const engine::Collision& collision) {
  const engine::ContactPoint* edge = nullptr;
  // Contacts made by the blade's other colliders do not count: without an edge contact the
  // collision neither sticks nor hurts.
  for (const engine::ContactPoint& cp : collision.contacts)
    if (cp.thisCollider && cp.thisCollider->gameObject()->name == GameUtility::SHARP) {
      edge = &cp;
      break;
    }
  WeaponMeleeData* data = WeaponData();
  engine::SceneObject* other = collision.gameObject;
  if (!edge || !data || !other) return;
  float v = glm::length(collision.relativeVelocity);
  // Sticking and hurting have separate thresholds. With forceToStab 8 and forceThreshHold 3, a
  // contact at speed 5 only hurts, while one at 9 does both if the entry allows stabbing.
  if (data->canStab && v > data->forceToStab)
    if (IStabbale* stabbed = other->GetComponent<IStabbale>()) {
      // Stands in for a null collider list, so that OnStabEnter gets a valid reference either way.
      static const std::vector<engine::Ref<Collider>> kNone;
      auto* cols = stabbed->GetListCols();
      OnStabEnter(stabbed, edge->otherCollider ? edge->otherCollider : collision.collider, cols ? *cols : kNone);
      if (rb) rb->SetVelocity(-collision.relativeVelocity);
    }
  if (v > data->forceThreshHold)
    if (auto* drag = other->GetComponent<DragableObj>()) {
      engine::Transform* at = collision.transform();
      Strike(drag, at ? at->position() : edge->point);
    }
}

void MeleeWeapon::Strike(DragableObj* drag, const Vec3& point) {
  WeaponMeleeData* data = WeaponData();
  Objector* target = drag ? drag->objector.Get() : nullptr;
  if (!data || !target) return;
  DynamicObject* holder = owner.Get();
  if (holder && static_cast<Objector*>(holder) == target) return;
  Objector* attacker = holder ? static_cast<Objector*>(holder) : this;
  if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker))
    handler->Attack(target, drag->gameObject(), point, data->hit.get(), AttackElement::none, 0);
  // Effect and sound do not depend on the handler: they also play when the attacker has none and
  // no attack is made.
  BodyContact::PlayEffect(data->hitEffect, drag->transform().position());
  if (data->hitClip)
    if (SoundHandler* sound = CacheSoundHanler()) sound->PlaySFX(data->hitClip, 1);
}

// --- Sticking ------------------------------------------------------------------------------------

bool MeleeWeapon::IsStuckIn(const IStabbale* stabbed) const {
  return stabbed && std::any_of(istabbales.begin(), istabbales.end(),
                                [stabbed](const InterfaceRef<IStabbale>& s) { return s.Get() == stabbed; });
}

void MeleeWeapon::OnStabEnter(IStabbale* stabbed, Collider* struck, const std::vector<engine::Ref<Collider>>& cols) {
  // Vanished entries go first: a new object may be created at the address of a destroyed one, and
  // would then share its key with the old joint and colliders.
  ReleaseGone();
  if (!stabbed || IsStuckIn(stabbed)) return;
  // A swinging blade brushes the arm that swings it: it must not pin itself there.
  if (owner && stabbed->GetObjector() == static_cast<Objector*>(owner.Get())) return;
  ObjectColliders cached(cols);
  // The struck collider need not be in the object's own list. If it is, it is stored twice, which
  // does no harm because ignoring or enabling a pair twice ends in the same state.
  cached.cols.emplace_back(struck);
  // A blade jointed inside one limb would otherwise keep striking the limbs next to it, and the
  // joint and those contacts together fling the body across the map: it passes through the
  // whole of what it is stuck in until it comes out (release lets them all collide again).
  if (Objector* o = stabbed->GetObjector()) {
    engine::SceneObject* whole = o->op ? o->op->gameObject() : o->gameObject();
    for (Collider* c : whole->GetComponentsInChildren<Collider>(true))
      if (c != struck) cached.cols.emplace_back(c);
  }
  for (auto& c : cached.cols)
    if (c) IgnoreCollision(c.Get());
  stabbed->OnStabberEnter(this);
  istabbales.emplace_back(stabbed);
  SetStabberJoin(stabbed);
  cacheColliders[stabbed] = std::move(cached);
  // Gives the new stab a full interval before the box test may release it. The timer is shared, so
  // objects already stuck wait again too.
  timer = cleanInterval;
}

void MeleeWeapon::SetStabberJoin(IStabbale* stabbed) {
  if (!rb) rb = GetComponent<engine::RigidBody>();
  auto* joint = gameObject()->AddComponent<engine::ConfigurableJoint>();
  if (rb) rb->SetAngularVelocity(Vec3(0));
  engine::RigidBody* body = stabbed->GetRigidbody();
  joint->SetConnectedBody(body);
  // The connected anchor is set by hand below; automatic configuration would replace it with a
  // computed one.
  joint->SetAutoConfigureConnectedAnchor(false);
  // Slides along the blade only, turns only in the play plane.
  joint->SetXMotion(engine::JointMotion::Free);
  joint->SetYMotion(engine::JointMotion::Limited);
  joint->SetZMotion(engine::JointMotion::Limited);
  joint->SetAngularXMotion(engine::JointMotion::Locked);
  joint->SetAngularYMotion(engine::JointMotion::Locked);
  joint->SetAngularZMotion(engine::JointMotion::Free);
  // One world point, the tip or else the blade's position, is expressed in the local space of both
  // bodies, so the joint starts with no gap to pull shut. Without a connected body the joint is
  // tied to the world, and the point stays in world space.
  Vec3 at = tip ? tip->position() : transform().position();
  joint->SetAnchor(transform().InverseTransformPoint(at));
  joint->SetConnectedAnchor(body ? body->transform().InverseTransformPoint(at) : at);
  // The joint itself leaves contacts between the two bodies on; which pairs pass through each
  // other is settled by IgnoreCollision and can be undone collider by collider.
  joint->SetEnableCollision(true);
  joints[stabbed] = joint;
}

void MeleeWeapon::RemoveJoint(IStabbale* stabbed) {
  auto it = joints.find(stabbed);
  if (it == joints.end()) return;
  if (engine::ConfigurableJoint* joint = it->second.Get()) {
    // Destroying waits for the end of the frame; the blade is free from this step on.
    joint->SetEnabled(false);
    engine::Destroy(joint);
  }
  joints.erase(it);
}

// --- Letting go ----------------------------------------------------------------------------------

void MeleeWeapon::Release(IStabbale* key) {
  // The key is only compared here, not dereferenced, because its object may already be destroyed.
  // Each of the three lookups accepts a missing entry, so a partly filed link can be released as
  // well.
  if (auto cached = cacheColliders.find(key); cached != cacheColliders.end()) {
    for (auto& col : cached->second.cols)
      if (col) EnableCollision(col.Get());
    cacheColliders.erase(cached);
  }
  auto it = std::find_if(istabbales.begin(), istabbales.end(),
                         [key](const InterfaceRef<IStabbale>& s) { return s.Key() == key; });
  if (it != istabbales.end()) {
    // The link is copied and erased before the object is told, so a call back into the blade from
    // OnStabberExit finds it no longer listed and cannot release it a second time.
    InterfaceRef<IStabbale> link = *it;
    istabbales.erase(it);
    if (IStabbale* stabbed = link.Get()) stabbed->OnStabberExit(this);
  }
  RemoveJoint(key);
}

void MeleeWeapon::OnStabExit(IStabbale* stabbed, const std::vector<engine::Ref<Collider>>& cols) {
  for (auto& col : cols)
    if (col) EnableCollision(col.Get());
  Release(stabbed);
}

void MeleeWeapon::OnStabExit(IStabbale* stabbed, Collider* col) {
  // Checked before any pair is enabled: something that merely brushed the blade's trigger must not
  // change which colliders ignore each other.
  if (!IsStuckIn(stabbed)) return;
  EnableCollision(col);
  Release(stabbed);
}

void MeleeWeapon::ReleaseGone() {
  // Runs backwards because Release erases the entry at i; the entries that shift down have been
  // looked at already.
  for (size_t i = istabbales.size(); i-- > 0;) {
    const InterfaceRef<IStabbale>& s = istabbales[i];
    auto* part = dynamic_cast<engine::Component*>(s.object());
    // An entry stays only while its object exists, is a component and is active in the hierarchy;
    // an object that is merely switched off counts as gone.
    if (s && part && part->gameObject()->activeInHierarchy()) continue;
    Release(s.Key());
  }
}

void MeleeWeapon::ReleaseAll() {
  while (!istabbales.empty()) Release(istabbales.back().Key());
  // Entries of a link that was never listed (nothing should leave one) go too.
  for (auto& [key, joint] : joints)
    if (joint) engine::Destroy(joint.Get());
  joints.clear();
  cacheColliders.clear();
}

// Whether `other` still lies inside one of the blade's own triggers. Changing which pairs collide
// re-files the blade's colliders, which reports every touch as left even though nothing moved.
static bool StillInside(const MeleeWeapon& blade, const Collider* other) {
  engine::QueryFilter filter;
  filter.layerMask = ~0;
  filter.triggers = engine::QueryTriggerInteraction::Ignore;
  for (auto* zone : blade.gameObject()->GetComponentsInChildren<engine::BoxCollider>()) {
    if (!zone->isTrigger() || !zone->enabled()) continue;
    const engine::Transform& at = zone->transform();
    // The overlap test takes half extents: a zone of size 1 at world scale 0.5 gives 0.25.
    Vec3 half = zone->size() * at.lossyScale() * 0.5f;
    for (Collider* c : engine::Physics::OverlapBox(at.TransformPoint(zone->center()), half, at.rotation(), filter))
      if (c == other) return true;
  }
  return false;
}

void MeleeWeapon::OnTriggerExit(Collider* other) {
  engine::RigidBody* body = other ? other->attachedRigidbody() : nullptr;
  if (!body) return;
  if (StillInside(*this, other)) return;
  // The stuck object is looked up on the rigid body's object, since the collider that left may sit
  // on a child of it.
  if (IStabbale* stabbed = body->gameObject()->GetComponent<IStabbale>()) OnStabExit(stabbed, other);
}

void MeleeWeapon::CleanStabbleList() {
  ReleaseGone();
  if (!t) return;
  engine::QueryFilter filter;
  filter.layerMask = GameUtility::StabberLayer;
  std::vector<Collider*> found = engine::Physics::OverlapBox(t->position(), stabberSize * 0.5f, t->rotation(), filter);
  // Fewer than two colliders in the box release nothing.
  if (found.size() < 2) return;
  // Each collider found is matched against the lists of the stuck objects, and its owner is let
  // go. An owner with two colliders in the box is released at the first and no longer listed at
  // the second. The inner loop runs backwards because a release shortens the list.
  for (Collider* col : found)
    for (size_t i = istabbales.size(); i-- > 0;) {
      IStabbale* stabbed = istabbales[i].Get();
      auto* list = stabbed ? stabbed->GetListCols() : nullptr;
      if (!list) continue;
      bool owns = std::any_of(list->begin(), list->end(), [col](const engine::Ref<Collider>& c) { return c == col; });
      if (owns) OnStabExit(stabbed, *list);
    }
}

Vec3 MeleeWeapon::GetStabberDirection() const { return transform().right(); }

void MeleeWeapon::IgnoreCollision(Collider* col) {
  // Only the listed colliders take part; the blade's others keep colliding with `col` as before.
  for (auto& own : collisionColliders)
    if (own) engine::Physics::IgnoreCollision(own.Get(), col, true);
}

void MeleeWeapon::EnableCollision(Collider* col) {
  for (auto& own : collisionColliders)
    if (own) engine::Physics::IgnoreCollision(own.Get(), col, false);
}

// --- Frames --------------------------------------------------------------------------------------

void MeleeWeapon::Update() {
  ReleaseGone();
  if (!IsStabbing()) return;
  // Halved every frame, a speed of 8 falls to 1 in three frames, which brings a stuck blade to
  // rest. While dragged it keeps its speed, so that it can be pulled out.
  if (!isDragging && rb) rb->SetVelocity(rb->velocity() * 0.5f);
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
  } else {
    timer = cleanInterval;
    CleanStabbleList();
  }
}

void MeleeWeapon::OnDisable() { ReleaseAll(); }
