#pragma once
// The test-build switch, stored as the resource "BuildSettings".
#include <memory>

namespace Tovak::Zeph {

class BuildSettingsAsset {
 public:
  // A newly created asset marks a test build; the shipped resource says otherwise.
  bool isTestBuild = true;

  // Loads the resource "BuildSettings"; null when it is missing or malformed.
  static std::shared_ptr<BuildSettingsAsset> Load();
};

}  // namespace Tovak::Zeph
