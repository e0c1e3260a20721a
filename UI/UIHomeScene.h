#pragma once
// The home scene's interface root: the map menu, the shop, and the play button that opens the
// selected map.
#include "UI/UIBase.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class UIMenu;
class UIShop;

class UIHomeScene : public UIBase {
 public:
  static inline engine::Ref<UIHomeScene> instance;

  engine::Ref<UIMenu> menu;
  engine::Ref<UIShop> shop;
  engine::Ref<engine::SceneObject> go;

  void Awake() override;
  void OnDestroy() override;
  void ClickPlay();
  void ClickShop();
  void HideGO();
  void ClickCreator() {}
  void ClickSetting() {}
  void SetUpNative() {}
};
