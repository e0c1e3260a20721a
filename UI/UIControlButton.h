#pragma once
// A button of the first version of the control bar, placed in a slot of a fixed layout; its
// background marks the action as on.
#include "UI/IButtonHandler.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class ActionControlSO;

class UIControlButton : public IButtonHandler {
 public:
  ActionControlSO* acs = nullptr;  // a shared data asset
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> icon;

  void SetUp(ActionControlSO* action, engine::Transform* slot);
  void Show();
  void Check();
  void Hide();
  void OnClick();
};
