#include "app/AppHooks.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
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
  hooks.locateElement = [](std::string_view name) -> std::optional<engine::Vec2> {
    auto* ui = engine::Runtime::Current().FindSystem<engine::UiSystem>();
    if (!ui) return std::nullopt;
    engine::RectTransform* rect = ui->FindElement(std::string(name));
    if (!rect) return std::nullopt;
    return rect->ScreenCenter();
  };
  return hooks;
}

}  // namespace app
