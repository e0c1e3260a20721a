#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/audio/SoundBank.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "support/TestRuntime.h"

namespace {

float Peak(const engine::AudioClip& c) {
  float m = 0;
  for (float v : c.samples()) m = std::max(m, std::abs(v));
  return m;
}

TEST(SoundBank, EveryClipIsMadeAudibleUnderFullScaleAndTheSameEachTime) {
  auto clips = content::audio::BuildGameClips();
  std::map<std::string, std::shared_ptr<engine::AudioClip>> byName;
  for (auto& c : clips) byName[c->name()] = c;
  for (const char* name : {"click", "spawn", "select", "thud", "grunt", "needle", "gunshot", "laser", "explosion",
                           "flame_loop", "thruster_loop", "music_theme", "music_play"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(byName.count(name));
    const auto& c = *byName[name];
    EXPECT_GT(c.length(), 0.01f);
    EXPECT_LE(Peak(c), 1.0f);
    EXPECT_GT(Peak(c), 0.05f);
    for (float v : c.samples()) ASSERT_TRUE(std::isfinite(v));
  }
  // Music sits about 14 dB under the loudest effects.
  float db = 20 * std::log10(Peak(*byName["gunshot"]) / Peak(*byName["music_theme"]));
  EXPECT_NEAR(db, 14, 0.5f);
  // Short interface sounds are short; the theme is a loop of several bars.
  EXPECT_LT(byName["click"]->length(), 0.1f);
  EXPECT_GT(byName["music_theme"]->length(), 10);
  // Seeded: the same samples every build.
  auto again = content::audio::BuildGameClips();
  EXPECT_EQ(again[0]->samples(), clips[0]->samples());
}

TEST(SoundBank, LoopsJoinWithoutAJump) {
  for (auto& c : content::audio::BuildGameClips()) {
    if (c->name().find("loop") == std::string::npos && c->name().find("music") == std::string::npos) continue;
    SCOPED_TRACE(c->name());
    const auto& s = c->samples();
    // The step across the seam is no bigger than steps inside the clip.
    float seam = std::abs(s.front() - s.back());
    float typical = 0;
    for (size_t i = 1; i < s.size(); ++i) typical = std::max(typical, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(seam, typical);
  }
}

TEST(SoundBank, RegisteredClipsAreAssetsByKey) {
  testing_support::TestRuntime rt;
  content::audio::RegisterGameClips();
  auto& assets = engine::AssetRegistry::Current();
  auto click = assets.Load<engine::AudioClip>("Audio/click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name(), "click");
  EXPECT_EQ(assets.Load<engine::AudioClip>("Audio/click"), click) << "one shared clip";
  EXPECT_EQ(assets.Load<engine::AudioClip>("Audio/thud")->maxInstances, 6);
  engine::LogCapture log;
  EXPECT_EQ(assets.Load<engine::AudioClip>("Audio/nothing"), nullptr);
}

}  // namespace
