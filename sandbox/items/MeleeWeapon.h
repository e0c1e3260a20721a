#pragma once
// A blade. Its collider named "Sharp" is its edge: the first edge contact of a collision, by the
// relative speed of the two bodies, sticks the blade into what it struck (a joint at the tip that
// lets it slide only along its own axis and turn in the play plane) and hurts the character it
// belongs to. A stuck blade comes out when the body leaves its trigger, when the once-a-second
// box test finds it, or when either side goes away.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "sandbox/items/ObjectColliders.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/IStabbale.h"
#include "sandbox/objects/IStabber.h"

class DragableObj;
class WeaponMeleeData;

class MeleeWeapon : public Weapon, public IStabber {
 public:
  // The weapon's entry as a blade's entry; null for an entry of another kind.
  WeaponMeleeData* WeaponData() const;

  // In order of sticking. The maps are keyed by the address the link was made with; an entry
  // whose object has gone is released before anything else reads them.
  std::vector<InterfaceRef<IStabbale>> istabbales;
  std::map<IStabbale*, ObjectColliders> cacheColliders;
  std::map<IStabbale*, engine::Ref<engine::ConfigurableJoint>> joints;
  engine::Ref<engine::Transform> tip;  // the joint's anchor
  engine::Ref<engine::Transform> t;    // centre and turn of the release box
  engine::Vec3 stabberSize{0.2f};      // full size of the release box
  static constexpr float cleanInterval = 1;
  float timer = 0;
  // The blade's own colliders that pass through a stuck object.
  std::vector<engine::Ref<engine::Collider>> collisionColliders;

  void Start() override;
  // Pushes the dragged blade along its own axis, faster the further the finger is.
  void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) override;

  bool IsStabbing() const override { return !istabbales.empty(); }
  void OnStabEnter(IStabbale* stabbed, engine::Collider* struck, const std::vector<engine::Ref<engine::Collider>>& cols) override;
  void OnStabExit(IStabbale* stabbed, const std::vector<engine::Ref<engine::Collider>>& cols) override;
  // Lets go of `stabbed` if stuck in it, `col` having left the blade's trigger.
  virtual void OnStabExit(IStabbale* stabbed, engine::Collider* col);
  // The blade's right axis.
  engine::Vec3 GetStabberDirection() const override;
  void IgnoreCollision(engine::Collider* col) override;
  void EnableCollision(engine::Collider* col) override;
  void CleanStabbleList() override;

  void SetStabberJoin(IStabbale* stabbed);
  void RemoveJoint(IStabbale* stabbed);
  bool IsStuckIn(const IStabbale* stabbed) const;

  // The drag step that blades share: the play controller's point body moves along the blade's
  // right axis at the length of (target - body) times the drag speed; that vector is cached.
  static void DragAlongBlade(Weapon& blade, const engine::Vec3& target);

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerExit(engine::Collider* other) override;
  void Update() override;
  // Recalled, deleted or cleared with the map: no joint, ignored pair or link stays behind.
  void OnDisable() override;

 protected:
  // The entry's hit on the character `drag` belongs to, dealt by the holder (else the blade);
  // nothing when that character is the holder. Shows the entry's effect and plays its clip.
  void Strike(DragableObj* drag, const engine::Vec3& point);

 private:
  // Lets go of the object the link was made with: its cached colliders collide again, it
  // forgets the blade, the joint goes.
  void Release(IStabbale* key);
  // Releases what has been destroyed or switched off since.
  void ReleaseGone();
  void ReleaseAll();
};
