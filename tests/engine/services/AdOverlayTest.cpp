/*
 * Tests the overlay alone, with no services or runtime: the clock moves when Advance is called,
 * and taps come in through PointerDown with the screen size. One full-screen ad, several banners
 * and a toast share the overlay. An ad on top takes input ahead of the banners, and what is
 * visible is read back as shapes and labels.
 */
#include <gtest/gtest.h>

#include "engine/services/AdOverlay.h"

using namespace engine;

namespace {

// Compares floats exactly, which works because the rectangle comes from the overlay's own
// CloseButtonRect for the same screen size.
bool Covers(const std::vector<OverlayShape>& shapes, Vec4 rect) {
  for (auto& s : shapes)
    if (s.rect == rect) return true;
  return false;
}

// Keeps the order of Labels, so the expected lists below fix the sequence as well as the words.
std::vector<std::string> Words(const AdOverlay& overlay) {
  std::vector<std::string> out;
  for (auto& l : overlay.Labels(540, 960)) out.push_back(l.text);
  return out;
}

TEST(AdOverlayTest, CountdownCloseButtonAndRewardFollowTheClock) {
  AdOverlay overlay;
  std::vector<bool> changes;
  overlay.fullScreenChanged.Add([&](bool on) { changes.push_back(on); });
  int rewards = 0, closes = 0;
  AdOverlay::FullScreenAd ad;
  ad.placement = "btn_yes_noadspopup";
  ad.duration = 5;
  ad.closeDelay = 2;
  ad.rewarded = true;
  ad.onReward = [&] { ++rewards; };
  ad.onClosed = [&] { ++closes; };
  ASSERT_TRUE(overlay.ShowFullScreen(ad));
  // The refused ad must leave the running one untouched: the placement and countdown checked next
  // still belong to the first.
  EXPECT_FALSE(overlay.ShowFullScreen(AdOverlay::FullScreenAd{})) << "one full-screen ad at a time";
  EXPECT_TRUE(overlay.IsBlockingInput());
  EXPECT_EQ(overlay.CountdownSeconds(), 5);
  EXPECT_EQ(Words(overlay), (std::vector<std::string>{"Ad", "btn_yes_noadspopup", "5"}));

  const Vec4 close = overlay.CloseButtonRect(540, 960);
  overlay.Advance(1.5, false);
  // 3.5 seconds remain and the countdown rounds up to 4, so it does not reach 0 before the ad is
  // over.
  EXPECT_EQ(overlay.CountdownSeconds(), 4);
  EXPECT_FALSE(overlay.CloseButtonVisible());
  EXPECT_FALSE(Covers(overlay.Shapes(540, 960), close));
  EXPECT_TRUE(overlay.PointerDown({close.x + 1, close.y + 1}, 540, 960)) << "taken, but not a close yet";
  EXPECT_TRUE(overlay.IsShowingFullScreen());

  // Lands exactly on the close delay, 1.5 + 0.5 = 2.0, so the button has to appear at the limit
  // itself. Both steps are exact in binary, which keeps the comparison free of rounding.
  overlay.Advance(0.5, false);
  EXPECT_TRUE(overlay.CloseButtonVisible());
  EXPECT_TRUE(Covers(overlay.Shapes(540, 960), close));
  overlay.Advance(3.0, false);
  EXPECT_EQ(overlay.CountdownSeconds(), 0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Words(overlay), (std::vector<std::string>{"Ad", "btn_yes_noadspopup", "Reward earned", "X"}));
  // Running far past the end must not grant the reward again.
  overlay.Advance(10.0, false);
  EXPECT_TRUE(overlay.IsShowingFullScreen()) << "without auto close the close button ends it";
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(overlay.PointerDown({close.x + 1, close.y + 1}, 540, 960));
  EXPECT_FALSE(overlay.IsShowingFullScreen());
  EXPECT_FALSE(overlay.IsBlockingInput());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(AdOverlayTest, ATapOnTheAdIsAClickAndTapsElsewhereReachTheGameOnlyWithoutAnAd) {
  AdOverlay overlay;
  int clicks = 0, bannerClicks = 0;
  // With a height of 100 on a 960 screen the banner covers y from 860 up to 960. The tap at 400
  // misses it and goes on to the game, and the one at 900 hits.
  overlay.SetBanner("b", true, 100, [&] { ++bannerClicks; });
  EXPECT_FALSE(overlay.PointerDown({270, 400}, 540, 960));
  EXPECT_TRUE(overlay.PointerDown({270, 900}, 540, 960));
  EXPECT_EQ(bannerClicks, 1);

  AdOverlay::FullScreenAd ad;
  ad.onClicked = [&] { ++clicks; };
  overlay.ShowFullScreen(ad);
  EXPECT_TRUE(overlay.PointerDown({270, 400}, 540, 960));
  EXPECT_TRUE(overlay.PointerDown({270, 900}, 540, 960)) << "the ad covers the banner";
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(bannerClicks, 1);
  // The second argument is auto close: with true the ad ends itself once its time is up, with no
  // tap on the button.
  overlay.Advance(5, true);
  EXPECT_FALSE(overlay.IsShowingFullScreen());
}

TEST(AdOverlayTest, TheTallestVisibleBannerIsTheStripAndToastsExpire) {
  AdOverlay overlay;
  overlay.SetBanner("a", true, 50);
  overlay.SetBanner("b", true, 80);
  EXPECT_FLOAT_EQ(overlay.VisibleBannerHeight(), 80.0f);
  // A hidden banner keeps its height but no longer counts, so the strip falls back from 80 to the
  // 50 of banner a.
  overlay.SetBanner("b", false, 80);
  EXPECT_FLOAT_EQ(overlay.VisibleBannerHeight(), 50.0f);
  EXPECT_EQ(overlay.BannerRect(540, 960), Vec4(0, 910, 540, 50));
  overlay.RemoveBanner("a");
  EXPECT_FLOAT_EQ(overlay.VisibleBannerHeight(), 0.0f);

  overlay.ShowToast("Thanks!", 2);
  EXPECT_FALSE(overlay.Shapes(540, 960).empty());
  overlay.Advance(1.9, true);
  EXPECT_EQ(overlay.ToastText(), "Thanks!");
  // 1.9 + 0.2 passes the toast's two seconds, and its shape goes along with the text.
  overlay.Advance(0.2, true);
  EXPECT_EQ(overlay.ToastText(), "");
  EXPECT_TRUE(overlay.Shapes(540, 960).empty());
}

}  // namespace
