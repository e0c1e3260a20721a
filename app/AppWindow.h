#pragma once
// The SDL window and its GL context (OpenGL 3.3 core, else OpenGL ES 3.0): everything the app
// needs to show a frame. Kept apart so a renderer-owned display can take its place.
#include <string>

struct SDL_Window;

namespace app {

class AppWindow {
 public:
  AppWindow() = default;
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  // Opens the window (hidden for offscreen rendering). False with `error` set on failure.
  bool Open(const std::string& title, int width, int height, bool hidden, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Clears the back buffer; the renderer draws over it.
  void Clear();
  void Present();

  // Size in window coordinates (mouse events) and in pixels (drawing); they differ on HiDPI.
  void WindowSize(int& w, int& h) const;
  void DrawableSize(int& w, int& h) const;
  SDL_Window* window() const { return window_; }
  // "OpenGL 3.3 core" or "OpenGL ES 3.0", and the driver's version string.
  const std::string& contextDescription() const { return description_; }

 private:
  bool TryCreate(const std::string& title, int width, int height, bool hidden, bool es, std::string& error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string description_;
};

}  // namespace app
