#pragma once
// Moves a character to the next team; its icon is the flag of the team it is in.
#include "sandbox/CombatSystem/ActionControlSO.h"
#include "sandbox/objects/TeamName.h"

class ActionTeam : public ActionControlSO {
 public:
  std::shared_ptr<engine::Sprite> sr;  // not read

  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  std::shared_ptr<engine::Sprite> GetIcon(ActionEntity* ae) override;

  // none, red, yellow, green, then none again; a zombie also becomes none.
  static TeamName Next(TeamName team);
};
