#pragma once
// The place frames go: an SDL window with a GL context that frames are drawn into directly, or
// (offscreen) a hidden window whose context renders into a framebuffer of the requested size. Creating one gives the current
// runtime's renderer the GL backend and sets the screen size; destroying it hands the renderer
// back to the null backend before the context goes.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct DisplayOptions {
  int width = 960;
  int height = 540;
  bool offscreen = false;
  bool vsync = true;
  // Multisampling of the window or of the offscreen frame (0 or 1: none); less where the GPU
  // offers less.
  int samples = 4;
  // Try an OpenGL ES 3.0 context before a desktop 3.3 core one (always so on Android).
  bool preferGles = false;
  std::string title = "zeph";
};

class Display {
 public:
  // Null with `error` set when no window or GL context can be made.
  static std::unique_ptr<Display> Create(const DisplayOptions& options, std::string* error = nullptr);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Shows the last frame in the window (nothing to do offscreen) and follows window resizes.
  void Present();
  // Refreshes per frame while vsync is on (a 60 fps target on 120 Hz: 2); false when vsync is
  // off or the driver refuses.
  bool SetSwapInterval(int interval);
  // Keeps a copy of every frame before it is shown, so the last one can be read back
  // (--screenshot with a window).
  void KeepFrames(bool keep);
  int swapInterval() const { return swapInterval_; }
  bool vsync() const { return vsync_; }
  // The display's refresh rate in Hz (0: unknown or offscreen).
  int refreshRate() const { return refreshRate_; }
  // Samples per pixel of the frame (0: not multisampled).
  int samples() const { return samples_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool offscreen() const { return offscreen_; }
  bool gles() const { return gles_; }
  const std::string& glVersion() const { return version_; }
  SDL_Window* window() const { return window_; }

 private:
  Display() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool offscreen_ = false;
  bool gles_ = false;
  bool vsync_ = false;
  int swapInterval_ = 0;
  int refreshRate_ = 0;
  int samples_ = 0;
  std::string version_;
};

}  // namespace engine
