/*
 * Keeps the player's unlocks, currencies and maps, and converts them to and from JSON. A record
 * comes in through FromJson, is completed by InitItemData and InitMapData, and is then queried and
 * changed in memory; OnBuy and OnUnlockMap pass each change on to the SaveManager, which writes
 * the result of ToJson. Item lookups go from category to group to index, and FindGroup only reads
 * while GroupFor creates what is missing.
 */
#include "sandbox/GameData/UserData.h"

#include <charconv>
#include <cstdint>
#include <type_traits>

#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/GameData/SaveManager.h"

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// The record

const UserData::IndexTable* UserData::FindGroup(TypeObject category, const std::string& groupKey) const {
  auto c = items.find(category);
  if (c == items.end()) return nullptr;
  for (auto& [key, table] : c->second)
    if (key == groupKey) return &table;
  return nullptr;
}

// The returned reference points into the category's vector, so adding another group to the same
// category can invalidate it. Finish with one table before asking for the next.
UserData::IndexTable& UserData::GroupFor(TypeObject category, const std::string& groupKey) {
  GroupTable& groups = items[category];
  for (auto& [key, table] : groups)
    if (key == groupKey) return table;
  groups.emplace_back(groupKey, IndexTable{});
  return groups.back().second;
}

void UserData::InitItemData(const ConfigSO& config) {
  for (auto& category : config.itemDatas)
    for (auto& group : category.groups) {
      IndexTable& table = GroupFor(category.type, group.key);
      // The position in the group's list is the saved key, so reordering a group's items in the
      // catalogue would hand one item's unlock to another. New items belong at the end.
      for (size_t i = 0; i < group.items.size(); ++i)
        table.try_emplace(static_cast<int32_t>(i), group.items[i]->isLock ? 0 : 1);
    }
}

void UserData::InitMapData(const ConfigSO& config) {
  for (size_t k = 0; k < config.defaultMaps.size(); ++k) {
    const MapData& defaults = config.defaultMaps[k];
    // The key is the position k in the default list, and the default is copied only when that key
    // is missing. A saved map therefore keeps its own name and unlock flag.
    auto [it, added] = maps.try_emplace(static_cast<int32_t>(k), defaults);
    if (!added && !defaults.isHide) it->second.isHide = false;
  }
}

bool UserData::ItemUnlock(TypeObject category, const std::string& groupKey, int32_t index) const {
  const IndexTable* table = FindGroup(category, groupKey);
  if (!table) return false;
  auto it = table->find(index);
  // Only the value 1 counts as unlocked; any other stored number reads as locked.
  return it != table->end() && it->second == 1;
}

void UserData::OnBuy(TypeObject category, const std::string& groupKey, int32_t index) {
  GroupFor(category, groupKey)[index] = 1;
  if (SaveManager* save = SaveManager::instance.Get()) save->SaveUserData();
}

void UserData::OnUnlockMap(int32_t mapId) {
  // An unknown id is not added, unlike in OnBuy, because there would be no map data to go with it.
  if (auto it = maps.find(mapId); it != maps.end()) it->second.isUnlock = true;
  if (SaveManager* save = SaveManager::instance.Get()) save->SaveUserData();
}

// An unknown currency has balance 0, the same as one that is spent.
int32_t UserData::GetCurrency(const std::string& currencyId) const {
  auto it = Currencies.find(currencyId);
  return it == Currencies.end() ? 0 : it->second.startAmount;
}

// ---------------------------------------------------------------------------------------------
// Saved form

namespace {

Json MapToJson(const MapData& m) {
  return Json{{"id", m.id}, {"isUnlock", m.isUnlock}, {"isHide", m.isHide}, {"mapName", m.mapName}};
}

// Reads one saved record, collecting problems with the path of each.
struct Reader {
  std::vector<std::string>& errors;

  void Fail(const std::string& path, const std::string& message) { errors.push_back("'" + path + "': " + message); }

  bool Object(const Json& j, const std::string& path) {
    if (j.is_object()) return true;
    Fail(path, std::string("expected an object, got ") + j.type_name());
    return false;
  }
  // Whole numbers only: the library's own conversion would take 1e300 or 2^64-1 into an int,
  // the first undefined, the second wrapped to -1.
  std::optional<int32_t> Int(const Json& j, const std::string& path) {
    // The JSON parser stores non-negative whole numbers as unsigned and negative ones as signed,
    // so both kinds are tested. The unsigned test must come first, because is_number_integer is
    // true for unsigned values too. 2147483648 fails the limit and drops to the error below, as
    // does 3.0, which is a float.
    if (j.is_number_unsigned()) {
      if (j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int32_t>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    }
    Fail(path, "expected a 32-bit integer");
    return std::nullopt;
  }
  std::optional<int32_t> IntKey(const std::string& key, const std::string& path) {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    // The whole key must be consumed: "12" gives 12, while "12x" stops early and is refused. A
    // number too large for 32 bits is reported through ec.
    if (ec == std::errc() && end == key.data() + key.size() && !key.empty()) return v;
    Fail(path, "key '" + key + "' is not an integer");
    return std::nullopt;
  }
  template <class T> void Optional(const Json& parent, const char* field, const std::string& path, T& out) {
    auto it = parent.find(field);
    // A missing or null field is no error; out keeps the value it came with, so callers set their
    // defaults first.
    if (it == parent.end() || it->is_null()) return;
    std::string fieldPath = path.empty() ? std::string(field) : path + "." + field;
    if constexpr (std::is_same_v<T, int32_t>) {
      if (auto v = Int(*it, fieldPath)) out = *v;
    } else {
      // The library throws on a type mismatch; catching it here turns the exception into one more
      // collected problem and lets reading go on.
      try {
        out = it->template get<T>();
      } catch (const nlohmann::json::exception&) {
        Fail(fieldPath, std::string("wrong type: ") + it->type_name());
      }
    }
  }
};

}  // namespace

Json UserData::ItemsToJson() const {
  Json out = Json::object();
  for (auto& [category, groups] : items) {
    Json g = Json::object();
    for (auto& [key, table] : groups) {
      Json t = Json::object();
      // The map iterates by number and ordered_json keeps insertion order, so index 2 is written
      // before 10, which sorting the keys as text would reverse.
      for (auto& [index, value] : table) t[std::to_string(index)] = value;
      g[key] = std::move(t);
    }
    out[std::to_string(static_cast<int>(category))] = std::move(g);
  }
  return out;
}

Json UserData::ToJson() const {
  Json out;
  out["userName"] = userName;
  out["currency"] = currency ? Json{{"id", currency->id}, {"amount", currency->amount}} : Json(nullptr);
  out["items"] = ItemsToJson();
  Json cur = Json::object();
  for (auto& [id, c] : Currencies)
    cur[id] = Json{{"id", c.id}, {"startAmount", c.startAmount}, {"name", c.name}, {"symbol", c.symbol}};
  out["Currencies"] = std::move(cur);
  Json m = Json::object();
  for (auto& [id, map] : maps) m[std::to_string(id)] = MapToJson(map);
  out["maps"] = std::move(m);
  return out;
}

std::optional<UserData> UserData::FromJson(const Json& json, std::vector<std::string>& errors) {
  // The caller's list may already hold messages, so success is judged by growth from this size and
  // not by the list being empty.
  size_t before = errors.size();
  Reader r{errors};
  UserData d;
  if (!r.Object(json, "(top)")) return std::nullopt;
  r.Optional(json, "userName", "", d.userName);
  if (auto it = json.find("currency"); it != json.end() && !it->is_null() && r.Object(*it, "currency")) {
    InGameCurrency c;
    r.Optional(*it, "id", "currency", c.id);
    r.Optional(*it, "amount", "currency", c.amount);
    d.currency = c;
  }
  if (auto it = json.find("items"); it != json.end() && !it->is_null() && r.Object(*it, "items")) {
    for (auto& [categoryKey, groups] : it->items()) {
      std::string path = "items." + categoryKey;
      auto category = r.IntKey(categoryKey, path);
      // IntKey accepts any 32-bit number, but categories run from 0 to 9. A key of "12" is
      // reported here and skipped below, before it could be cast to the enumeration.
      if (category && !IsTypeObjectValue(*category)) r.Fail(path, "not a catalogue category");
      if (!category || !IsTypeObjectValue(*category) || !r.Object(groups, path)) continue;
      for (auto& [groupKey, table] : groups.items()) {
        std::string gpath = path + "." + groupKey;
        if (!r.Object(table, gpath)) continue;
        // The group is created before its indices are read, so an empty group survives loading and
        // the stored group order is kept.
        IndexTable& out = d.GroupFor(static_cast<TypeObject>(*category), groupKey);
        for (auto& [indexKey, value] : table.items()) {
          auto index = r.IntKey(indexKey, gpath + "." + indexKey);
          auto v = r.Int(value, gpath + "." + indexKey);
          // A bad key or value skips just this entry; the loop continues so that one pass reports
          // every problem.
          if (index && v) out[*index] = *v;
        }
      }
    }
  }
  if (auto it = json.find("Currencies"); it != json.end() && !it->is_null() && r.Object(*it, "Currencies")) {
    for (auto& [id, c] : it->items()) {
      std::string path = "Currencies." + id;
      if (!r.Object(c, path)) continue;
      InGameCurrencySetting s;
      // The table key stands in for the id when the entry has none of its own. Lookups go by the
      // key in either case.
      s.id = id;
      r.Optional(c, "id", path, s.id);
      r.Optional(c, "startAmount", path, s.startAmount);
      r.Optional(c, "name", path, s.name);
      r.Optional(c, "symbol", path, s.symbol);
      d.Currencies[id] = s;
    }
  }
  if (auto it = json.find("maps"); it != json.end() && !it->is_null() && r.Object(*it, "maps")) {
    for (auto& [idKey, m] : it->items()) {
      std::string path = "maps." + idKey;
      auto id = r.IntKey(idKey, path);
      if (!id || !r.Object(m, path)) continue;
      MapData map;
      // The key is the default here as well, and the map is stored under it even if the entry's
      // own id differs.
      map.id = *id;
      r.Optional(m, "id", path, map.id);
      r.Optional(m, "isUnlock", path, map.isUnlock);
      r.Optional(m, "isHide", path, map.isHide);
      r.Optional(m, "mapName", path, map.mapName);
      d.maps[*id] = map;
    }
  }
  // One problem anywhere rejects the whole record, so a partly read one is never returned and
  // later saved over the player's progress.
  if (errors.size() != before) return std::nullopt;
  return d;
}
