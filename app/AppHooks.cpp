#include "app/AppHooks.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace app {

// Modules add their part here as they arrive (the renderer its capture, storage and services
// their set-up).
AppHooks MakeAppHooks() {
  AppHooks hooks;
  hooks.locateElement = [](std::string_view name) -> std::optional<engine::Vec2> {
    auto* ui = engine::Runtime::Current().FindSystem<engine::UiSystem>();
    if (!ui) return std::nullopt;
    engine::RectTransform* rect = ui->FindElement(std::string(name));
    if (!rect) return std::nullopt;
    return rect->ScreenCenter();
  };
  hooks.captureScreenshot = [](const std::string& path, std::string& error) {
    if (engine::Renderer::Screenshot(path)) return true;
    error = "--screenshot: cannot write the last frame to '" + path + "'";
    return false;
  };
  return hooks;
}

}  // namespace app
