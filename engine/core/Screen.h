#pragma once
// The size of the screen (the window, or the headless frame) in pixels and its density.
namespace engine {

struct ScreenState {
  int width = 1080 / 2;
  int height = 1920 / 2;
  float dpi = 160.0f;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Called by the app when the window or the headless frame size is known or changes.
  static void Set(int width, int height, float dpi);
};

}  // namespace engine
