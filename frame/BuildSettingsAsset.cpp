/*
 * Connects the test-build switch to the asset system: Register supplies the reader that fills an
 * asset from its data, and Load fetches the one resource stored under a fixed name.
 */
#include "frame/BuildSettingsAsset.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "engine/assets/Resources.h"

namespace Tovak::Zeph {

std::shared_ptr<BuildSettingsAsset> BuildSettingsAsset::Load() {
  auto& registry = engine::AssetRegistry::Current();
  if (!registry.Contains("BuildSettings")) return nullptr;  // missing: not a test build, no message
  return engine::Resources::Load<BuildSettingsAsset>("BuildSettings");
}

void BuildSettingsAsset::Register(engine::AssetRegistry& registry) {
  // True is the fallback, the same value a newly created asset starts with.
  registry.RegisterDataType<BuildSettingsAsset>("BuildSettingsAsset", [](BuildSettingsAsset& a, const engine::DataReader& r) {
    a.isTestBuild = r.Get<bool>("isTestBuild", true);
  });
}

}  // namespace Tovak::Zeph
