#pragma once
// A human sits down, or stands up again; seated while its animator plays the "Sit" clip.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionSit : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void Deactive(engine::SceneObject* go) override;
};
