#include "sandbox/CombatSystem/ActionTeam.h"

#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/objects/DynamicObject.h"

namespace {
constexpr int kTeamCount = 5;
}

TeamName ActionTeam::Next(TeamName team) {
  int t = static_cast<int>(team);
  return t >= 0 && t < kTeamCount - 2 ? static_cast<TeamName>(t + 1) : TeamName::none;
}

void ActionTeam::Action(engine::SceneObject* go, std::function<void()> callback) {
  DynamicObject* c = Find<DynamicObject>(go);
  if (!c) return;
  DeactiveOthers();
  c->teamName = Next(c->teamName);
  if (callback) callback();
}

// The flag of the entity asked about: a button filled for one character must not show the
// team of whichever character the bar held before.
std::shared_ptr<engine::Sprite> ActionTeam::GetIcon(ActionEntity* ae) {
  DynamicObject* c = ae ? Find<DynamicObject>(ae->gameObject()) : nullptr;
  GameController* gc = GameController::instance.Get();
  if (!c || !gc) return icon;
  auto team = static_cast<size_t>(c->teamName);
  return team < gc->flags.size() && gc->flags[team] ? gc->flags[team] : icon;
}
