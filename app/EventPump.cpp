/*
 * Drains SDL's event queue on each Pump() and passes it on as runtime state (quit, pause, focus),
 * screen size and queued input. Handle() works in two stages: application and window events first,
 * then pointer, finger and key input, which is dropped when there is no window. Positions are
 * converted from SDL's top-left origin to drawable pixels counted from the bottom left. `fingers_`
 * ties SDL's finger ids to small slots from finger down until finger up or loss of focus.
 */
#include "app/EventPump.h"

#include <cctype>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace app {

namespace {

// SDL's left, middle, right (1, 2, 3) to the engine's 0 (left), 1 (right), 2 (middle).
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  // tolower() is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

EventPump::EventPump(engine::Runtime& runtime, engine::Input& input, SDL_Window* window)
    : runtime_(runtime), input_(input), window_(window) {
  // Sets the screen size at once, without waiting for a first resize event.
  UpdateScreen();
}

// Events queued behind a quit are still handled in the same call. `quit_` is never reset here, so
// later calls return false too.
bool EventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return !quit_;
}

void EventPump::WindowSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void EventPump::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void EventPump::UpdateScreen() {
  if (!window_) return;
  int w = 0, h = 0;
  DrawableSize(w, h);
  float dpi = 0;
  // An unknown density is passed on as 0.
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
  engine::Screen::Set(w, h, dpi);
}

float EventPump::PixelX(float x) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  WindowSize(ww, wh);
  DrawableSize(dw, dh);
  // Scales by the ratio of drawable to window width: 100 in a window 800 wide with 1600 pixels
  // becomes 200. A zero width would divide by zero, so x is then left as it is.
  return ww > 0 ? x * static_cast<float>(dw) / static_cast<float>(ww) : x;
}

// Scales like PixelX, then flips the axis: y 100 in a window 600 high with 1200 pixels scales to
// 200 and becomes 1000.
float EventPump::PixelY(float y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  WindowSize(ww, wh);
  DrawableSize(dw, dh);
  float scaled = wh > 0 ? y * static_cast<float>(dh) / static_cast<float>(wh) : y;
  return static_cast<float>(dh) - scaled;
}

// Returns -1 for an unknown finger unless `create` is set, which Handle() does only for a finger
// down.
int EventPump::FingerSlot(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest free number, so finger ids stay small as the game expects.
  int slot = 0;
  // Rescans the map after every step, as its order says nothing about the slots. With 0 and 2 in
  // use, 0 is taken, 1 is not, and the new finger gets 1.
  for (bool taken = true; taken; ) {
    taken = false;
    for (auto& [sdlId, s] : fingers_)
      if (s == slot) taken = true;
    if (taken) ++slot;
  }
  fingers_[id] = slot;
  return slot;
}

void EventPump::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      runtime_.SetApplicationPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      runtime_.SetApplicationPaused(false);
      break;
    case SDL_WINDOWEVENT:
      if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: runtime_.SetApplicationFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          runtime_.SetApplicationFocused(false);
          // Releases that happen outside the window never reach us.
          input_.QueueReleaseAll();
          // Later motion or release of these fingers finds no slot and is dropped until they touch
          // down again.
          fingers_.clear();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(); break;
        default: break;
      }
      break;
    default: break;
  }
  // Quit and pause above work without a window; the input below needs one to scale its positions.
  if (!window_) return;

  switch (e.type) {
    // Touches arrive twice, as fingers and as a synthesised mouse; the finger events win.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = ButtonIndex(e.button.button);
      if (b < 0) break;
      engine::Vec2 p(PixelX(static_cast<float>(e.button.x)), PixelY(static_cast<float>(e.button.y)));
      if (e.type == SDL_MOUSEBUTTONDOWN) input_.QueuePointerDown(p, b);
      else input_.QueuePointerUp(p, b);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.QueuePointerMove({PixelX(static_cast<float>(e.motion.x)), PixelY(static_cast<float>(e.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are normalised to the window.
      int dw = 0, dh = 0;
      DrawableSize(dw, dh);
      engine::Vec2 p(e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh));
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        input_.QueueFingerDown(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        input_.QueueFingerMove(slot, p);
      } else {
        input_.QueueFingerUp(slot, p);
        // Erased only after the release is queued; from here on the slot is free for the next
        // finger.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
      // A held key makes SDL repeat the event; only the first press is queued.
      if (!e.key.repeat) input_.QueueKeyDown(KeyName(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      input_.QueueKeyUp(KeyName(e.key.keysym.sym));
      break;
    default: break;
  }
}

}  // namespace app
