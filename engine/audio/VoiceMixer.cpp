/*
 * Keeps a fixed table of voices and adds the active, unpaused ones into the caller's buffer, then
 * limits the sum. Start turns pitch and sample rates into a step in clip frames, and MixVoice
 * advances by that step until the clip ends or wraps. Voice numbers outside the table are ignored.
 * Voices point straight into the clip's samples.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceMixer::VoiceMixer(int voices, int rate, int channels)
    : voices_(static_cast<size_t>(std::max(0, voices))),
      rate_(std::max(1, rate)),
      channels_(std::max(1, channels)),
      limiter_(rate_, channels_) {}

VoiceMixer::Voice* VoiceMixer::At(int voice) {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) ? &voices_[static_cast<size_t>(voice)] : nullptr;
}

void VoiceMixer::Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) {
  Voice* v = At(voice);
  if (!v) return;
  *v = Voice{};
  // An empty clip, or an offset at or past the end, leaves the slot reset and inactive, so
  // whatever played there before is cut off either way.
  if (clip.frames() == 0) return;
  v->samples = clip.samples().data();
  v->frames = clip.frames();
  v->channels = clip.channels();
  v->position = std::max(0.0, offset) * clip.frequency();
  if (v->position >= static_cast<double>(v->frames)) return;
  // A 22050 Hz clip at pitch 2 on a 44100 Hz device gives 2 * 22050 / 44100 = 1 clip frame per
  // output frame. The lower clamp keeps the step positive, so a voice cannot stand still or run
  // backwards.
  v->step = std::clamp(static_cast<double>(pitch), 0.01, 100.0) * clip.frequency() / rate_;
  v->gain = std::clamp(volume, 0.0f, 1.0f) * kVoiceHeadroom;
  v->loop = loop && v->position == 0;
  v->active = true;
}

void VoiceMixer::Stop(int voice) {
  if (Voice* v = At(voice)) *v = Voice{};
}

void VoiceMixer::SetPaused(int voice, bool paused) {
  if (Voice* v = At(voice)) v->paused = paused;
}

void VoiceMixer::SetVolume(int voice, float volume) {
  if (Voice* v = At(voice)) v->gain = std::clamp(volume, 0.0f, 1.0f) * kVoiceHeadroom;
}

bool VoiceMixer::Playing(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[static_cast<size_t>(voice)].active;
}

void VoiceMixer::MixVoice(Voice& v, float* out, size_t frames) {
  const size_t ch = static_cast<size_t>(v.channels), outCh = static_cast<size_t>(channels_);
  const double end = static_cast<double>(v.frames);
  for (size_t f = 0; f < frames; ++f) {
    // Linear interpolation between the two clip frames around the read position.
    size_t i0 = static_cast<size_t>(v.position);
    // The last frame blends into the first one in a loop; otherwise it blends with itself, which
    // avoids reading past the samples.
    size_t i1 = i0 + 1 < v.frames ? i0 + 1 : (v.loop ? 0 : i0);
    float t = static_cast<float>(v.position - static_cast<double>(i0));
    const float* a = v.samples + i0 * ch;
    const float* b = v.samples + i1 * ch;
    float* o = out + f * outCh;
    if (ch == 1) {
      float s = (a[0] + (b[0] - a[0]) * t) * v.gain;
      for (size_t c = 0; c < outCh; ++c) o[c] += s;
    } else if (outCh == 1) {
      float s = 0;
      for (size_t c = 0; c < ch; ++c) s += a[c] + (b[c] - a[c]) * t;
      // A mono output takes the average of the clip's channels, so the fold-down is no louder than
      // its loudest channel.
      o[0] += s / static_cast<float>(ch) * v.gain;
    } else {
      for (size_t c = 0; c < outCh; ++c) {
        // Output channels beyond the clip's repeat them in turn: stereo on four outputs goes left,
        // right, left, right.
        size_t k = c % ch;
        o[c] += (a[k] + (b[k] - a[k]) * t) * v.gain;
      }
    }
    v.position += v.step;
    if (v.position >= end) {
      if (!v.loop) {
        v.active = false;
        return;
      }
      // One step can pass the end of a short loop several times, so whole lengths come off at
      // once: position 250 in a 100-frame clip becomes 50. The fraction is kept, so the pitch does
      // not drift.
      v.position -= end * static_cast<double>(static_cast<size_t>(v.position / end));
    }
  }
}

void VoiceMixer::Mix(float* out, size_t frames) {
  for (Voice& v : voices_)
    if (v.active && !v.paused) MixVoice(v, out, frames);
  limiter_.Process(out, frames);
}

}  // namespace engine
