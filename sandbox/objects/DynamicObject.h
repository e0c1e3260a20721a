#pragma once
// The living character: a team, its own copy of the attack holder, the search for the nearest
// hostile character, the approach and turn towards it, attacks, a held weapon, death after
// three lost body parts, the colour fade and the poison dissolve.
#include <functional>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tasks/Tasks.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/TeamName.h"

class ActionHolderSO;
class CharacterAnimator;
class CharacterMovement;
class Weapon;

class DynamicObject : public Objector {
 public:
  std::shared_ptr<ActionHolderSO> holderSO;
  bool isAutoAttack = false;
  bool isMoveStraight = false;
  bool isDancing = false;
  engine::Ref<CharacterAnimator> characterAnimator;
  engine::Ref<CharacterMovement> characterMovement;
  TeamName teamName = TeamName::none;
  engine::Ref<engine::Transform> handTrans;
  engine::Ref<engine::Transform> leftHandTrans;
  engine::Ref<Weapon> weapon;
  int32_t dcbp = 0;
  engine::RoutineHandle turnRoutine;
  bool isRotating = false;

  // Holder's reach plus the held weapon's range.
  float RangeAttack() const;
  int32_t TotalDmg() const override;
  engine::Vec3 Position() const override;
  void SetPosition(const engine::Vec3& position) override;
  bool IsAttacking() const override { return isAttacking; }
  void SetIsAttacking(bool attacking) override;
  void SetUp(ItemData* item) override;
  void Deactive() override;
  void Dead() override;
  void OnDead() override;
  void LookTarget() override;
  void ActionToTarget() override;
  void Attack() override;
  void Rotate(const engine::Vec3& direction) override;
  void OnDisconnectBP() override;
  engine::Routine DoChangeColor(engine::Color color) override;
  engine::Routine DoDisappearPoison() override;
  // Starts the dissolve once per life.
  void DisappearPoison() override;

  // The per-frame step (runs while the object is active).
  virtual void Step();
  virtual void OnMove(const engine::Vec3& dir);
  virtual void OnStop(bool isIdle);
  virtual void MoveStraight(bool active);
  virtual void AutoAttack(bool active);
  // Hook at an attack's hit moment; the animation-only characters override it.
  virtual void CheckAttack() {}

  void ClaimWeapon();
  void OnClaim(Weapon* w);
  void DropWeapon();
  Weapon* GetWeapon() const;
  // Cached accessors: looked up on the character's own object on first use.
  CharacterAnimator* Animator();
  CharacterMovement* Movement();

  void Update() override { Step(); }

 protected:
  // With the target `dx` away along x: list the attacks usable at `attackDistance`, face the
  // target, then attack, walk one step towards it, or idle within reach.
  void FaceAndAct(float dx, float attackDistance);

  // Whether a character of team `own` takes one of team `other` as a target.
  static bool IsHostile(TeamName own, TeamName other);
  // The holder copy is running an attack.
  bool HolderBusy() const;

 protected:
  engine::Routine DoTurn(engine::Vec3 goal);
  // The held weapon's strike at the clip's hit moment, only while alive and still holding it.
  std::function<void()> WeaponHit(Weapon* w);

 private:
  // The shared holder asset the template gave; every spawn copies it afresh.
  std::shared_ptr<ActionHolderSO> holderTemplate_;
  bool dissolving_ = false;
};
