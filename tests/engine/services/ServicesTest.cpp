/*
 * Checks what a full-screen ad does to the rest of the runtime: it takes the touches, pauses the
 * sound, draws on its own layer and stops its clock while the app is paused. The tests show an ad
 * through the overlay, advance frames, and then ask the input, audio and drawing systems what they
 * see.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class ServicesTest : public ServicesFixture {};

TEST_F(ServicesTest, AFullScreenAdOwnsTheTouchesAndPausesTheSound) {
  auto& input = testRuntime.rt().GetSystem<Input>();
  auto& audio = testRuntime.rt().GetSystem<AudioSystem>();
  int clicks = 0;
  AdOverlay::FullScreenAd ad;
  ad.closeDelay = 1;
  // Far longer than the ad is up in this test, so it is the tap on the close button that ends it.
  ad.duration = 30;
  ad.onClicked = [&] { ++clicks; };
  services.overlay().ShowFullScreen(ad);
  EXPECT_TRUE(audio.paused());

  input.QueuePointerDown({100, 100});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the game does not see a tap on the ad";
  // The instance call still reports the press, so the tap did arrive and is only hidden from the
  // static query.
  EXPECT_TRUE(input.ButtonDown(0));
  input.QueuePointerUp({100, 100});
  // Lets the close delay of 1 s pass; the button is tapped next.
  Seconds(1.0f);

  Vec4 close = services.overlay().CloseButtonRect(Screen::width(), Screen::height());
  input.QueuePointerDown({close.x + 2, close.y + 2});
  Frames(1);
  EXPECT_FALSE(services.overlay().IsShowingFullScreen());
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "nor the tap that closed it";
  EXPECT_FALSE(audio.paused());
  input.QueuePointerUp({close.x + 2, close.y + 2});
  Frames(2);

  input.QueuePointerDown({100, 100});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "without an ad taps reach the game again";
  // Still one: neither the closing tap nor the one after it counted as a click on the ad.
  EXPECT_EQ(clicks, 1);

  // Sound the game had paused itself stays paused after an ad.
  audio.PauseAll(true);
  services.overlay().ShowFullScreen(AdOverlay::FullScreenAd{});
  // Takes the ad down at once. If that always resumed the sound, the game's own pause would be
  // lost.
  services.overlay().Reset();
  EXPECT_TRUE(audio.paused());
}

TEST_F(ServicesTest, TheOverlayIsDrawnOnTheOverlayLayerInTheInterfaceFont) {
  Frames(1);
  EXPECT_TRUE(services.DrawList().Batches(UiLayer::Overlay).empty());
  services.overlay().ShowFullScreen(AdOverlay::FullScreenAd{});
  Frames(1);
  ASSERT_FALSE(services.DrawList().Batches(UiLayer::Overlay).empty());
  EXPECT_TRUE(services.DrawList().Batches(UiLayer::Interface).empty());
  // Text set in a font needs a texture, so the number of textured batches tells which way the
  // words were drawn.
  auto texturedBatches = [&] {
    int n = 0;
    for (auto& b : services.DrawList().Batches(UiLayer::Overlay)) n += b.texture != nullptr;
    return n;
  };
  EXPECT_EQ(texturedBatches(), 0) << "block letters without an interface";

  // Asking for the system brings the interface into the runtime, so this has to follow the check
  // for zero.
  testRuntime.rt().GetSystem<UiSystem>();
  Frames(1);
  EXPECT_GT(texturedBatches(), 0) << "the interface's font writes the words";
}

TEST_F(ServicesTest, PauseHoldsTheAdOnScreenAndReachesTheServices) {
  std::vector<bool> pauses;
  services.applicationPause.Add([&](bool p) { pauses.push_back(p); });
  AdOverlay::FullScreenAd ad;
  ad.duration = 1;
  services.overlay().ShowFullScreen(ad);
  testRuntime.rt().SetApplicationPaused(true);
  // Twice the ad's duration. The 1.1 s after resuming then covers the full second, as none of it
  // ran during the pause.
  Seconds(2);
  EXPECT_TRUE(services.overlay().IsShowingFullScreen()) << "a paused app does not run the ad's clock";
  testRuntime.rt().SetApplicationPaused(false);
  Seconds(1.1f);
  EXPECT_FALSE(services.overlay().IsShowingFullScreen());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

}  // namespace
