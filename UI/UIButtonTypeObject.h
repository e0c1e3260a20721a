#pragma once
// A category button of the play screen: opens its category's list (after an interstitial), or,
// as the arrow button, slides the list out and in.
#include "UI/IButtonHandler.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "sandbox/GameData/TypeObject.h"

#include <memory>

class UIButtonTypeObject : public IButtonHandler {
 public:
  bool isScrollBtn = false;
  engine::Ref<engine::Image> icon;
  std::shared_ptr<engine::Sprite> selectedIcon;
  std::shared_ptr<engine::Sprite> unselectIcon;
  TypeObject type = TypeObject::human;
  bool isArrowBtn = false;

  void OnClick();
  void OnSelect();
  void OnDeselect();
};
