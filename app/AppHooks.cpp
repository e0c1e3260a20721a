#include "app/AppHooks.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace app {

// Modules add their part here as they arrive (the renderer its capture, storage and services
// their set-up).
AppHooks MakeAppHooks() {
  AppHooks hooks;
  hooks.configure = [](const AppOptions&, const std::string& dataDir, std::string& error) {
    // Preferences and saves live in the data directory from the first frame on.
    if (!engine::Prefs::SetDataDir(dataDir)) {
      error = dataDir + ": cannot keep preferences there";
      return false;
    }
    return true;
  };
  hooks.locateElement = engine::UiSystem::LocateElement;
  return hooks;
}

}  // namespace app
