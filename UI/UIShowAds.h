#pragma once
// The unlock offer: shows a locked item; "yes" plays a rewarded ad and unlocks it, "no" plays an
// interstitial and closes.
#include "UI/UIBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/GameData/ItemData.h"
#include "sandbox/GameData/ItemIdentity.h"

class UIShowAds : public UIBase {
 public:
  engine::Ref<ItemData> item;
  engine::Ref<engine::Image> itemIcon;

  // The item alone: the unlock goes to where it is first filed.
  void SetUp(ItemData* offered);
  // The item with the identity it was found locked under: the unlock goes to that identity.
  void SetUp(const CatalogueItem& offered);
  void ClickNo();
  void ClickReward();
  void OnReward();
  void Hide() override;

  const ItemIdentity& offeredIdentity() const { return identity_; }

 private:
  ItemIdentity identity_;
};
