#pragma once
// What the two map lists share: a pool of tiles made from a template, the selected tile and the
// double tap on it that loads its map.
#include <vector>

#include "UI/UIBase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class MapItemUI;

class UIMapList : public UIBase {
 public:
  // The first tile; more are made from `tileTemp` under `holder`.
  engine::Ref<MapItemUI> temp;
  engine::Prefab tileTemp;
  std::vector<engine::Ref<MapItemUI>> items;
  engine::Ref<MapItemUI> selectedItem;
  engine::Ref<engine::Transform> holder;
  float timer = 0;
  float threshHold = 0.3f;

  void Hide() override;
  // A second tap on the selected tile within `threshHold` loads its map.
  void Select(MapItemUI* tile);
  MapItemUI* GetItem();
  void Clear();

  // Loads the play scene of a map and turns the banner on once it is active.
  static void LoadMap(int mapId);

 protected:
  // One tile per saved map that is not hidden, in id order.
  void Fill();
};
