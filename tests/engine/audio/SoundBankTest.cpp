/*
 * Checks the game's generated clips twice: as raw samples, and as what the mixer hands the sound
 * device. The SoundBank tests read samples from BuildGameClips or load registered clips by their
 * "Audio/" keys. The GameMix tests open a MixCapture on the runtime's AudioSystem, record while
 * sounds play and compare peaks in decibels. In the tests that load clips, the runtime is made
 * first and the content registered next, before the first load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "MixCapture.h"
#include "content/ContentRegistry.h"
#include "content/audio/SoundBank.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "frame/GameUtility.h"
#include "frame/SoundManager.h"
#include "support/TestRuntime.h"

namespace {

// Largest absolute sample value; 0 for a clip without samples.
float Peak(const engine::AudioClip& c) {
  float m = 0;
  for (float v : c.samples()) m = std::max(m, std::abs(v));
  return m;
}

TEST(SoundBank, EveryClipIsMadeAudibleUnderFullScaleAndTheSameEachTime) {
  auto clips = content::audio::BuildGameClips();
  std::map<std::string, std::shared_ptr<engine::AudioClip>> byName;
  // Keyed by name, so of two clips sharing a name only the later one would be checked.
  for (auto& c : clips) byName[c->name()] = c;
  for (const char* name : {"click", "spawn", "select", "thud", "grunt", "needle", "gunshot", "laser", "explosion",
                           "flame_loop", "thruster_loop", "music_theme", "music_play"}) {
    SCOPED_TRACE(name);
    // Stops before the lookup below, where operator[] would insert a null pointer for a missing
    // name and the next line would dereference it.
    ASSERT_TRUE(byName.count(name));
    const auto& c = *byName[name];
    EXPECT_GT(c.length(), 0.01f);
    EXPECT_LE(Peak(c), 1.0f);
    EXPECT_GT(Peak(c), 0.05f);
    for (float v : c.samples()) ASSERT_TRUE(std::isfinite(v));
  }
  // Music sits about 14 dB under the loudest effects.
  float db = 20 * std::log10(Peak(*byName["gunshot"]) / Peak(*byName["music_theme"]));
  // 14 dB is an amplitude ratio of 10^(14/20), about 5, so the theme peaks near a fifth of the
  // gunshot.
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
    // Looping clips are picked by name: those containing "loop" or "music" are checked, the rest
    // skipped.
    if (c->name().find("loop") == std::string::npos && c->name().find("music") == std::string::npos) continue;
    SCOPED_TRACE(c->name());
    const auto& s = c->samples();
    // The step across the seam is no bigger than steps inside the clip.
    float seam = std::abs(s.front() - s.back());
    float typical = 0;
    // The largest step between neighbouring samples, not an average. With inner steps of 0.02,
    // 0.05 and 0.03 the seam may be up to 0.05.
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
  // Compares pointers: a second load must return the same object, not an equal copy.
  EXPECT_EQ(assets.Load<engine::AudioClip>("Audio/click"), click) << "one shared clip";
  EXPECT_EQ(assets.Load<engine::AudioClip>("Audio/thud")->maxInstances, 6);
  engine::LogCapture log;
  EXPECT_EQ(assets.Load<engine::AudioClip>("Audio/nothing"), nullptr);
}

}  // namespace

namespace {

// What the speaker gets when sounds pile up: a single sound keeps its level and shape, any
// pile stays under full scale and still sounds loud.
TEST(GameMix, APileOfSoundsNeverClips) {
  testing_support::TestRuntime rt;
  content::audio::RegisterGameClips();
  auto& audio = rt.rt().GetSystem<engine::AudioSystem>();
  MixCapture device(audio);
  // The mixer stays null when the device did not open or the backend is of another type, and
  // Record dereferences it.
  ASSERT_NE(device.mixer, nullptr);
  struct Case {
    const char* clip;
    int count;
  };
  // Six thuds match that clip's instance limit, so the limit drops none of them.
  for (Case c : {Case{"thud", 1}, Case{"thud", 2}, Case{"thud", 6}, Case{"explosion", 4}, Case{"gunshot", 8}}) {
    SCOPED_TRACE(std::string(c.clip) + " x" + std::to_string(c.count));
    auto clip = engine::AssetRegistry::Current().Load<engine::AudioClip>(std::string("Audio/") + c.clip);
    ASSERT_TRUE(clip);
    // The extra 0.05 s leaves room for the end of the clip to come through the mixer.
    auto out = device.Record(
        [&] {
          // The copies start while the mix is held and so run in step: without limiting, two of
          // them would peak at twice the level of one.
          for (int i = 0; i < c.count; ++i) audio.PlayOneShot(clip);
        },
        clip->length() + 0.05);
    float peak = MixCapture::Peak(out);
    std::printf("mix: %s x%d: peak %.1f dBFS, %d clipped samples\n", c.clip, c.count, MixCapture::Dbfs(peak),
                MixCapture::Clipped(out));
    EXPECT_EQ(MixCapture::Clipped(out), 0);
    if (c.count == 1)
      EXPECT_NEAR(peak, Peak(*clip) * engine::VoiceMixer::kVoiceHeadroom, 0.02f) << "one sound is not limited";
    else
      EXPECT_GT(peak, 0.75f) << "a pile is louder than one sound";
  }
}

// The theme as the start-up scene plays it, against the loudest effect on the effects player.
TEST(GameMix, MusicSitsAbout14dBUnderTheEffects) {
  testing_support::TestRuntime rt;
  auto& audio = rt.rt().GetSystem<engine::AudioSystem>();
  MixCapture device(audio);
  ASSERT_NE(device.mixer, nullptr);
  // Registers the content before the scene is loaded by its name.
  content::RegisterAll();
  ASSERT_TRUE(rt.rt().scenes().LoadImmediate(GameUtility::LOAD_SCENE));
  rt.Frames(1);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->musicPlayer && sound->musicPlayer->isPlaying());
  auto theme = sound->musicPlayer->clip;
  // The theme is already playing, so there is nothing to start. A recording as long as the loop
  // covers its loudest sample wherever playback stands.
  auto music = device.Record([] {}, theme->length());
  // Without this the music would add to the effect's peak.
  sound->musicPlayer->Stop();
  auto gunshot = engine::AssetRegistry::Current().Load<engine::AudioClip>("Audio/gunshot");
  ASSERT_TRUE(gunshot);
  auto effect = device.Record([&] { sound->sfxPlayer->PlayOneShot(gunshot, 1); }, gunshot->length());
  float musicDb = MixCapture::Dbfs(MixCapture::Peak(music)), effectDb = MixCapture::Dbfs(MixCapture::Peak(effect));
  std::printf("mix: music peaks at %.1f dBFS, an effect at %.1f dBFS\n", musicDb, effectDb);
  // The tolerance is wider than for the raw clips, since player volumes and the mixer now count as
  // well.
  EXPECT_NEAR(effectDb - musicDb, 14, 1.5);
  // -24 dBFS is about 0.063 of full scale.
  EXPECT_GT(musicDb, -24) << "audible on a phone speaker";
}

}  // namespace
