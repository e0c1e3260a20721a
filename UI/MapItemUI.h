#pragma once
// One tile of the map menu: the map's painted icon, its name, its lock (a rewarded ad unlocks
// it) and the selection border.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sandbox/GameData/MapData.h"

class MapItemUI : public engine::Component {
 public:
  int id = 0;
  engine::Ref<engine::Image> border;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> mapNameText;
  engine::Ref<engine::SceneObject> lockObj;
  // The button inside the lock that asks for the ad; named after the map with the tile.
  engine::Ref<engine::SceneObject> lockBtn;
  engine::Ref<engine::SceneObject> currentObj;
  MapData m;
  std::shared_ptr<engine::Sprite> selectedSprite, normalSprite;

  void SetUp(const MapData& map);
  void OnClick();
  void ClickReward();
  void OnReward();
  void OnSelect();
  void Deselect();
  void Show();
  void Hide();

  bool IsLocked() const { return lockObj && lockObj->activeSelf(); }
};
