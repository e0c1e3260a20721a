/*
 * Reads the pools' templates from data and copies the projectile and tool sets into their pools.
 * Objects are read first, by category, group and item order, then compared with the catalogue when
 * a config is given, and projectiles and tools follow. A null stands for something not built yet
 * and becomes an empty template, so positions keep matching catalogue indexes. Bad entries are
 * reported through the reader and the loops carry on with the next one, so one load can report
 * several.
 */
#include "sandbox/PoolTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/ToolPooling.h"

// The assignment replaces the pool's whole list, so templates it held before are dropped.
void PoolTemplates::Apply(ProjectilePooling& pool) const { pool.temps = projectiles; }

void PoolTemplates::Apply(ToolPooling& pool) const { pool.tempObjs = tools; }

namespace {

using engine::DataReader;

// A template key, or null for an item not built yet.
engine::Prefab ReadTemplate(engine::AssetRegistry& registry, const DataReader& list, const std::string& field,
                            const engine::DataJson& value) {
  // Null and bad values both give an empty template, but only the bad ones are reported.
  if (value.is_null()) return {};
  if (!value.is_string()) {
    list.Error(field, "expected a template key or null");
    return {};
  }
  std::string key = value.get<std::string>();
  if (!registry.IsPrefab(key)) {
    list.Error(field, "no template '" + key + "'");
    return {};
  }
  return registry.GetPrefab(key);
}

void ReadObjects(engine::AssetRegistry& registry, PoolTemplates& t, const DataReader& r) {
  DataReader objects = r.Child("objects");
  for (auto& [categoryName, groups] : r.Members("objects")) {
    auto category = TypeObjectFromName(categoryName);
    if (!category) {
      r.Error("objects." + categoryName, "'" + categoryName + "' is not a catalogue category");
      continue;
    }
    // The category's entry is made before the null test, so a category not built yet is present
    // but has no groups.
    auto& out = t.objects[*category];
    if (groups.json().is_null()) continue;  // a whole category not built yet
    for (auto& [groupKey, list] : objects.Members(categoryName)) {
      auto& templates = out[groupKey];
      if (list.json().is_null()) continue;  // a whole group not built yet: sized from the catalogue
      if (!list.json().is_array()) {
        groups.Error(groupKey, "expected a list of template keys, or null");
        continue;
      }
      const auto& items = list.json();
      // An item that is null or bad still takes a place: in a list of key, null, key, the last
      // stays at index 2, where a lookup by item index expects it.
      for (size_t i = 0; i < items.size(); ++i)
        templates.push_back(ReadTemplate(registry, groups, groupKey + "[" + std::to_string(i) + "]", items[i]));
    }
  }
}

// Every catalogue item must have its place (a template, or null while its kind is not built):
// a whole group given as null is sized to the catalogue's group here.
void CheckAgainstCatalogue(PoolTemplates& t, const DataReader& r, const ConfigSO& config) {
  // Without an objects node this is an empty value, so each catalogue item below is reported as
  // having no template.
  const auto& json = r.json().contains("objects") ? r.json()["objects"] : engine::DataJson();
  for (auto& category : config.itemDatas)
    for (auto& group : category.groups)
      for (size_t i = 0; i < group.items.size(); ++i) {
        const ItemData& item = *group.items[i];
        // The category an item spawns under can differ from its catalogue category, so templates
        // are looked up by the first while the error message names both.
        TypeObject pooled = ConfigSO::SpawnCategory(category.type, item);
        std::string name = TypeObjectName(pooled);
        const engine::DataJson* node = json.is_object() && json.contains(name) ? &json[name] : nullptr;
        // A null on the whole category or on just this group counts as not built.
        bool notBuilt = node && (node->is_null() || (node->is_object() && node->contains(group.key) &&
                                                     (*node)[group.key].is_null()));
        if (notBuilt) {
          auto& list = t.objects[pooled][group.key];
          // Three items grow the list to 1, 2 and then 3 empty templates. It is never shortened,
          // so places already there are kept.
          if (list.size() <= i) list.resize(i + 1);
          continue;
        }
        auto c = t.objects.find(pooled);
        // count guards at, which would throw for a missing group. An empty template counts as
        // listed, since only its place matters, and templates beyond the catalogue's items pass
        // unreported.
        bool listed = c != t.objects.end() && c->second.count(group.key) && c->second.at(group.key).size() > i;
        if (!listed)
          r.Error("objects", "the catalogue item " + TypeObjectName(category.type) + "/" + group.key + "[" +
                                 std::to_string(i) + "] ('" + item.title + "') has no template under '" + name +
                                 "." + group.key + "[" + std::to_string(i) + "]' (null if its kind is not built yet)");
      }
}

}  // namespace

void PoolTemplates::Register(engine::AssetRegistry& registry) {
  registry.RegisterDataType<PoolTemplates>("PoolTemplates", [&registry](PoolTemplates& t, const DataReader& r) {
    ReadObjects(registry, t, r);
    // Must follow ReadObjects, because the check reads the lists it filled and sizes the groups it
    // left empty.
    if (auto config = r.Ref<ConfigSO>("config")) CheckAgainstCatalogue(t, r, *config);
    if (r.Has("projectiles"))
      for (auto& p : r.Elements("projectiles")) t.projectiles.push_back(ReadTemplate(registry, p, "", p.json()));
    if (!r.Has("tools")) return;
    for (auto& [id, value] : r.Members("tools")) {
      int toolId = 0;
      try {
        // stoi throws for text that does not begin with a number and for values outside the range
        // of int; either way the entry is reported and skipped.
        toolId = std::stoi(id);
      } catch (const std::exception&) {
        r.Error("tools." + id, "a tool id is an integer");
        continue;
      }
      // Stored by id and not by position, so tool ids may have gaps and come in any order.
      t.tools[toolId] = ReadTemplate(registry, r.Child("tools"), id, value.json());
    }
  });
}
