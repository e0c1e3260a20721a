#pragma once
// A character's automatic fighting on or off: it seeks and attacks hostile characters by itself.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionAutoAttack : public ActionControlSO {
 public:
  std::shared_ptr<engine::Sprite> bgSprite;

  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void SpecialSet(UIControlButton* button) override;
  void Deactive(engine::SceneObject* go) override;
};
