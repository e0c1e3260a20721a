/*
 * Checks how a window size is read from text, passed in on the command line and shrunk to fit a
 * display. The option tests go through the same WxH form as the direct parses, and the fitting
 * cases take sizes as plain numbers without opening a window.
 */
#include "app/WindowSize.h"

#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

using app::WindowSize;

TEST(WindowSize, ParsesWidthByHeightAndRefusesTheRest) {
  EXPECT_EQ(app::ParseWindowSize("1280x720"), (WindowSize{1280, 720}));
  EXPECT_EQ(app::ParseWindowSize("2400X1080"), (WindowSize{2400, 1080}));
  // The whole text must match: signs, spaces, fractions, a zero side or a third number refuse it,
  // and an oversized width is refused rather than clamped.
  for (const char* bad : {"", "1280", "x720", "1280x", "0x720", "-5x10", "+5x10", "12.5x10", "1280x720x3",
                          "1280 x 720", "99999x10"})
    EXPECT_FALSE(app::ParseWindowSize(bad).has_value()) << bad;

  app::AppOptions o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--headless", "--size", "1024x768"}, o, error)) << error;
  EXPECT_EQ(o.size, (WindowSize{1024, 768}));
  ASSERT_TRUE(app::ParseOptions({"--size=640x360"}, o, error)) << error;
  EXPECT_EQ(o.size, (WindowSize{640, 360}));
  EXPECT_FALSE(app::ParseOptions({"--size", "big"}, o, error));
  EXPECT_NE(error.find("--size"), std::string::npos);
  EXPECT_NE(app::UsageText().find("--size WxH"), std::string::npos);
}

// The tighter side sets the scale and nothing is enlarged. For 1366x705 it is the height: 1280 *
// 705 / 720 = 1253.3, giving 1253.
TEST(WindowSize, FitsInsideTheUsableBoundsKeepingItsShape) {
  struct Case {
    WindowSize wanted, usable, fitted;
  } cases[] = {
      {{1280, 720}, {1920, 1050}, {1280, 720}},  // fits
      {{1280, 720}, {1366, 705}, {1253, 705}},   // a 768-pixel laptop under its task bar
      {{1280, 720}, {800, 1200}, {800, 450}},    // a portrait display
      {{2400, 1080}, {1920, 1080}, {1920, 864}},
      {{1280, 720}, {0, 0}, {1280, 720}},  // unknown bounds: as asked
  };
  for (const Case& c : cases) {
    WindowSize f = app::FitInside(c.wanted, c.usable);
    EXPECT_EQ(f, c.fitted) << c.usable.width << "x" << c.usable.height << " -> " << f.width << "x" << f.height;
    // Unknown bounds are 0x0, which no size could fit inside.
    if (c.usable.width > 0) {
      EXPECT_TRUE(f.width <= c.usable.width && f.height <= c.usable.height);
    }
  }
  EXPECT_EQ(app::kDefaultWindowSize, (WindowSize{1280, 720}));
  EXPECT_EQ(app::kDefaultHeadlessSize, (WindowSize{960, 540}));
}

}  // namespace
