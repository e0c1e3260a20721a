/*
 * Keeps a pool of map tiles and turns taps on them into a selection or a scene load. Fill takes
 * free tiles through GetItem, and Hide clears them for the next opening.
 */
#include "UI/UIMapList.h"

#include <string>

#include "UI/MapItemUI.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "frame/Loader.h"
#include "frame/ads/AdsUtility.h"
#include "sandbox/GameData/SaveManager.h"

void UIMapList::LoadMap(int mapId) {
  Loader* loader = Loader::Instance.Get();
  if (!loader) return;
  loader->LoadScene("Map " + std::to_string(mapId), [] { AdsUtility::SetBannerVisibility(true); }).Forget();
}

void UIMapList::Hide() {
  UIBase::Hide();
  Clear();
}

void UIMapList::Select(MapItemUI* tile) {
  if (!tile) return;
  const float now = engine::Time::time();
  MapItemUI* selected = selectedItem.Get();
  // With the 0.3 limit, taps at 10.0 and 10.2 load the map; a second tap at 10.5 only selects
  // again and restarts the timer.
  if (selected && now - timer < threshHold && tile->id == selected->id) {
    LoadMap(selected->id);
    return;
  }
  if (selected) selected->Deselect();
  selectedItem = tile;
  tile->OnSelect();
  timer = now;
}

MapItemUI* UIMapList::GetItem() {
  if (items.empty()) {
    if (!temp) return nullptr;
    // The tile already in the scene joins the pool first, so it is used before any copy is made.
    items.push_back(temp);
    return temp.Get();
  }
  // An inactive tile is a free one.
  for (auto& tile : items)
    if (tile && !tile->gameObject()->activeSelf()) return tile.Get();
  if (!tileTemp) return nullptr;
  engine::SceneObject* o = engine::Instantiate(tileTemp, holder.Get());
  MapItemUI* tile = o ? o->GetComponent<MapItemUI>() : nullptr;
  if (tile) items.push_back(tile);
  return tile;
}

void UIMapList::Clear() {
  for (auto& tile : items)
    if (tile) tile->Hide();
}

void UIMapList::Fill() {
  SaveManager* save = SaveManager::instance.Get();
  if (!save) return;
  for (const auto& [mapId, map] : save->userData.maps) {
    if (map.isHide) continue;
    if (MapItemUI* tile = GetItem()) tile->SetUp(map);
  }
}
