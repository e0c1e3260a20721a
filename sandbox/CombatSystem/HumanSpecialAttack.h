#pragma once
// The human's special: one of its special moves played with the ragdoll stiff (kinematic) so
// the whole body follows the animation, for that move's time; with a weapon the weapon's swing.
// The puppet goes back to normal when it ends or is cancelled.
#include <vector>

#include "sandbox/CombatSystem/ActionSO.h"

class HumanSpecialAttack : public ActionSO {
 public:
  std::vector<int32_t> atkID;
  std::vector<float> timeAttack;  // one per entry of atkID

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void EndAttack(DynamicObject* o) override;
  void CancelAttack(DynamicObject* o) override;

  static void Read(HumanSpecialAttack& a, const engine::DataReader& r);

 private:
  // Normal puppet again: kinematic while the drag lock holds it, active otherwise.
  static void RestorePuppet(DynamicObject* o);
};
