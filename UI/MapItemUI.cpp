#include "UI/MapItemUI.h"

#include <string>

#include "UI/UIHomeScene.h"
#include "UI/UIMenu.h"
#include "frame/SoundManager.h"
#include "frame/ads/AdsUtility.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/GameData/SaveManager.h"

namespace {

UIMenu* HomeMenu() {
  UIHomeScene* home = UIHomeScene::instance.Get();
  return home ? home->menu.Get() : nullptr;
}

}  // namespace

void MapItemUI::SetUp(const MapData& map) {
  m = map;
  id = map.id;
  // Scripts and analytics find a tile by its map.
  gameObject()->name = "Map_" + std::to_string(id);
  if (lockBtn) lockBtn->name = "MapLock_" + std::to_string(id);
  if (border) border->SetSprite(normalSprite);
  if (lockObj) lockObj->SetActive(!map.isUnlock);
  if (icon) {
    UIMenu* menu = HomeMenu();
    icon->SetSprite(menu ? menu->MapIcon(id) : nullptr);
  }
  if (mapNameText) mapNameText->SetText(map.mapName);
  Show();
}

void MapItemUI::OnClick() {
  if (FirebaseManager* analytics = FirebaseManager::instance.Get())
    analytics->LogEventClick("map" + std::to_string(id + 1), "home");
  if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
  if (IsLocked()) return;
  if (UIMenu* menu = HomeMenu()) menu->Select(this);
}

void MapItemUI::ClickReward() {
  engine::Ref<MapItemUI> self(this);
  AdsUtility::ShowRewardedAds("btn_map_home", [self] {
    if (!self) return;
    self->OnReward();
    if (UIMenu* menu = HomeMenu()) menu->Select(self.Get());
  });
}

void MapItemUI::OnReward() {
  if (SaveManager* save = SaveManager::instance.Get()) save->userData.OnUnlockMap(id);
  m.isUnlock = true;
  if (lockObj) lockObj->SetActive(false);
}

void MapItemUI::OnSelect() {
  if (border) border->SetSprite(selectedSprite);
  if (currentObj) currentObj->SetActive(true);
}

void MapItemUI::Deselect() {
  if (border) border->SetSprite(normalSprite);
  if (currentObj) currentObj->SetActive(false);
}

void MapItemUI::Show() { gameObject()->SetActive(true); }

void MapItemUI::Hide() { gameObject()->SetActive(false); }
