#include "sandbox/objects/FlunderObjector.h"

#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/objects/CharacterAnimator.h"

// The plush body has no part hit points, no dismemberment and no fire: its parts stay inert.
void FlunderObjector::EditorSetUp() { SetUpParts(false); }

void FlunderObjector::SetUp(ItemData* item) {
  HumanObjector::SetUp(item);
  if (engine::Puppet* p = Puppet()) p->pinWeight = defaultPinWeight;
}

void FlunderObjector::Active() {
  HumanObjector::Active();
  if (engine::Puppet* p = Puppet()) p->pinWeight = defaultPinWeight;
}

void FlunderObjector::Attack() {
  if (weapon) {
    HumanObjector::Attack();
    return;
  }
  if (CharacterAnimator* a = Animator()) a->Attack("atk1", nullptr);
}

void FlunderObjector::Action() {
  Objector::Action();
  if (holderSO) holderSO->ActionNoRange(this);
}
