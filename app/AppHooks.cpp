#include "app/AppHooks.h"

#include <filesystem>
#include <optional>

#include "app/AppOptions.h"
#include "content/ContentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "sandbox/SandboxStateDump.h"

namespace app {

namespace {

// The service stand-ins: --services FILE, else <data>/services.json, else the defaults.
bool ConfigureServices(const AppOptions& options, const std::string& dataDir, std::string& error) {
  std::optional<std::filesystem::path> file;
  if (options.services) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*options.services, ec)) {
      error = *options.services + ": --services: no such file";
      return false;
    }
    file = *options.services;
  }
  engine::Services::Get().Configure(engine::ServiceSettings::Resolve(file, dataDir), dataDir, options.headless);
  return true;
}

}  // namespace

// Modules add their part here as they arrive (the renderer its capture, storage and services
// their set-up).
AppHooks MakeAppHooks() {
  AppHooks hooks;
  hooks.configure = [](const AppOptions& options, const std::string& dataDir, std::string& error) {
    // Preferences and saves live in the data directory from the first frame on.
    if (!engine::Prefs::SetDataDir(dataDir)) {
      error = dataDir + ": cannot keep preferences there";
      return false;
    }
    content::ApplyBuildSettings(options.testBuild);
    return ConfigureServices(options, dataDir, error);
  };
  hooks.locateElement = engine::UiSystem::LocateElement;
  hooks.captureScreenshot = [](const std::string& path, std::string& error) {
    if (engine::Renderer::Screenshot(path)) return true;
    error = "--screenshot: cannot write the last frame to '" + path + "'";
    return false;
  };
  hooks.extendState = SandboxStateDump::Write;
  return hooks;
}

}  // namespace app
