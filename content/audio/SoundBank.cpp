/*
 * Renders the game's effects, loops and two music tracks into sample buffers and registers them as
 * audio clips. Every builder seeds its own Synth, so a sound comes out the same whatever was built
 * before it. A builder's gains matter only relative to one another, because Clip rescales the
 * finished buffer to its final peak. BuildGameClips gathers the results and RegisterGameClips puts
 * them in the registry, which must happen before anything loads a clip by key.
 */
#include "content/audio/SoundBank.h"

#include <cmath>
#include <string>

#include "content/audio/Synth.h"
#include "engine/assets/AssetRegistry.h"

namespace content::audio {

namespace {

using engine::AudioClip;

// Effects peak just under full scale; music sits about 14 dB under them.
constexpr float kEffectPeak = 0.9f;
// Minus 14 dB is a factor of about 0.2, so music peaks near 0.18 against 0.9 for the loudest
// effects.
const float kMusicPeak = kEffectPeak * std::pow(10.0f, -14.0f / 20.0f);

// Takes the samples by value so that they can be scaled in place and then moved into the clip
// without a copy. The peak sets how loud clips are against each other: click, at 0.9 * 0.6, tops
// out at 0.54.
std::shared_ptr<AudioClip> Clip(const char* name, std::vector<float> s, float peak, int maxInstances = 0) {
  Normalize(s, peak);
  auto c = AudioClip::Create(name, 1, kRate, std::move(s));
  // Written even when it is the default 0, so the clip always carries the value given here.
  c->maxInstances = maxInstances;
  return c;
}

// Equal temperament around A4, MIDI 69 = 440 Hz: 81 is an octave up at 880 Hz, and 88 gives about
// 1318.5 Hz.
float Note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

std::vector<float> Click() {
  Synth s(11);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.03f), Wave::Square, 1200, 1100, 1, 0.001f, 0.008f);
  return x;
}

std::vector<float> Spawn() {
  Synth s(12);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.14f), Wave::Sine, 280, 950, 1, 0.004f, 0.05f);
  s.NoiseBurst(x, 0, Synth::Samples(0.02f), 0.2f, 0.001f, 0.006f);
  return x;
}

std::vector<float> Select() {
  Synth s(13);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.06f), Wave::Square, Note(81), Note(81), 0.7f, 0.002f, 0.03f);
  // Starts 5 ms after the first note ends; Tone fills the gap with silence when it grows the
  // buffer.
  s.Tone(x, Synth::Samples(0.065f), Synth::Samples(0.08f), Wave::Square, Note(88), Note(88), 0.7f, 0.002f, 0.04f);
  return x;
}

std::vector<float> Thud() {
  Synth s(14);
  std::vector<float> n;
  // The noise gets a buffer of its own because LowPass works on a whole buffer and would dull the
  // tone as well.
  s.NoiseBurst(n, 0, Synth::Samples(0.25f), 1, 0.002f, 0.05f);
  LowPass(n, 500, 120);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.25f), Wave::Sine, 95, 45, 0.8f, 0.002f, 0.07f);
  // Indexing n by x's size is right only while both parts have the same start and length, so
  // change the two durations together. The factor 3 makes up for the level the filter took away.
  for (size_t i = 0; i < x.size(); ++i) x[i] += n[i] * 3;
  return x;
}

std::vector<float> Grunt() {
  // A buzzing voice through the formants of an "uh".
  Synth s(15);
  std::vector<float> src;
  int len = Synth::Samples(0.28f);
  s.Tone(src, 0, len, Wave::Saw, 125, 95, 1, 0.03f, 0.12f);
  s.NoiseBurst(src, 0, len, 0.35f, 0.02f, 0.1f);
  // Each band-pass reads the untouched source and returns a new buffer, so the three formants run
  // side by side rather than one after another.
  auto f1 = BandPass(src, 640, 6), f2 = BandPass(src, 1190, 8), f3 = BandPass(src, 2390, 10);
  std::vector<float> x(src.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = f1[i] + 0.6f * f2[i] + 0.25f * f3[i];
  // The voice is still at about an eighth of its peak after 0.28 s, and cutting it there would
  // click.
  FadeOut(x, 0.03f);
  return x;
}

std::vector<float> Needle() {
  Synth s(16);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.02f), Wave::Sine, 4200, 3800, 1, 0.0005f, 0.005f);
  std::vector<float> n;
  s.NoiseBurst(n, 0, Synth::Samples(0.02f), 0.5f, 0.0005f, 0.003f);
  // Keeps only the hiss of the noise, so the tick has no low thump under it.
  HighPass(n, 3000);
  for (size_t i = 0; i < x.size(); ++i) x[i] += n[i];
  return x;
}

std::vector<float> Gunshot() {
  Synth s(17);
  std::vector<float> crack;
  s.NoiseBurst(crack, 0, Synth::Samples(0.35f), 1, 0.0005f, 0.045f);
  // The cutoff falls from 7000 to 700 Hz over the shot, so it opens as a sharp crack and ends as a
  // dull tail.
  LowPass(crack, 7000, 700);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.35f), Wave::Sine, 160, 55, 0.9f, 0.001f, 0.06f);
  for (size_t i = 0; i < x.size(); ++i) x[i] += crack[i] * 1.4f;
  return x;
}

// A blade biting: a bright scrape of noise over a short metallic ring.
std::vector<float> BladeHit() {
  Synth s(24);
  std::vector<float> scrape;
  s.NoiseBurst(scrape, 0, Synth::Samples(0.18f), 1, 0.001f, 0.04f);
  HighPass(scrape, 2200);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.18f), Wave::Sine, 2600, 2450, 0.5f, 0.001f, 0.06f);
  // A partial a fifth above the first, at half its gain and with a shorter decay, so the ring
  // loses brightness as it dies.
  s.Tone(x, 0, Synth::Samples(0.18f), Wave::Sine, 3900, 3700, 0.25f, 0.001f, 0.04f);
  for (size_t i = 0; i < x.size(); ++i) x[i] += scrape[i] * 0.9f;
  return x;
}

// The glowing blade cutting: a buzzing hum that swells and drops.
std::vector<float> SaberHit() {
  Synth s(25);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.25f), Wave::Saw, 180, 120, 1, 0.005f, 0.09f);
  // One hertz off twice the saw's pitch at both ends of the sweep (361 against 360, 241 against
  // 240), which makes the two beat slowly.
  s.Tone(x, 0, Synth::Samples(0.25f), Wave::Square, 361, 241, 0.3f, 0.005f, 0.08f);
  LowPass(x, 2400, 600);
  return x;
}

std::vector<float> Laser() {
  Synth s(18);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(0.3f), Wave::Saw, 1900, 180, 1, 0.003f, 0.14f);
  LowPass(x, 5000, 1500);
  return x;
}

std::vector<float> Explosion() {
  Synth s(19);
  std::vector<float> rumble;
  s.NoiseBurst(rumble, 0, Synth::Samples(2.2f), 1, 0.005f, 0.55f);
  // Noise and tone both last 2.2 s, as the mixing loop below requires.
  LowPass(rumble, 1400, 120);
  std::vector<float> x;
  s.Tone(x, 0, Synth::Samples(2.2f), Wave::Sine, 85, 28, 1.1f, 0.003f, 0.3f);
  for (size_t i = 0; i < x.size(); ++i) x[i] += rumble[i] * 2.5f;
  FadeOut(x, 0.4f);
  return x;
}

std::vector<float> FlameLoop() {
  Synth s(20);
  std::vector<float> x;
  int len = Synth::Samples(2.5f);
  // Zero attack and decay hold the envelope at 1, giving steady noise that can loop.
  s.NoiseBurst(x, 0, len, 1, 0, 0);
  LowPass(x, 900, 900);
  HighPass(x, 80);
  // Slow flicker: the fire breathes a little.
  for (int i = 0; i < len; ++i) {
    float t = static_cast<float>(i) / kRate;
    // The weights sum to 1 at most, so the gain moves between 0.5 and 1.
    x[static_cast<size_t>(i)] *= 0.75f + 0.15f * std::sin(t * 5.1f) + 0.1f * std::sin(t * 13.7f);
  }
  // Must come last: it blends the final 0.5 s into the start and cuts it off, leaving a 2 s loop.
  // A later change of level over time would bring the seam back.
  MakeLoop(x, 0.5f);
  return x;
}

std::vector<float> ThrusterLoop() {
  Synth s(21);
  std::vector<float> x;
  int len = Synth::Samples(2.5f);
  s.NoiseBurst(x, 0, len, 1, 0, 0);
  LowPass(x, 450, 450);
  HighPass(x, 50);
  std::vector<float> hum;
  // 72 Hz makes exactly 144 cycles in the 2 s left by MakeLoop, so the hum meets itself in phase
  // at the seam.
  s.Tone(hum, 0, len, Wave::Triangle, 72, 72, 0.05f, 0, 0);
  for (size_t i = 0; i < x.size(); ++i) x[i] += hum[i];
  MakeLoop(x, 0.5f);
  return x;
}

// A looping chiptune: chords as arpeggios on a square lead, a triangle bass, a sine kick and
// noise hats. `tense` plays it in the relative minor, faster, with a driving bass.
std::vector<float> Music(bool tense) {
  Synth s(tense ? 23 : 22);
  const float bpm = tense ? 124.0f : 110.0f;
  const int bars = 8;
  const float beat = 60.0f / bpm;
  // Truncated to whole samples, and every position below derives from it, so bars don't drift
  // against the loop length. At 110 bpm a bar is 48109 samples.
  const int barLen = Synth::Samples(beat * 4);
  const int total = barLen * bars;
  // Chord roots (MIDI) and whether each is minor, one per bar.
  struct Chord {
    int root;
    bool minor;
  };
  const Chord calm[4] = {{60, false}, {67, false}, {69, true}, {65, false}};  // C G Am F
  const Chord dark[4] = {{69, true}, {65, false}, {60, false}, {64, true}};   // Am F C Em
  const Chord* prog = tense ? dark : calm;
  // The spare second gives sound past the loop's end somewhere to go until it is folded back at
  // the bottom.
  std::vector<float> x(static_cast<size_t>(total + Synth::Samples(1.0f)), 0);
  const int step = Synth::Samples(beat / (tense ? 4 : 2));  // arpeggio step
  // Melody offsets over the chord per step, a little tune rather than a plain arpeggio.
  const int pattern[8] = {0, 2, 1, 2, 0, 2, 3, 2};
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = prog[bar % 4];
    int third = c.minor ? 3 : 4;
    // Root, third, fifth and octave; C major gives 60, 64, 67, 72. The values in pattern index
    // this array, so they must stay within 0..3.
    int tones[4] = {c.root, c.root + third, c.root + 7, c.root + 12};
    int start = bar * barLen;
    // Gives 8 steps a bar when calm and 16 when tense, so the eight-step pattern plays once or
    // twice.
    int steps = barLen / step;
    for (int k = 0; k < steps; ++k) {
      // In the second half of the loop, the seventh step of each pattern rises a whole tone above
      // the octave, for instance from 72 to 74 over C.
      int n = tones[pattern[k % 8]] + (bar >= 4 && k % 8 == 6 ? 2 : 0);
      s.Tone(x, start + k * step, step, Wave::Square, Note(n), Note(n), 0.22f, 0.003f, beat * 0.35f);
    }
    int bassStep = Synth::Samples(beat / (tense ? 2 : 1));
    for (int k = 0; k < barLen / bassStep; ++k) {
      // Two octaves below the chord. The calm version jumps up an octave on every second note (36,
      // 48, 36, 48 over C), while the tense one repeats the root in eighth notes.
      int n = c.root - 24 + (k % 2 == 1 && !tense ? 12 : 0);
      s.Tone(x, start + k * bassStep, bassStep, Wave::Triangle, Note(n), Note(n), 0.5f, 0.004f, beat * 0.6f);
    }
    for (int b = 0; b < 4; ++b) {
      int at = start + Synth::Samples(beat * b);
      // The kick falls on the first and third beats, or on all four when tense; the hat below
      // falls halfway between beats.
      if (b % 2 == 0 || tense) s.Tone(x, at, Synth::Samples(0.15f), Wave::Sine, 140, 45, 0.7f, 0.001f, 0.05f);
      s.NoiseBurst(x, at + Synth::Samples(beat * 0.5f), Synth::Samples(0.05f), 0.12f, 0.0005f, 0.012f);
    }
  }
  // Notes ringing past the end wrap to the start, so the loop is seamless.
  for (size_t i = static_cast<size_t>(total); i < x.size(); ++i) x[i - total] += x[i];
  // Only after the fold above, since this drops the tail.
  x.resize(static_cast<size_t>(total));
  return x;
}

}  // namespace

// Synthesises every clip afresh on each call, which is real work; the clips are new objects each
// time.
std::vector<std::shared_ptr<AudioClip>> BuildGameClips() {
  return {
      Clip("click", Click(), kEffectPeak * 0.6f),
      Clip("spawn", Spawn(), kEffectPeak * 0.8f),
      Clip("select", Select(), kEffectPeak * 0.6f),
      Clip("thud", Thud(), kEffectPeak, 6),
      Clip("grunt", Grunt(), kEffectPeak * 0.8f, 4),
      Clip("needle", Needle(), kEffectPeak * 0.5f),
      Clip("blade_hit", BladeHit(), kEffectPeak * 0.8f, 6),
      Clip("saber_hit", SaberHit(), kEffectPeak * 0.7f, 6),
      Clip("gunshot", Gunshot(), kEffectPeak, 8),
      Clip("laser", Laser(), kEffectPeak * 0.8f, 8),
      Clip("explosion", Explosion(), kEffectPeak, 4),
      Clip("flame_loop", FlameLoop(), kEffectPeak * 0.6f),
      Clip("thruster_loop", ThrusterLoop(), kEffectPeak * 0.6f),
      Clip("music_theme", Music(false), kMusicPeak),
      Clip("music_play", Music(true), kMusicPeak),
  };
}

void RegisterGameClips() {
  auto& assets = engine::AssetRegistry::Current();
  // The lambda keeps its own shared_ptr, so the clip outlives the temporary vector and every call
  // of the lambda returns the same object.
  for (auto& c : BuildGameClips()) assets.RegisterObject("Audio/" + c->name(), [c] { return c; });
}

}  // namespace content::audio
