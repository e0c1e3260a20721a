#pragma once
// An item button of the catalogue (and of the tool panel): shows the item's icon and lock badge;
// a tap on a locked item asks for a rewarded ad that unlocks it, on an unlocked one selects or
// deselects it and switches the touch control the item's category needs.
#include <optional>
#include <string>

#include "UI/IButtonHandler.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sandbox/GameData/ItemData.h"
#include "sandbox/GameData/ItemIdentity.h"

class UIButtonSpawnObject : public IButtonHandler {
 public:
  bool setUpOnEnable = false;
  engine::Ref<ItemData> itemData;
  engine::Ref<engine::Image> back;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::SceneObject> adsObj;  // the lock badge; its active state is the lock
  std::string s;                            // group key
  int index = 0;
  // The category the button is filed under (the open category for the catalogue): with `s` and
  // `index` it names the item in the saved unlock table.
  TypeObject category = TypeObject::human;
  engine::Ref<engine::Text> titleText;  // optional: the item's title under its tile

  void Start() override;
  // `shownUnder` is the category the item is listed under; without one, the item's own.
  void SetUp(ItemData* item, const std::string& groupKey, int itemIndex, bool isLock,
             std::optional<TypeObject> shownUnder = std::nullopt);
  // The identity the item is listed and unlocked under.
  ItemIdentity Identity() const { return {category, s, index}; }
  // The identity the item is pooled and spawned under (blocks always under the block builder).
  ItemIdentity SpawnIdentity() const;
  void Active();
  void Deactive();
  void Click();
  void OnReward();
  void OnSelected();
  void OnDeselected();
};
