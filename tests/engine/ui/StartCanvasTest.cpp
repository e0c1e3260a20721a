/*
 * Loads the first scene on a headless runtime, finds the play button by name and taps it through
 * the queued input. One tap must raise the bar's fill by a tenth and play one click sound, which
 * the audio system's null backend records.
 */
#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

// The first scene's canvas, played through Input as a player would.
TEST(StartCanvas, TappingThePlayButtonClicksAndFillsTheBar) {
  testing_support::TestRuntime rt;
  Screen::Set(540, 960, 160);
  content::RegisterAll();
  ASSERT_TRUE(rt.rt().scenes().LoadImmediate("FirstScene"));
  rt.Frames(1);
  auto at = UiSystem::LocateElement("PlayButton");
  ASSERT_TRUE(at.has_value());
  EXPECT_NEAR(at->x, 270, 1e-3f);
  auto* fill = rt.rt().Objects().size() ? FindObjectOfType<Image>() : nullptr;
  ASSERT_NE(fill, nullptr);
  Image* bar = nullptr;
  // The scene may hold several images, so the bar is picked by its object name.
  for (Image* i : FindObjectsOfType<Image>())
    if (i->gameObject()->name == "Fill") bar = i;
  ASSERT_NE(bar, nullptr);
  float before = bar->fillAmount();

  Input& input = rt.rt().GetSystem<Input>();
  // Press and release go into separate frames, so the interface sees a held pointer between them.
  input.QueuePointerDown(*at);
  rt.Frames(1);
  input.QueuePointerUp(*at);
  rt.Frames(1);
  EXPECT_NEAR(bar->fillAmount(), before + 0.1f, 1e-5f);
  auto* record = rt.rt().GetSystem<AudioSystem>().nullBackend();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->records().size(), 1u);
  EXPECT_EQ(record->records()[0].clip, "click");
  // The canvas drew: quads for the bar, the button and glyphs for the words.
  EXPECT_GE(rt.rt().GetSystem<UiSystem>().DrawList().Batches(UiLayer::Interface).size(), 2u);
}

}  // namespace
