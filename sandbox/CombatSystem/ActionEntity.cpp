/*
 * Runs an object's listed actions by index, skipping empty slots.
 */
#include "sandbox/CombatSystem/ActionEntity.h"

#include "sandbox/PlayController.h"

void ActionEntity::Action(int index) {
  if (index < 0 || index >= static_cast<int>(actions.size()) || !actions[static_cast<size_t>(index)]) return;
  actions[static_cast<size_t>(index)]->Action(gameObject(), nullptr);
}

// Gives the zero vector when there is no play controller or no dragged body, which a caller cannot
// tell from a real position at the origin.
engine::Vec3 ActionEntity::GetPositionShow() const {
  PlayController* play = PlayController::instance.Get();
  if (!play || !play->pointRb) return engine::Vec3(0);
  return play->pointRb->transform().position();
}
