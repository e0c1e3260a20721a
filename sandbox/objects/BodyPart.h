#pragma once
// A ragdoll bone of a character that fights: contacts turn into damage, the detachable parts
// keep the hit points of their limb and tear off, parts that keep taking damage are destroyed,
// fire walks along the joints, and the blades stuck in it are counted.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Tasks.h"
#include "frame/Effecter.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/IStabber.h"

class BodyPart : public BodyPartInf {
 public:
  bool canGetDamge = true;
  int hp = 10;
  bool canDisconnect = false;
  bool isDisconnect = false;
  bool canTakeDmg = false;
  bool freezeAllChild = false;
  bool custom = false;
  bool isHead = false;
  engine::Ref<BodyPart> rootPart;
  std::vector<engine::Ref<BodyPart>> connectedParts;
  bool isLeftHand = false;
  bool isRightHand = false;
  engine::Ref<Effecter> burnEffect;
  engine::Ref<Effecter> poisonEffect;
  std::vector<InterfaceRef<IStabber>> stabbers;
  bool isDestroy = false;

  // A root part's share of its owner's hit points.
  int GetTotalHP() const;
  // Flags by bone name and the joint neighbours, at template time.
  void EditorSetUp() override;

  void Burn() override;
  void CancelBurn() override;
  void Poison() override {}
  void CancelPoison() override {}
  bool CanTakeDmg() override { return canTakeDmg; }
  void ChangeLayer() override;
  void DisconnectPart() override;
  void OnStabberEnter(IStabber* stabber) override;
  void OnStabberExit(IStabber* stabber) override;
  void OnGetDmg(int dmg) override;

  // Burning until CancelBurn; the effect may be missing where no effect pool runs.
  bool IsBurning() const { return burning_; }
  // Back to the state the template gave (full hit points, attached, not destroyed, not burning),
  // for a pooled character that is spawned again.
  void Rearm();

  void Start() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // The walk up the hierarchy to the part whose hit points this part feeds.
  BodyPart* FindRoot();
  void Destroy();
  engine::Routine DoBurn();
  engine::Routine DoSpread();
  bool burning_ = false;
  engine::RoutineHandle burnRoutine_;
  engine::RoutineHandle spreadRoutine_;
};
