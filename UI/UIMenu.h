#pragma once
// The home screen's map list: fills its tiles from the saved maps and selects the first.
#include <memory>
#include <vector>

#include "UI/UIMapList.h"
#include "engine/render/Sprite.h"

class GameController;

class UIMenu : public UIMapList {
 public:
  engine::Ref<GameController> gameController;
  // Map icon by map id.
  std::vector<std::shared_ptr<engine::Sprite>> mapIcons;

  void Show() override;
  // The icon of a map id, or none for an id with no icon.
  std::shared_ptr<engine::Sprite> MapIcon(int mapId) const;
};
