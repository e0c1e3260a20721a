/*
 * Shows the map menu as soon as the scene wakes and routes the play and shop buttons. Play acts on
 * the tile selected in the menu and does nothing without one.
 */
#include "UI/UIHomeScene.h"

#include "UI/MapItemUI.h"
#include "UI/UIMenu.h"
#include "UI/UIShop.h"
#include "frame/SoundManager.h"

void UIHomeScene::Awake() {
  UIBase::Awake();
  instance = this;
  if (menu) menu->Show();
}

void UIHomeScene::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void UIHomeScene::ClickPlay() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
  MapItemUI* selected = menu ? menu->selectedItem.Get() : nullptr;
  if (!selected) return;
  // A locked map is offered for its rewarded ad rather than opened.
  if (selected->IsLocked()) {
    selected->ClickReward();
    return;
  }
  UIMapList::LoadMap(selected->id);
}

void UIHomeScene::ClickShop() {
  if (shop) shop->Show();
}

void UIHomeScene::HideGO() {
  // A toggle: a visible object is hidden and a hidden one is switched on.
  if (go) go->SetActive(!go->activeInHierarchy());
}
