#pragma once
// The running game: sets up SDL, the window (or none), the runtime and the first scene, runs
// frames until told to stop, and writes what was asked for at exit.
#include <string>

#include "app/AppHooks.h"
#include "app/AppOptions.h"

namespace app {

class App {
 public:
  App(AppOptions options, AppHooks hooks);
  // Returns the process exit code.
  int Run();

 private:
  bool PrepareDataDir(std::string& error);
  bool StopAfterThisFrame(long long frames, double unscaledTime) const;

  AppOptions options_;
  AppHooks hooks_;
  std::string dataDir_;
};

}  // namespace app
