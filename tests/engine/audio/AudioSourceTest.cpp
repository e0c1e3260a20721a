/*
 * Plays AudioSource components against the null audio backend, whose records list the voice calls
 * the audio system made, and checks those records together with the active voice count,
 * isPlaying() and time(). The Sources fixture owns the runtime, and gtest builds a new fixture for
 * each test, so records and voices start empty. Game time moves only when a test runs frames,
 * which is why the expected times are plain sums of frame lengths. A source's field changes may
 * need a frame to reach its voice, while calls such as PlayOneShot, Stop and SetTime are checked
 * straight away.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;
using Kind = NullAudioBackend::Kind;

// One channel at 1000 samples per second, so 0.1 s is 100 samples and clip lengths come out in
// whole milliseconds.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
  return AudioClip::Create(name, 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.25f));
}

class Sources : public ::testing::Test {
 protected:
  AudioSystem& audio() { return rt.rt().GetSystem<AudioSystem>(); }
  const std::vector<NullAudioBackend::Record>& records() { return audio().nullBackend()->records(); }
  // Returns copies taken now; records added later do not show up in the result, so tests call it
  // again after each action.
  std::vector<NullAudioBackend::Record> Of(Kind k) {
    std::vector<NullAudioBackend::Record> out;
    for (auto& r : records())
      if (r.kind == k) out.push_back(r);
    return out;
  }
  // playOnAwake is cleared before a test assigns a clip, so the first Start record comes from the
  // test's own call.
  AudioSource* MakeSource() {
    auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    return s;
  }
  testing_support::TestRuntime rt;
};

TEST_F(Sources, OneShotsOverlapAtTheirLevelsAndStopEndsThemAll) {
  AudioSource* s = MakeSource();
  s->volume = 0.8f;
  s->PlayOneShot(Clip("thud", 1), 0.5f);
  // 6 x 0.05 = 0.3 s, well inside the 1 s thud, so the second shot has to overlap the first on a
  // voice of its own.
  rt.Frames(6, 0.05f);
  s->PlayOneShot(Clip("grunt", 1), 2.0f);
  auto starts = Of(Kind::Start);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NE(starts[0].voice, starts[1].voice);
  // Source volume times shot scale: 0.8 x 0.5.
  EXPECT_FLOAT_EQ(starts[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(starts[1].volume, 1.0f);  // 0.8 x 2, clamped
  EXPECT_NEAR(starts[1].time - starts[0].time, 0.3, 1e-6);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio().activeVoices(), 2);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  auto stops = Of(Kind::Stop);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(audio().activeVoices(), 0);
}

TEST_F(Sources, IsPlayingCoversTheMainClipAndOneShotsUntilTheyEnd) {
  AudioSource* s = MakeSource();
  s->clip = Clip("music", 1);
  EXPECT_FALSE(s->isPlaying());
  // The main clip is still silent here, so isPlaying() is true through the one-shot alone.
  s->PlayOneShot(Clip("click", 0.1f));
  EXPECT_TRUE(s->isPlaying());
  rt.Frames(3, 0.05f);  // 0.15 s: the click is over
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio().activeVoices(), 0);

  s->Play();
  rt.Frames(10, 0.05f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->Pause();
  // Another 0.5 s passes while paused, and time() must not move with it.
  rt.Frames(10, 0.05f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // Seeking a playing source shows up as a new Start record with the offset. Only 0.1 s of the
  // clip is left, so the 0.15 s run below ends it.
  s->SetTime(0.9f);
  ASSERT_FALSE(Of(Kind::Start).empty());
  EXPECT_NEAR(Of(Kind::Start).back().offset, 0.9, 1e-6);
  rt.Frames(3, 0.05f);
  EXPECT_FALSE(s->isPlaying());

  // A loop keeps playing past its end, and its time wraps.
  s->loop = true;
  s->Play();
  // 1.5 s on a 1 s clip: one full pass and half of the next, so time() is 0.5.
  rt.Frames(30, 0.05f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(Sources, TheRecordHasEveryCallWithItsTime) {
  AudioSource* s = MakeSource();
  s->clip = Clip("loop", 5);
  s->loop = true;
  rt.Frames(10, 0.1f);
  s->Play();
  rt.Frames(5, 0.1f);
  // Set after the frame that ends at 1.5 s, so the record is stamped 1.6.
  s->volume = 0.25f;
  rt.Frames(1, 0.1f);
  audio().PauseAll(true);
  audio().PauseAll(false);
  // 0.5 x 0.25 = 0.125. This gets its own record ahead of the mute, which is set on the source and
  // arrives as volume 0.
  audio().SetMasterVolume(0.5f);
  s->mute = true;
  rt.Frames(1, 0.1f);
  std::vector<std::pair<Kind, float>> seen;
  for (auto& r : records()) seen.push_back({r.kind, r.volume});
  std::vector<std::pair<Kind, float>> want = {{Kind::Start, 1},   {Kind::Volume, 0.25f}, {Kind::Pause, 0},
                                              {Kind::Resume, 0},  {Kind::Volume, 0.125f}, {Kind::Volume, 0}};
  EXPECT_EQ(seen, want);
  EXPECT_NEAR(records()[0].time, 1.0, 1e-6);
  EXPECT_EQ(records()[0].clip, "loop");
  EXPECT_TRUE(records()[0].loop);
  EXPECT_NEAR(records()[1].time, 1.6, 1e-6);  // the volume reaches the voice in the next frame
}

TEST_F(Sources, PausingTheAppFreezesEverythingAndDestroyingASourceSilencesIt) {
  AudioSource* s = MakeSource();
  s->clip = Clip("theme", 2);
  s->Play();
  rt.Frames(10, 0.1f);
  // The ten frames that follow would carry the clip to its 2 s end if the pause did not hold it at
  // 1.0.
  rt.rt().SetApplicationPaused(true);
  EXPECT_TRUE(audio().paused());
  rt.Frames(10, 0.1f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0f, 1e-4f);
  rt.rt().SetApplicationPaused(false);
  EXPECT_TRUE(s->isPlaying());
  // Losing the window's focus pauses too.
  rt.rt().SetApplicationFocused(false);
  EXPECT_TRUE(audio().paused());
  rt.rt().SetApplicationFocused(true);
  EXPECT_FALSE(audio().paused());

  // The theme is halfway through and the pop has just begun, so destroying the object has two
  // voices to end.
  s->PlayOneShot(Clip("pop", 1));
  Destroy(s->gameObject());
  rt.Frames(1);
  EXPECT_EQ(audio().activeVoices(), 0);
}

TEST_F(Sources, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
  AudioSource* music = MakeSource();
  music->clip = Clip("music", 60);
  music->loop = true;
  music->Play();
  AudioSource* s = MakeSource();
  auto gun = Clip("gun", 10);
  // The music holds one voice and these shots fill the rest, so the next shot finds none free.
  for (int i = 0; i < AudioSystem::kChannels - 1; ++i) s->PlayOneShot(gun);
  EXPECT_EQ(audio().activeVoices(), AudioSystem::kChannels);
  // Start record 0 is the music, so record 1 is the oldest gun shot. The music is older still but
  // must keep its voice.
  int firstShot = Of(Kind::Start)[1].voice;
  s->PlayOneShot(Clip("laser", 1));
  ASSERT_EQ(Of(Kind::Stop).size(), 1u);
  EXPECT_EQ(Of(Kind::Stop)[0].voice, firstShot);
  EXPECT_EQ(Of(Kind::Start).back().clip, "laser");
  EXPECT_TRUE(music->isPlaying());

  // A clip with an instance limit replaces its own oldest voice instead.
  s->Stop();
  auto thud = Clip("thud", 10);
  thud->maxInstances = 3;
  // Shots four and five each push out the oldest thud, leaving 3 beside the music.
  for (int i = 0; i < 5; ++i) s->PlayOneShot(thud);
  EXPECT_EQ(audio().activeVoices(), 1 + 3);
}

TEST_F(Sources, PlayOnAwakeAndEmptyClipsAreQuiet) {
  LogCapture log;
  auto* s = SceneObject::Create("Auto")->AddComponent<AudioSource>();
  EXPECT_FALSE(s->isPlaying());  // no clip: nothing, no error
  s->PlayOneShot(nullptr);
  // A clip without samples takes no voice and logs no error, the same as a null one.
  s->PlayOneShot(AudioClip::Create("empty", 1, 44100, {}));
  EXPECT_EQ(audio().activeVoices(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  auto* o = SceneObject::Create("Later");
  // Adding the component to an inactive object leaves time to assign the clip; activation then
  // plays it, as playOnAwake keeps its default here.
  o->SetActive(false);
  auto* m = o->AddComponent<AudioSource>();
  m->clip = Clip("music", 3);
  o->SetActive(true);
  EXPECT_TRUE(m->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(m->isPlaying());
}

}  // namespace
