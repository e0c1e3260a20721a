#pragma once
// The living character. What a character does (target search, approach, turning, attacks,
// weapons) comes with the characters; the game controller's attack-all switch needs only this.
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/TeamName.h"

class DynamicObject : public Objector {
 public:
  bool isAutoAttack = false;
  TeamName teamName = TeamName::none;

  // Auto attack on or off.
  virtual void AutoAttack(bool active) { isAutoAttack = active; }
};
