/*
 * Opens the home map list and gives it a first selection.
 */
#include "UI/UIMenu.h"

#include "UI/MapItemUI.h"
#include "sandbox/GameController.h"

void UIMenu::Show() {
  if (!gameController) gameController = GameController::instance;
  UIBase::Show();
  Fill();
  // Must follow Fill, which creates the tiles; an earlier selection is kept.
  if (!selectedItem && !items.empty() && items.front()) Select(items.front().Get());
}

std::shared_ptr<engine::Sprite> UIMenu::MapIcon(int mapId) const {
  if (mapId < 0 || mapId >= static_cast<int>(mapIcons.size())) return nullptr;
  return mapIcons[mapId];
}
