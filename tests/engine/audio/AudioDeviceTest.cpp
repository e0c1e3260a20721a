/*
 * Checks sound output through the SDL mixer and the reading of audio files. Playing and stopping a
 * source must reach the mixer's channels, and a pitched one-shot must come out shorter and higher
 * without allocating on the calling thread. To measure that, global operator new is replaced for
 * the whole program this is linked into, and it counts while the calling thread has its flag set.
 * The pitch test raises the flag around one call and then measures the samples that MixCapture
 * recorded.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "MixCapture.h"
#include "support/TestRuntime.h"

// Counts the allocations made on the thread that asks for it (the mixer's thread is not
// counted).
namespace {
// Both variables are per thread, so raising the flag in a test leaves the mixer's thread uncounted
// and needs no lock.
thread_local bool countAllocations = false;
thread_local int allocations = 0;
}  // namespace

// The replacement pair is malloc and free underneath, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (countAllocations) ++allocations;
  // malloc may return null for a size of 0, which would look like running out of memory, so at
  // least one byte is requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// Compilers may call the sized form from C++14 on, so it has to release through free as well.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

TEST(AudioDevice, MixerOpensOnTheDummyDriverAndPlays) {
  // Must be set before the device opens, as SDL picks its driver then. The dummy driver lets the
  // test run on machines without sound hardware.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TestRuntime rt;
  AudioSystem& audio = rt.rt().GetSystem<AudioSystem>();
  ASSERT_TRUE(audio.OpenDevice());
  EXPECT_STREQ(audio.backend().name(), "sdl2-mixer");
  auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio.backend());
  ASSERT_NE(mixer, nullptr);
  EXPECT_GT(mixer->frequency(), 0);

  // 22050 samples at 22050 per second make one second, or about 0.67 at pitch 1.5, long enough to
  // be still playing when checked.
  auto clip = AudioClip::Create("tone", 1, 22050, std::vector<float>(22050, 0.1f));
  auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  s->clip = clip;
  s->pitch = 1.5f;  // resampled on the way
  s->Play();
  s->PlayOneShot(clip, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  // Either channel will do here, but after Stop both must be silent, the one-shot's included.
  EXPECT_TRUE(mixer->MixerPlaying(0) || mixer->MixerPlaying(1));
  s->Stop();
  EXPECT_FALSE(mixer->MixerPlaying(0));
  EXPECT_FALSE(mixer->MixerPlaying(1));
}

std::shared_ptr<AudioClip> Sine(float hz, float seconds, int rate = 22050) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  // At 441 Hz and 22050 samples per second a cycle takes 50 samples, so half a second holds 220.5
  // cycles.
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
  return AudioClip::Create("sine", 1, rate, std::move(s));
}

TEST(AudioDevice, APitchedOneShotPlaysFasterAndHigherWithoutAllocating) {
  testing_support::TestRuntime rt;
  AudioSystem& audio = rt.rt().GetSystem<AudioSystem>();
  MixCapture device(audio);
  ASSERT_NE(device.mixer, nullptr);
  auto clip = Sine(441, 0.5f);
  auto* s = SceneObject::Create("Body")->AddComponent<AudioSource>();
  s->pitch = 1.5f;
  auto out = device.Record(
      [&] {
        // The flag is up for the play call alone; what the recording itself allocates is not
        // counted.
        countAllocations = true;
        s->PlayOneShot(clip, 1);
        countAllocations = false;
      },
      0.5);
  EXPECT_EQ(allocations, 0) << "a pitched play allocates nothing";
  const int rate = device.mixer->frequency(), ch = device.channels();
  // Samples are interleaved, so the total is divided by the channel count, and the loop below
  // looks at the first channel only.
  size_t frames = out.size() / static_cast<size_t>(ch);
  size_t last = 0, crossings = 0;
  for (size_t f = 1; f < frames; ++f) {
    float a = out[(f - 1) * ch], b = out[f * ch];
    // The last sample that is not zero marks where the sound ends, since the recording runs on
    // into silence.
    if (b != 0) last = f;
    // A change of sign counts unless the earlier sample is 0, which keeps the step out of silence
    // from being counted.
    crossings += (a < 0) != (b < 0) && a != 0;
  }
  double heardSeconds = static_cast<double>(last) / rate;
  EXPECT_NEAR(heardSeconds, 0.5 / 1.5, 0.005) << "1.5 times faster";
  // A sine crosses zero twice per cycle, hence the division by 2. The target is 441 * 1.5 = 661.5
  // Hz, give or take 2 percent.
  EXPECT_NEAR(crossings / 2.0 / heardSeconds, 441 * 1.5, 441 * 1.5 * 0.02) << "a fifth higher";
}

// Writes a 16-bit PCM WAV file by hand. The numbers go out in the machine's own byte order, so
// this relies on a little-endian host, as WAV is little-endian.
void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& pcm) {
  FILE* f = std::fopen(path.c_str(), "wb");
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: with six samples the data takes 12 bytes and
  // the field holds 48.
  std::fwrite("RIFF", 1, 4, f), u32(36 + data), std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(static_cast<uint16_t>(channels)), u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2)), u16(static_cast<uint16_t>(channels * 2)), u16(16);
  std::fwrite("data", 1, 4, f), u32(data);
  std::fwrite(pcm.data(), 2, pcm.size(), f);
  std::fclose(f);
}

TEST(AudioFiles, WavDecodesAndBadFilesAreReportedByName) {
  testing_support::TempDir dir;
  std::string wav = (dir.path() / "hit.wav").string();
  // Six values over two channels make three frames, and 16384 / 32768 gives the 0.5 expected
  // below.
  WriteWav(wav, 8000, 2, {16384, -16384, 0, 32767, 100, 200});
  auto clip = AudioClip::Load(wav);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "hit");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  ASSERT_EQ(clip->frames(), 3u);
  EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-4f);
  EXPECT_NEAR(clip->samples()[1], -0.5f, 1e-4f);

  LogCapture log;
  std::string junk = (dir.path() / "junk.ogg").string();
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not audio", f);
  std::fclose(f);
  EXPECT_EQ(AudioClip::Load(junk), nullptr);
  EXPECT_EQ(AudioClip::Load((dir.path() / "missing.wav").string()), nullptr);
  // No such file is written, so this call, like the one before it, must return null and log the
  // name it was given.
  EXPECT_EQ(AudioClip::Load((dir.path() / "song.mp3").string()), nullptr);
  EXPECT_TRUE(log.Contains("junk.ogg", LogLevel::Error));
  EXPECT_TRUE(log.Contains("missing.wav", LogLevel::Error));
  EXPECT_TRUE(log.Contains("song.mp3", LogLevel::Error));
}

}  // namespace
