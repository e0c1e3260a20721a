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
  engine::Vec3 offset{0, 3, 0};
};
