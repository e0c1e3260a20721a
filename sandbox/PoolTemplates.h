#pragma once
// The templates the pools make objects, projectiles and tools from, as content lists them:
// object templates mirror the catalogue (category, group key, index); a null stands for an
// item whose kind is not built yet. Loading checks that every catalogue item has its place.
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "sandbox/ObjectorPooling.h"

namespace engine {
class AssetRegistry;
}
class ConfigSO;
class ProjectilePooling;
class ToolPooling;

class PoolTemplates : public engine::DataAsset {
 public:
  std::map<TypeObject, ObjectorPooling::TemplateGroups> objects;
  std::vector<engine::Prefab> projectiles;
  std::map<int, engine::Prefab> tools;

  // Hands the templates to the pools (before they wake).
  void Apply(ObjectorPooling& pool) const { pool.temps = objects; }
  void Apply(ProjectilePooling& pool) const;
  void Apply(ToolPooling& pool) const;

  // "$type": "PoolTemplates".
  static void Register(engine::AssetRegistry& registry);
};
