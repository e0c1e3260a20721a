#include "UI/UIButtonSpawnObject.h"

#include "UI/UIButtonTypeObject.h"
#include "UI/UIPlay.h"
#include "engine/core/SceneObject.h"
#include "frame/GameUtility.h"
#include "frame/ads/AdsUtility.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/PlayController.h"
#include "sandbox/TouchController.h"
#if __has_include("sandbox/items/Power.h")
#include "sandbox/items/Power.h"
#define ZEPH_HAS_POWER 1
#endif

namespace {

// A locked item's icon is drawn dimmed under its badge.
const engine::Color kIconOn{1, 1, 1, 1};
const engine::Color kIconLocked{0.45f, 0.45f, 0.5f, 0.8f};

void SetTouch(int index) {
  if (TouchController* touch = TouchController::instance.Get()) touch->currentIndex = index;
}

void PlayControllerOn(bool on) {
  if (PlayController* play = PlayController::instance.Get()) on ? play->Active() : play->Deactive();
}

void PowerSetUp([[maybe_unused]] ItemData* item) {
#ifdef ZEPH_HAS_POWER
  if (Power* power = Power::instance.Get()) power->SetUp(item);
#endif
}

void PowerOff() {
#ifdef ZEPH_HAS_POWER
  if (Power* power = Power::instance.Get()) power->Deactive();
#endif
}

// Back to the play controller: select, drag, spawn.
void OrdinaryControl() {
  SetTouch(0);
  PlayControllerOn(true);
  PowerOff();
}

}  // namespace

void UIButtonSpawnObject::Start() {
  IButtonHandler::Start();
  if (!setUpOnEnable) return;
  if (itemData && itemData->iconTexture && icon) icon->SetSprite(itemData->iconTexture);
  if (icon) icon->SetColor(kIconOn);
  if (adsObj) adsObj->SetActive(false);
  gameObject()->SetActive(true);
}

ItemIdentity UIButtonSpawnObject::SpawnIdentity() const {
  ItemIdentity id = Identity();
  if (ItemData* item = itemData.Get()) id.category = ConfigSO::SpawnCategory(category, *item);
  return id;
}

void UIButtonSpawnObject::SetUp(ItemData* item, const std::string& groupKey, int itemIndex, bool isLock,
                                std::optional<TypeObject> shownUnder) {
  itemData = item;
  s = groupKey;
  index = itemIndex;
  category = shownUnder ? *shownUnder : (item ? item->type : TypeObject::human);
  if (icon) {
    if (item && item->iconTexture) icon->SetSprite(item->iconTexture);
    icon->SetColor(isLock ? kIconLocked : kIconOn);
  }
  if (titleText && item) titleText->SetText(item->title);
  if (adsObj) adsObj->SetActive(isLock);
  Active();
}

void UIButtonSpawnObject::Active() { gameObject()->SetActive(true); }
void UIButtonSpawnObject::Deactive() { gameObject()->SetActive(false); }

void UIButtonSpawnObject::Click() {
  ItemData* item = itemData.Get();
  if (!item) return;
  if (FirebaseManager* fb = FirebaseManager::instance.Get())
    fb->LogEventClick("spawn_" + TypeObjectName(item->type) + "_" + item->title, GameUtility::GAME);
  if (adsObj && adsObj->activeInHierarchy()) {
    engine::Ref<UIButtonSpawnObject> self(this);
    AdsUtility::ShowRewardedAds("btn_object_" + item->title, [self] {
      if (self) self->OnReward();
    });
    return;
  }
  UIPlay* play = UIPlay::instance.Get();
  if (play && play->selectedSpawnBtn) {
    UIButtonSpawnObject* selected = play->selectedSpawnBtn.Get();
    selected->OnDeselected();
    if (selected == this) return;
  }
  OnSelected();
}

void UIButtonSpawnObject::OnReward() {
  // The identity the button was filled under is the one the list read the lock from, whatever
  // category is open by the time the reward arrives.
  if (SaveManager* save = SaveManager::instance.Get()) save->userData.OnBuy(category, s, index);
  if (adsObj) adsObj->SetActive(false);
  if (icon) icon->SetColor(kIconOn);
  UIPlay* play = UIPlay::instance.Get();
  if (play && play->selectedSpawnBtn) play->selectedSpawnBtn->OnDeselected();
  OnSelected();
}

void UIButtonSpawnObject::OnSelected() {
  UIPlay* play = UIPlay::instance.Get();
  if (back && play) back->SetSprite(play->selectedSpawnSprite);
  if (play) {
    play->selectedSpawnBtn = this;
    if (itemData) play->ShowNameObject(itemData->title);
  }
  const TypeObject own = itemData ? itemData->type : TypeObject::human;
  if (own == TypeObject::power) {
    PlayControllerOn(false);
    PowerSetUp(itemData.Get());
    SetTouch(1);
  } else if (own == TypeObject::blockBuilder) {
    SetTouch(2);
  } else {
    OrdinaryControl();
  }
}

void UIButtonSpawnObject::OnDeselected() {
  UIPlay* play = UIPlay::instance.Get();
  if (back && play) back->SetSprite(play->unSelectSpawnSprite);
  if (play) play->selectedSpawnBtn = nullptr;
  const TypeObject own = itemData ? itemData->type : TypeObject::human;
  if (own == TypeObject::power || own == TypeObject::blockBuilder) OrdinaryControl();
}
