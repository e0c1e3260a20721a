#pragma once
// The game's configuration: global tuning values, the default maps, shared materials and
// colours, and the item catalogue filed by category and group in authored order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "sandbox/GameData/ItemData.h"
#include "sandbox/GameData/ItemIdentity.h"
#include "sandbox/GameData/MapData.h"

namespace engine {
class AssetRegistry;
}
class UserData;

// One row of the catalogue bar: a group's items in order.
struct ItemGroup {
  std::string key;
  std::vector<std::shared_ptr<ItemData>> items;
};

// One category's groups in order.
struct ItemCategory {
  TypeObject type = TypeObject::human;
  std::vector<ItemGroup> groups;
};

// An entry with the identity it is filed under.
struct CatalogueItem {
  ItemIdentity identity;
  ItemData* item = nullptr;
};

class ConfigSO : public engine::DataAsset {
 public:
  int32_t defaultMapUnlock = 1;
  float explodeImmediatelyRadius = 1;
  float explodeSpeed = 0.1f;
  float rotatingTime = 0.3f;
  float ragdollExplodeRate = 1000;
  float timeSyringerPump = 0.3f;
  float maxSize = 2;
  float outlineSize = 60;
  engine::Bounds deadBound;
  std::vector<MapData> defaultMaps;
  int32_t explosiveLayer = 0;  // layer mask
  std::vector<std::shared_ptr<engine::Material>> bloodMaterials;
  engine::Color burnColor{1};
  engine::Color freezeColor{1};
  engine::Color poisonColor{1};
  engine::Color poisonDissolveColor{1};
  std::shared_ptr<engine::Sprite> normalBG;
  std::vector<ItemCategory> itemDatas;
  float timeBurnSpread = 0.25f;

  // --- Catalogue lookups ---
  const ItemCategory* FindCategory(TypeObject category) const;
  const ItemGroup* FindGroup(TypeObject category, const std::string& groupKey) const;
  // None for an identity the catalogue lacks (also an index past the end of its group).
  ItemData* GetItem(TypeObject category, const std::string& groupKey, int32_t index) const;
  ItemData* GetItem(const ItemIdentity& id) const { return GetItem(id.category, id.groupKey, id.index); }

  // The first item that the saved unlock table marks locked, with the identity it is saved
  // under; none when the first locked entry is not in the catalogue or nothing is locked.
  std::optional<CatalogueItem> GetLockItem(const UserData& userData) const;
  // The same on the save manager's record.
  std::optional<CatalogueItem> GetLockItem() const;
  // Where `item` is first filed in catalogue order; (human, "", -1) when it is not listed.
  ItemIdentity GetIndexItem(const ItemData* item) const;

  // The category an item is pooled and spawned under when shown under `shown`: blocks always
  // go under blockBuilder.
  static TypeObject SpawnCategory(TypeObject shown, const ItemData& item) {
    return item.type == TypeObject::blockBuilder ? TypeObject::blockBuilder : shown;
  }
  // The map whose scene is `sceneKey`, or null.
  const MapData* FindMapByScene(const std::string& sceneKey) const;

  // Teaches the registry to read the configuration ("$type": "ConfigSO") and every catalogue
  // entry type (an entry's "$type": "ObjectData", "BuilderData", "WeaponData"...).
  static void Register(engine::AssetRegistry& registry);
};
