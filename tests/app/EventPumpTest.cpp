/*
 * Feeds hand-made SDL events to the event pump and checks what the engine makes of them. Each test
 * has its own runtime, hidden window and pump joining the two. Mouse and finger events show in
 * Input only once a frame has run, so the tests hand them in, run a frame and then read; focus,
 * pause and quit can be read straight after Handle.
 */
#include "app/EventPump.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "support/TestRuntime.h"

using engine::Input;
using engine::Vec2;

namespace {

// A plain (non-GL) hidden window of 200 x 400 on the offscreen video driver.
struct EventPumpTest : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("t", 0, 0, 200, 400, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    pump = std::make_unique<app::EventPump>(rt.rt(), rt.rt().GetSystem<Input>(), window);
  }
  void TearDown() override {
    // The pump goes before the window it was given, and the window before the video subsystem that
    // made it.
    pump.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    pump->Handle(e);
  }
  // x and y are fractions of the window measured from its top left corner, not pixels as in Mouse.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    pump->Handle(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = event;
    pump->Handle(e);
  }

  testing_support::TestRuntime rt;
  SDL_Window* window = nullptr;
  std::unique_ptr<app::EventPump> pump;
};

}  // namespace

TEST_F(EventPumpTest, MouseGoesToPixelsFromTheBottomLeftAndTouchMiceAreDropped) {
  EXPECT_EQ(engine::Screen::width(), 200);
  EXPECT_EQ(engine::Screen::height(), 400);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);  // the copy SDL makes of a touch
  rt.Frames(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top and Input from the bottom: 400 - 20 = 380.
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 380));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(EventPumpTest, FingersGetSmallIdsThatAreReused) {
  Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 4242, 0.1f, 0.1f);
  rt.Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // 0.5 of 200 is 100 across; 0.25 of 400 is 100 from the top, so 300 from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 300));
  Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
  rt.Frames(2);
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  rt.Frames(1);
  // The list position is not the finger number: the finger still down has moved up to position 0
  // and keeps number 1.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed number
}

TEST_F(EventPumpTest, FocusLossTellsTheRuntimeAndReleasesWhatIsHeld) {
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  rt.Frames(1);
  // No button-up event is sent, so the release seen a frame later comes from the focus loss alone.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(rt.rt().applicationFocused());
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(rt.rt().applicationFocused());

  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  pump->Handle(bg);
  EXPECT_TRUE(rt.rt().applicationPaused());
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  pump->Handle(bg);
  EXPECT_FALSE(rt.rt().applicationPaused());
  bg.type = SDL_QUIT;
  pump->Handle(bg);
  EXPECT_TRUE(pump->quit());
}
