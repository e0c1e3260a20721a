#pragma once
// An item button of the catalogue (and of the tool panel): shows the item's icon and lock badge;
// a tap on a locked item asks for a rewarded ad that unlocks it, on an unlocked one selects or
// deselects it and switches the touch control the item's category needs.
#include <string>

#include "UI/IButtonHandler.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "sandbox/GameData/ItemData.h"

class UIButtonSpawnObject : public IButtonHandler {
 public:
  bool setUpOnEnable = false;
  engine::Ref<ItemData> itemData;
  engine::Ref<engine::Image> back;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::SceneObject> adsObj;  // the lock badge; its active state is the lock
  std::string s;                            // group key
  int index = 0;

  void Start() override;
  void SetUp(ItemData* item, const std::string& groupKey, int itemIndex, bool isLock);
  void Active();
  void Deactive();
  void Click();
  void OnReward();
  void OnSelected();
  void OnDeselected();
};
