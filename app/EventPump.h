#pragma once
// Drains SDL's event queue once a frame and hands each event to the part of the engine it
// concerns: pointer, finger and key events to Input, focus and background changes to the
// runtime, size changes to the screen.
#include <SDL.h>

#include <map>

namespace engine {
class Input;
class Runtime;
}  // namespace engine

namespace app {

class EventPump {
 public:
  // `window` may be null (headless): then only quit and app-lifecycle events matter.
  EventPump(engine::Runtime& runtime, engine::Input& input, SDL_Window* window);

  // Handles every pending event. Returns false once the app was asked to quit.
  bool Pump();
  void Handle(const SDL_Event& e);
  bool quit() const { return quit_; }

 private:
  void UpdateScreen();
  void WindowSize(int& w, int& h) const;
  void DrawableSize(int& w, int& h) const;
  // Window coordinates (top-left origin) to pixels with the origin at the bottom left.
  float PixelX(float x) const;
  float PixelY(float y) const;
  int FingerSlot(SDL_FingerID id, bool create);

  engine::Runtime& runtime_;
  engine::Input& input_;
  SDL_Window* window_;
  std::map<SDL_FingerID, int> fingers_;
  bool quit_ = false;
};

}  // namespace app
