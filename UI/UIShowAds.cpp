#include "UI/UIShowAds.h"

#include "UI/UIButtonTypeObject.h"
#include "UI/UIPlay.h"
#include "frame/SoundManager.h"
#include "frame/ads/AdsUtility.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/GameData/UserData.h"

void UIShowAds::SetUp(ItemData* offered) {
  item = offered;
  identity_ = {};
  if (itemIcon) itemIcon->SetSprite(offered ? offered->iconTexture : nullptr);
  Show();
}

void UIShowAds::SetUp(const CatalogueItem& offered) {
  SetUp(offered.item);
  identity_ = offered.identity;
}

void UIShowAds::ClickNo() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
  engine::Ref<UIShowAds> self(this);
  AdsUtility::ShowInterstitialAds("btn_no_noadspopup", [self] {
    if (self) self->Hide();
  });
}

void UIShowAds::ClickReward() {
  engine::Ref<UIShowAds> self(this);
  AdsUtility::ShowRewardedAds("btn_yes_noadspopup", [self] {
    if (!self) return;
    self->OnReward();
    self->Hide();
  });
}

void UIShowAds::OnReward() {
  // The identity the offer was made under is the one to unlock: the item may be filed under
  // more than one identity, and the first one in catalogue order need not be the locked one.
  ItemIdentity id = identity_;
  if (!id.IsValid()) {
    GameController* gc = GameController::instance.Get();
    if (!gc || !gc->config || !item) return;
    id = gc->config->GetIndexItem(item.Get());
  }
  if (!id.IsValid()) return;
  SaveManager* save = SaveManager::instance.Get();
  if (!save) return;
  save->userData.OnBuy(id.category, id.groupKey, id.index);
  UIPlay* play = UIPlay::instance.Get();
  if (play && play->selectedBtn && play->selectedBtn->type == id.category) {
    play->ClearButton();
    play->SetUpButton(id.category);
  }
}

void UIShowAds::Hide() {
  AdsUtility::SetTimeShowAds();
  UIBase::Hide();
}
