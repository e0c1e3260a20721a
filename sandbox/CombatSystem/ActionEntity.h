#pragma once
// The control actions of a steerable sandbox object, one button each in the control bar.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionEntity : public engine::Component {
 public:
  std::vector<std::shared_ptr<ActionControlSO>> actions;
  engine::Vec3 offset{0, 3, 0};  // not read

  // Runs the action at `index` on this object, without a refresh; out of range does nothing.
  void Action(int index);
  void Show() {}
  void Hide() {}
  // Where the play controller's dragged body is, if it drags one.
  engine::Vec3 GetPositionShow() const;
};
