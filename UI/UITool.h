#pragma once
// The tool panel: the items of one category in a pooled grid with tabs, or the building blocks
// in builder mode; remembers the option button that opened it.
#include <vector>

#include "UI/UIBase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "sandbox/GameData/TypeObject.h"

class UIButtonOption;
class UIButtonSpawnObject;
class UIToolTabButton;

class UITool : public UIBase {
 public:
  engine::Ref<UIButtonOption> register_;  // `register` is a keyword here
  engine::Ref<engine::Text> nameText;
  TypeObject currentTab = TypeObject::tool;
  engine::Ref<engine::SceneObject> tabBtnHolder;
  std::vector<engine::Ref<UIToolTabButton>> tabBtns;
  std::vector<engine::Ref<UIButtonSpawnObject>> items;
  engine::Ref<engine::Transform> holder;
  // Copied when every item button is in use: the pool's first button as a template.
  engine::Prefab itemTemp;

  void Show() override;
  void Hide() override;
  void SetUpBlockBuilder();
  void OnClickRegisterButton();

 private:
  void Reset();
  void Fill(TypeObject category);
  void FillBlocks();
  UIButtonSpawnObject* TakeItemButton();
};
