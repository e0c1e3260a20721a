#pragma once
// A button of the live control bar: shows one control action of the selected character and
// runs it on a tap.
#include "UI/IButtonHandler.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ActionControlSO;

class UIControlButtonV2 : public IButtonHandler {
 public:
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> nameText;
  ActionControlSO* acs = nullptr;  // a shared data asset

  void SetUp(ActionControlSO* action, engine::Transform* parent);
  void Show();
  void Hide();
  void OnClick();
  void Check() {}

 private:
  void RefreshSiblings();
};
