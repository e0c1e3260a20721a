/*
 * Plays effects and music through SoundManager and SoundHandler on an audio backend that only
 * records, and judges them by the starts recorded for each clip name and by the state of the two
 * players. The fixture prepares a catalogue, and Boot loads a scene whose manager uses it;
 * preferences that affect the launch have to be set before Boot. The effect and music switches are
 * static, so a test that turns one off turns it on again.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "frame/SoundHandler.h"
#include "frame/SoundManager.h"
#include "support/TestRuntime.h"

using engine::AudioClip;
using engine::AudioSource;
using Kind = engine::NullAudioBackend::Kind;
using testing_support::TestRuntime;

namespace {

// One channel at 8000 samples a second: a 30 second theme holds 240000 samples, all 0.1.
ClipRef Clip(const std::string& name, float seconds = 1) {
  return AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f));
}

struct Sounds : testing::Test {
  // Declared first, so the runtime is built before the catalogue and its clips and destroyed after
  // them.
  TestRuntime t;
  SoundManager* manager = nullptr;
  std::shared_ptr<SoundPrefab> catalogue = std::make_shared<SoundPrefab>();

  void SetUp() override {
    // spawnSFX is listed twice on purpose, to show which entry a lookup picks.
    catalogue->clips = {{Clip("click"), SFX::clickSFX}, {Clip("spawn-old"), SFX::spawnSFX},
                        {Clip("spawn"), SFX::spawnSFX}};
    catalogue->menuThemes = {Clip("theme", 30)};
  }
  // The manager as content holds it: the effects player first, the music player second.
  void Boot() {
    t.rt().scenes().Register("Boot", [this](engine::Scene&) {
      auto* o = engine::SceneObject::Create("SoundManager");
      manager = o->AddComponent<SoundManager>();
      manager->soundPrefab = catalogue;
      // Kept from playing on its own, so a recorded effect comes from a call the test made.
      engine::SceneObject::Create("SFX", &o->transform())->AddComponent<AudioSource>()->playOnAwake = false;
      auto* music = engine::SceneObject::Create("Music", &o->transform())->AddComponent<AudioSource>();
      music->clip = catalogue->menuThemes[0];
      music->loop = true;
    });
    ASSERT_TRUE(t.rt().scenes().LoadImmediate("Boot"));
    t.Frames(1);
    ASSERT_EQ(SoundManager::Instance(), manager);
  }
  engine::NullAudioBackend& Record() { return *t.rt().GetSystem<engine::AudioSystem>().nullBackend(); }
  // Counts starts only, in the order they happened; each record keeps the volume its clip started
  // with.
  std::vector<engine::NullAudioBackend::Record> Starts(const std::string& clip) {
    std::vector<engine::NullAudioBackend::Record> out;
    for (auto& r : Record().records())
      if (r.kind == Kind::Start && r.clip == clip) out.push_back(r);
    return out;
  }
};

TEST_F(Sounds, EffectsFollowTheSwitchAndTheCatalogue) {
  Boot();
  manager->PlaySFX(SFX::spawnSFX, 1, 0);
  EXPECT_EQ(Starts("spawn").size(), 1u) << "the later entry of a name wins";
  EXPECT_TRUE(Starts("spawn-old").empty());

  SoundManager::isSFXEnabled = false;
  manager->PlaySFX(SFX::clickSFX, 1, 0);
  auto* handlerObject = engine::SceneObject::Create("Thing");
  handlerObject->AddComponent<AudioSource>()->playOnAwake = false;
  auto* handler = handlerObject->AddComponent<SoundHandler>();
  handler->PlaySFX(catalogue->GetClip(SFX::clickSFX), 1);
  handler->PlayLoop(Clip("loop"), 1);
  EXPECT_TRUE(Starts("click").empty());
  EXPECT_TRUE(Starts("loop").empty());
  // The clip lasts a second and no frame has run since it started, so switching effects off did
  // not cut it short.
  EXPECT_TRUE(manager->sfxPlayer->isPlaying()) << "the spawn one-shot still plays";
  manager->StopSFX();
  EXPECT_FALSE(manager->sfxPlayer->isPlaying()) << "stopping works with effects off";
  SoundManager::isSFXEnabled = true;
}

// The third argument is the delay in seconds. Nothing has started at 0.45 s and one start exists
// at 0.55 s, at the player's 0.5 times 1.15, which is 0.575.
TEST_F(Sounds, ADelayedEffectPlaysLaterLouderAndChecksTheSwitchThen) {
  Boot();
  manager->sfxPlayer->volume = 0.5f;
  manager->PlaySFX(SFX::clickSFX, 1, 0.5f);
  t.Seconds(0.45f);
  EXPECT_TRUE(Starts("click").empty());
  t.Seconds(0.1f);
  auto starts = Starts("click");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].volume, 0.5f * 1.15f, 1e-4f);

  // The switch is still on when the effect is requested and goes off during the wait, so the count
  // stays at the one start from above.
  manager->PlaySFX(SFX::clickSFX, 1, 0.5f);
  SoundManager::isSFXEnabled = false;
  t.Seconds(1);
  EXPECT_EQ(Starts("click").size(), 1u) << "switched off while it waited";
  SoundManager::isSFXEnabled = true;
}

// ContinueMusic depends on the player's state: a paused one resumes at 0.8, a playing one drops to
// 0.5. StopMusic does not stop the music, it lowers it to 0.1.
TEST_F(Sounds, MusicPausesResumesAndDucks) {
  Boot();
  AudioSource* music = manager->musicPlayer.Get();
  ASSERT_TRUE(music->isPlaying());
  music->volume = 0.8f;
  manager->PauseMusic();
  EXPECT_FALSE(music->isPlaying());
  manager->ContinueMusic();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.8f) << "resumed at its old volume";
  manager->ContinueMusic();
  EXPECT_FLOAT_EQ(music->volume, 0.5f) << "already playing: set to half";
  manager->StopMusic();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.1f);
}

TEST_F(Sounds, MusicSwitchedOffStaysSilentAtLaunchAndStartsWhenSwitchedOn) {
  // The manager takes its switch from this preference at launch, so it has to be stored before
  // Boot.
  engine::Prefs::SetInt("MusicOn", 0);
  Boot();
  EXPECT_FALSE(SoundManager::isMusicEnabled);
  EXPECT_TRUE(Starts("theme").empty());
  SoundManager::isMusicEnabled = true;
  manager->ContinueMusic();
  EXPECT_EQ(Starts("theme").size(), 1u);
}

// The second change is requested while the first still runs and has to wait for it. After 1.5 s
// the first clip is in place, and by 5.5 s the second is, at its own volume of 0.7.
TEST_F(Sounds, FadingChangesRunOneAfterTheOther) {
  catalogue->battleThemes = {Clip("battle", 30)};
  catalogue->bossBattleThemes = {Clip("boss", 30)};
  Boot();
  manager->ChangeMusic(catalogue->battleThemes[0], 1, false, false);
  manager->ChangeMusic(catalogue->bossBattleThemes[0], 0.7f, false, false);
  t.Seconds(1.5f);
  EXPECT_EQ(manager->musicPlayer->clip->name(), "battle");
  t.Seconds(4);
  EXPECT_EQ(manager->musicPlayer->clip->name(), "boss");
  EXPECT_FLOAT_EQ(manager->musicPlayer->volume, 0.7f);
  EXPECT_FALSE(manager->isChanging);
}

// With nothing to pick from, the lookups return null and do not index into an empty list.
TEST(SoundCatalogue, EmptyListsGiveNoClip) {
  TestRuntime t;
  SoundPrefab empty;
  EXPECT_EQ(empty.GetManHitClip(), nullptr);
  EXPECT_EQ(empty.GetMusicClip(Music::boss), nullptr);
  EXPECT_EQ(empty.GetClip(SFX::syringer), nullptr);
}

// Two calls without a manager may leave one warning at most between them.
TEST(SoundCatalogue, EntryPointsWithoutAManagerDoNothing) {
  TestRuntime t;
  engine::LogCapture log;
  SoundManager::Click();
  SoundManager::Play(SFX::spawnSFX);
  EXPECT_LE(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
