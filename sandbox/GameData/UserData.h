#pragma once
// The player's saved progress: which catalogue items and maps are unlocked, and the currency
// table. Saved and loaded whole.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/GameData/InGameCurrency.h"
#include "sandbox/GameData/InGameCurrencySetting.h"
#include "sandbox/GameData/MapData.h"
#include "sandbox/GameData/TypeObject.h"

class ConfigSO;

class UserData {
 public:
  // Index -> 0 locked, 1 unlocked.
  using IndexTable = std::map<int32_t, int32_t>;
  // Group key -> its indices, in the order the groups were first stored.
  using GroupTable = std::vector<std::pair<std::string, IndexTable>>;

  std::string userName = "userName";
  std::optional<InGameCurrency> currency;
  std::map<TypeObject, GroupTable> items;
  std::map<std::string, InGameCurrencySetting> Currencies;
  std::map<int32_t, MapData> maps;

  // Adds every catalogue item the table lacks, locked or unlocked as authored; never changes
  // a saved value nor drops an entry the catalogue no longer has.
  void InitItemData(const ConfigSO& config);
  // Adds every default map the record lacks; a saved map stops being hidden once the default
  // no longer hides it.
  void InitMapData(const ConfigSO& config);

  // An identity the table lacks reads as locked.
  bool ItemUnlock(TypeObject category, const std::string& groupKey, int32_t index) const;
  // Marks the item unlocked (adding it when missing) and saves.
  void OnBuy(TypeObject category, const std::string& groupKey, int32_t index);
  // Marks the map unlocked if it exists, and saves in any case.
  void OnUnlockMap(int32_t mapId);
  int32_t GetCurrency(const std::string& currencyId) const;

  // The group's indices, or null.
  const IndexTable* FindGroup(TypeObject category, const std::string& groupKey) const;
  IndexTable& GroupFor(TypeObject category, const std::string& groupKey);

  // The saved form: integer keys written in numeric order, groups in stored order.
  nlohmann::ordered_json ToJson() const;
  // The "items" table alone, as saved.
  nlohmann::ordered_json ItemsToJson() const;
  // A record from its saved form; none, with every problem in `errors`, when it is malformed.
  static std::optional<UserData> FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors);
};
