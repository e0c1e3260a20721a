/*
 * Parses the command line, then either stops early or runs the game, whose result is the exit
 * code.
 */
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/AppHooks.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::AppOptions options;
  std::string error;
  if (!app::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "zeph: %s\nrun 'zeph --help' for the options\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  // The options are moved from here, so don't read them afterwards.
  app::App game(std::move(options), app::MakeAppHooks());
  return game.Run();
}
