#include "frame/BuildSettingsAsset.h"

namespace Tovak::Zeph {

std::shared_ptr<BuildSettingsAsset> BuildSettingsAsset::Load() { return nullptr; }

}  // namespace Tovak::Zeph
