#pragma once
// The test-build switch, stored as the resource "BuildSettings".
#include <memory>

#include "engine/assets/DataAsset.h"

namespace engine {
class AssetRegistry;
}

namespace Tovak::Zeph {

class BuildSettingsAsset : public engine::DataAsset {
 public:
  // A newly created asset marks a test build; the shipped resource says otherwise.
  bool isTestBuild = true;

  // The resource "BuildSettings"; null when it is missing or malformed.
  static std::shared_ptr<BuildSettingsAsset> Load();
  // Teaches the registry to read these assets ("$type": "BuildSettingsAsset").
  static void Register(engine::AssetRegistry& registry);
};

}  // namespace Tovak::Zeph
