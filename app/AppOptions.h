#pragma once
// The command line of `zeph`: what to run (window or headless), for how long, with which input
// script and seed, and what to write at exit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowSize.h"

namespace app {

struct AppOptions {
  bool help = false;
  bool headless = false;
  bool render = false;     // headless with the GL backend on an offscreen surface
  bool testBuild = false;  // run as a test build (development switches of the game)
  std::optional<std::string> dataDir;
  std::optional<uint64_t> seed;
  std::optional<long long> frames;
  std::optional<double> seconds;  // of unscaled time
  std::optional<double> memoryEvery;  // report resident memory every so many unscaled seconds
  std::optional<std::string> script;
  std::optional<std::string> dumpState;
  std::optional<std::string> screenshot;
  std::optional<std::string> services;
  std::optional<std::string> scene;
  // The window's size (fitted to the display) or the headless screen's; the defaults otherwise.
  std::optional<WindowSize> size;
};

// Parses `args` (without the program name). On failure returns false and sets `error` to a
// message for the user; the caller exits with code 2.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

// The --help text.
std::string UsageText();

}  // namespace app
