#pragma once
// A human's weapon button: claims the nearest weapon while unarmed, attacks with the held one
// once armed; its icon and label follow which of the two it will do.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionActive : public ActionControlSO {
 public:
  std::shared_ptr<engine::Sprite> claimSprite;
  std::shared_ptr<engine::Sprite> shootSprite;
  std::string attackName;

  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  std::string GetActionName(ActionEntity* ae) override;
  std::shared_ptr<engine::Sprite> GetIcon(ActionEntity* ae) override;

 private:
  static bool IsArmed(ActionEntity* ae);
};
