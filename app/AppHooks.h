#pragma once
// The points where engine modules plug into the app. Each is optional; AppHooks.cpp fills in
// those whose modules are in the build.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/InputScript.h"

namespace app {

struct AppOptions;

struct AppHooks {
  // Before the first scene loads, with the data directory made: preferences, the service
  // stand-ins' settings file (--services), the test-build switch. False with `error` set stops
  // the run (exit code 1).
  std::function<bool(const AppOptions& options, const std::string& dataDir, std::string& error)> configure;
  // Finds an interface element's screen centre for the script's "click".
  engine::InputScript::ElementLocator locateElement;
  // Writes the last frame as PNG (--screenshot). False with `error` set when it cannot.
  std::function<bool(const std::string& path, std::string& error)> captureScreenshot;
  // Adds the game's own keys to the state dump (--dump-state).
  std::function<void(nlohmann::ordered_json& state)> extendState;
};

AppHooks MakeAppHooks();

}  // namespace app
