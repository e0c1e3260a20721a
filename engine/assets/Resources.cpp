#include "engine/assets/Resources.h"

namespace engine {

std::vector<std::string> Resources::KeysBelow(const std::string& folder) {
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<std::string> out;
  for (auto& key : AssetRegistry::Current().Keys())
    if (key.rfind(prefix, 0) == 0) out.push_back(key);
  return out;
}

std::shared_ptr<Object> Resources::LoadUnlessTemplate(const std::string& key) {
  // Templates below the folder are simply not objects of the asked type.
  AssetRegistry& r = AssetRegistry::Current();
  return r.IsPrefab(key) ? nullptr : r.Load<Object>(key);
}

}  // namespace engine
