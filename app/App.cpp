#include "app/App.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/EventPump.h"
#include "app/FramePacer.h"
#include "app/StateDump.h"
#include "content/ContentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Display.h"
#include "engine/storage/Storage.h"

namespace app {

namespace {

constexpr float kHeadlessDpi = 160.0f;
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr uint64_t kHeadlessSeed = 1;

void Report(const std::string& message) { std::fprintf(stderr, "zeph: %s\n", message.c_str()); }

// Resident memory from the kernel's own count (Linux and Android), for soak runs.
void ReportMemory(double unscaledTime) {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  bool read = f && std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  if (f) std::fclose(f);
  if (!read) return;
  long kb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
  std::fprintf(stderr, "zeph: memory at %.0f s: %ld KiB resident\n", unscaledTime, kb);
}

// The part of the first display that windows may use (without task bars), or nothing.
WindowSize UsableBounds() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
  return {r.w, r.h};
}

// SDL is shut down on every way out of Run.
struct SdlSession {
  bool ok;
  explicit SdlSession(Uint32 flags) : ok(SDL_Init(flags) == 0) {}
  ~SdlSession() { SDL_Quit(); }
};

}  // namespace

App::App(AppOptions options, AppHooks hooks) : options_(std::move(options)), hooks_(std::move(hooks)) {}

bool App::PrepareDataDir(std::string& error) {
  if (options_.dataDir) {
    dataDir_ = *options_.dataDir;
  } else {
    dataDir_ = engine::Storage::DefaultDataDir("", "zeph").string();
    if (dataDir_.empty()) {
      error = std::string("no user data directory (") + SDL_GetError() + "); pass --data-dir DIR";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec || !std::filesystem::is_directory(dataDir_)) {
    error = dataDir_ + ": cannot create the data directory" + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  return true;
}

bool App::StopAfterThisFrame(long long frames, double unscaledTime) const {
  if (options_.frames && frames >= *options_.frames) return true;
  // A hair of slack: the clock sums float deltas.
  if (options_.seconds && unscaledTime + 1e-6 >= *options_.seconds) return true;
  return false;
}

int App::Run() {
  const bool headless = options_.headless;
  const bool wantsWindow = !headless || options_.render;
  if (headless) {
    // No sound device is needed or wanted: the mixer runs on the dummy driver, or on "disk"
    // when a test asked for it to capture the samples.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "disk") SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Rendering headless needs no X server: SDL's offscreen driver gives a GL context of its own.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  SdlSession sdl(SDL_INIT_EVENTS | SDL_INIT_TIMER | (wantsWindow ? SDL_INIT_VIDEO : 0u));
  if (!sdl.ok) {
    Report(std::string("cannot start SDL: ") + SDL_GetError());
    if (wantsWindow) Report("without a display, run headless: zeph --headless --frames 120 --dump-state out.json");
    return 1;
  }

  std::string error;
  if (options_.services && !std::filesystem::is_regular_file(*options_.services)) {
    Report("--services: cannot read '" + *options_.services + "'");
    return 2;
  }
  if (!PrepareDataDir(error)) {
    Report(error);
    return 1;
  }

  uint64_t seed = options_.seed ? *options_.seed : headless ? kHeadlessSeed : SDL_GetPerformanceCounter();
  // The display outlives the runtime, so whatever the game holds on the GPU goes while its
  // context is still there. The renderer draws through the display's GL context; without one
  // it stays on the null backend.
  std::unique_ptr<engine::Display> display;
  engine::Runtime runtime(seed);
  // Preferences load before any scene code can read them.
  if (!runtime.GetSystem<engine::Storage>().SetDataDir(dataDir_)) {
    Report(dataDir_ + ": cannot keep preferences in this directory");
    return 1;
  }

  WindowSize size = options_.size ? *options_.size : headless ? kDefaultHeadlessSize : kDefaultWindowSize;
  if (wantsWindow) {
    if (!headless) {
      WindowSize fitted = FitInside(size, UsableBounds());
      if (!(fitted == size))
        engine::Log::Info("zeph: a ", size.width, "x", size.height, " window does not fit the display; opening ",
                          fitted.width, "x", fitted.height);
      size = fitted;
    }
    engine::DisplayOptions displayOptions;
    displayOptions.width = size.width;
    displayOptions.height = size.height;
    displayOptions.offscreen = headless;
    displayOptions.title = "zeph";
    display = engine::Display::Create(displayOptions, &error);
    if (!display) {
      Report("cannot open a window: " + error);
      if (!headless) Report("without a display, run headless: zeph --headless --frames 120 --dump-state out.json");
      return 1;
    }
    engine::Log::Info("zeph: ", display->glVersion());
    // The window's frame is gone once shown; keep a copy for the screenshot at exit.
    if (options_.screenshot && !headless) display->KeepFrames(true);
  } else {
    engine::Screen::Set(size.width, size.height, kHeadlessDpi);
  }

  // Silent (the null backend) when no device opens; headless runs use the dummy driver.
  runtime.GetSystem<engine::AudioSystem>().OpenDevice();
  engine::Input& input = runtime.GetSystem<engine::Input>();
  EventPump pump(runtime, input, display ? display->window() : nullptr);

  content::RegisterAll();
  if (hooks_.configure && !hooks_.configure(options_, dataDir_, error)) {
    Report(error);
    return 1;
  }

  engine::InputScript* script = nullptr;
  if (options_.script) {
    script = &runtime.GetSystem<engine::InputScript>();
    if (!script->Load(*options_.script, error)) {
      Report(error);
      return 1;
    }
    script->SetElementLocator(hooks_.locateElement);
  }

  const auto& order = runtime.scenes().BuildOrder();
  std::string sceneKey = options_.scene ? *options_.scene : order.empty() ? std::string() : order.front();
  if (!runtime.scenes().IsRegistered(sceneKey)) {
    std::string known;
    for (const auto& k : order) known += (known.empty() ? "" : ", ") + k;
    Report(sceneKey.empty() ? std::string("no scene is registered")
                            : "unknown scene '" + sceneKey + "' (scenes: " + known + ")");
    return 2;
  }
  runtime.scenes().LoadImmediate(sceneKey);

  int exitCode = 0;
  double nextMemoryReport = 0;
  FramePacer pacer;
  if (display && !headless) pacer.SetDisplay(display->refreshRate(), display->vsync());
  for (;;) {
    if (display && !headless && !display->SetSwapInterval(pacer.SwapInterval(engine::Application::targetFrameRate())))
      pacer.SetDisplay(display->refreshRate(), false);
    double realDelta = pacer.Tick();
    if (!pump.Pump()) break;
    runtime.RunFrame(headless ? kHeadlessFrame : static_cast<float>(realDelta));
    if (display) display->Present();
    if (script && script->failed()) {
      Report(script->error());
      exitCode = 1;
      break;
    }
    if (options_.memoryEvery && runtime.time().unscaledTime + 1e-6 >= nextMemoryReport) {
      ReportMemory(runtime.time().unscaledTime);
      nextMemoryReport += *options_.memoryEvery;
    }
    if (runtime.QuitRequested() || StopAfterThisFrame(runtime.time().frameCount, runtime.time().unscaledTime)) break;
    if (!headless) pacer.WaitForNextFrame(engine::Application::targetFrameRate());
  }

  if (options_.screenshot) {
    if (!hooks_.captureScreenshot) {
      Report("--screenshot: this build has no renderer to capture a frame with");
      exitCode = 1;
    } else if (!hooks_.captureScreenshot(*options_.screenshot, error)) {
      Report(error);
      exitCode = 1;
    }
  }
  if (options_.dumpState) {
    auto state = CaptureState(runtime, runtime.GetSystem<engine::Storage>().prefs().All());
    if (hooks_.extendState) hooks_.extendState(state);
    if (!WriteJsonFile(*options_.dumpState, state, error)) {
      Report(error);
      exitCode = 1;
    }
  }
  return exitCode;
}

}  // namespace app
