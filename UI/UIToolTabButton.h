#pragma once
// A tab of the tool panel: shows one category's items in the panel.
#include <memory>

#include "UI/IButtonHandler.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "sandbox/GameData/TypeObject.h"

class UIToolTabButton : public IButtonHandler {
 public:
  engine::Ref<engine::Image> bg;
  std::shared_ptr<engine::Sprite> activedSprite, normalSprite;
  TypeObject type = TypeObject::tool;

  void OnClick();
  void Clear();
};
