#pragma once
// The unlock offer: shows a locked item; "yes" plays a rewarded ad and unlocks it, "no" plays an
// interstitial and closes.
#include "UI/UIBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "sandbox/GameData/ItemData.h"

class UIShowAds : public UIBase {
 public:
  engine::Ref<ItemData> item;
  engine::Ref<engine::Image> itemIcon;

  void SetUp(ItemData* offered);
  void ClickNo();
  void ClickReward();
  void OnReward();
  void Hide() override;
};
