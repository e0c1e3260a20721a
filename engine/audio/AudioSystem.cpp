/*
 * Shares a fixed set of voices among sounds and keeps its own clock for each, so positions and
 * endings are computed here and not asked of the backend. Play takes a voice through FreeVoice and
 * starts it; OnAfterLateUpdate releases voices that have run out or lost their source. A voice's
 * position is played + (now - resumedAt) * pitch while it runs and just played while it is paused,
 * so Freeze and Thaw must accompany each pause and resume.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
  // A window in the background is silent, like an app sent to the background.
  runtime_ = Runtime::TryCurrent();
  // The callback captures this, so the destructor has to remove the subscription.
  if (runtime_)
    focusSubscription_ = runtime_->applicationFocus.Add([this](bool focused) {
      bool before = paused();
      unfocused_ = !focused;
      ApplyPause(before);
    });
}

AudioSystem::~AudioSystem() {
  // The stored pointer is used only while that runtime is still the current one; otherwise it may
  // already be gone.
  if (runtime_ && Runtime::TryCurrent() == runtime_) runtime_->applicationFocus.Remove(focusSubscription_);
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].used) backend_->Stop(i);
}

bool AudioSystem::OpenDevice() {
  if (dynamic_cast<SdlMixerBackend*>(backend_.get())) return true;
  auto b = SdlMixerBackend::Open(kChannels);
  if (!b) {
    Log::Error("Audio: playing silently");
    return false;
  }
  UseBackend(std::move(b));
  return true;
}

// Sounds do not move to the new backend: voices in use are stopped on the old one and cleared, and
// their serials stop matching. Null selects the silent backend.
void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> b) {
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].used) {
      backend_->Stop(i);
      voices_[i] = Voice{};
    }
  backend_ = b ? std::move(b) : std::make_unique<NullAudioBackend>();
}

// Unscaled time keeps sounds independent of the game's time scale. Without a runtime the clock
// stands at 0.
double AudioSystem::Now() const {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->time().unscaledTime : 0.0;
}

void AudioSystem::SetMasterVolume(float v) {
  master_ = std::clamp(v, 0.0f, 1.0f);
  // A voice keeps its own volume and the master is multiplied in on the way out: 0.5 under a
  // master of 0.4 is sent as 0.2, and raising the master to 1 brings back 0.5.
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].used) backend_->SetVolume(i, voices_[i].volume * master_);
}

// Banks the clip seconds played since the last resume. With played 1, pitch 2, resumed at 10 and
// frozen at 13, played becomes 1 + 3 * 2 = 7. Freezing twice without a Thaw would count the same
// stretch again.
void AudioSystem::Freeze(Voice& v) { v.played += (Now() - v.resumedAt) * v.pitch; }
void AudioSystem::Thaw(Voice& v) { v.resumedAt = Now(); }

// Callers take paused() before changing their flag and pass it in, so a change that leaves the
// overall state as it was touches no voice. Voices paused on their own are skipped: their clocks
// are already frozen, and they must stay silent when the rest resume.
void AudioSystem::ApplyPause(bool before) {
  bool now = paused();
  if (now == before) return;
  for (int i = 0; i < kChannels; ++i) {
    Voice& v = voices_[i];
    if (!v.used || v.paused) continue;
    if (now) {
      Freeze(v);
      backend_->Pause(i);
    } else {
      Thaw(v);
      backend_->Resume(i);
    }
  }
}

void AudioSystem::PauseAll(bool p) {
  bool before = paused();
  userPaused_ = p;
  ApplyPause(before);
}

void AudioSystem::OnApplicationPause(bool p) {
  bool before = paused();
  appPaused_ = p;
  ApplyPause(before);
}

// Returns a cleared voice, or -1 when main clips hold them all. With maxInstances 3, a fourth
// start of the clip ends the voice with the lowest serial, even if other voices are free.
int AudioSystem::FreeVoice(const std::shared_ptr<AudioClip>& clip) {
  // Too many of this clip at once: its oldest voice gives way.
  if (clip->maxInstances > 0) {
    int count = 0, oldest = -1;
    for (int i = 0; i < kChannels; ++i)
      if (voices_[i].used && voices_[i].clip == clip) {
        ++count;
        if (oldest < 0 || voices_[i].serial < voices_[oldest].serial) oldest = i;
      }
    if (count >= clip->maxInstances) {
      Release(oldest);
      return oldest;
    }
  }
  for (int i = 0; i < kChannels; ++i)
    if (!voices_[i].used) return i;
  // All busy: the oldest one-shot ends early; main clips (music, loops) keep playing.
  int oldest = -1;
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].oneShot && (oldest < 0 || voices_[i].serial < voices_[oldest].serial)) oldest = i;
  if (oldest >= 0) Release(oldest);
  return oldest;
}

int AudioSystem::Play(AudioSource* owner, const std::shared_ptr<AudioClip>& clip, float volume, float pitch,
                      bool loop, bool oneShot, double offset) {
  if (!clip || clip->frames() == 0) return -1;
  int i = FreeVoice(clip);
  if (i < 0) {
    Log::Warning("Audio: every voice is busy; '", clip->name(), "' is not played");
    return -1;
  }
  Voice& v = voices_[i];
  v = Voice{};
  v.used = true;
  v.owner = owner;
  v.owned = owner != nullptr;
  v.clip = clip;
  v.oneShot = oneShot;
  v.loop = loop;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  // A pitch above zero keeps the clock moving forward, so a sound that does not loop reaches its
  // end.
  v.pitch = std::clamp(pitch, 0.05f, 8.0f);
  v.played = std::clamp(offset, 0.0, static_cast<double>(clip->length()));
  v.resumedAt = Now();
  // Serials rise with each start. They tell the oldest voice from newer ones and let a source
  // notice that its voice was reused.
  v.serial = nextSerial_++;
  v.tailPending = loop && v.played > 0;
  backend_->Start(i, *clip, v.volume * master_, v.pitch, loop, v.played);
  // A sound started during a pause still takes its voice, but is held at its offset until the
  // pause ends.
  if (paused()) {
    Freeze(v);
    backend_->Pause(i);
  }
  return i;
}

void AudioSystem::Release(int i) {
  if (i < 0 || i >= kChannels || !voices_[i].used) return;
  backend_->Stop(i);
  // Clearing the voice also drops its hold on the clip, so the backend must be stopped first.
  voices_[i] = Voice{};
}

void AudioSystem::Stop(int i) { Release(i); }

void AudioSystem::Pause(int i, bool p) {
  if (i < 0 || i >= kChannels || !voices_[i].used) return;
  Voice& v = voices_[i];
  if (v.paused == p) return;
  bool wasRunning = Running(v);
  v.paused = p;
  // The flag changes in any case, but clock and backend are touched only when the voice really
  // starts or stops running. Pausing a voice that is already held must not freeze it a second
  // time.
  if (wasRunning && !Running(v)) {
    Freeze(v);
    backend_->Pause(i);
  } else if (!wasRunning && Running(v)) {
    Thaw(v);
    backend_->Resume(i);
  }
}

void AudioSystem::SetVolume(int i, float volume) {
  if (i < 0 || i >= kChannels || !voices_[i].used) return;
  float v = std::clamp(volume, 0.0f, 1.0f);
  if (v == voices_[i].volume) return;
  voices_[i].volume = v;
  backend_->SetVolume(i, v * master_);
}

double AudioSystem::Position(int i) const {
  if (i < 0 || i >= kChannels || !voices_[i].used) return 0;
  const Voice& v = voices_[i];
  double p = v.played + (Running(v) ? (Now() - v.resumedAt) * v.pitch : 0.0);
  double len = v.clip->length();
  // The clock of a loop is not wound back at each pass, so the remainder gives the place in the
  // clip: 25 seconds into a 10 second loop is 5.
  if (v.loop && len > 0) return std::fmod(p, len);
  return std::min(p, len);
}

bool AudioSystem::IsActive(int i) const { return i >= 0 && i < kChannels && voices_[i].used; }

bool AudioSystem::IsPlaying(int i) const {
  if (!IsActive(i) || !Running(voices_[i])) return false;
  const Voice& v = voices_[i];
  // A finished sound counts as silent at once, even though its voice stays in use until the next
  // OnAfterLateUpdate.
  return v.loop || v.played + (Now() - v.resumedAt) * v.pitch < v.clip->length();
}

uint64_t AudioSystem::Serial(int i) const { return IsActive(i) ? voices_[i].serial : 0; }

int AudioSystem::activeVoices() const {
  int n = 0;
  for (auto& v : voices_) n += v.used ? 1 : 0;
  return n;
}

void AudioSystem::StopAll(const AudioSource* owner) {
  // The owned flag keeps sounds started without a source out of the match, since their owner is
  // null as well.
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].used && voices_[i].owned && voices_[i].owner.Get() == owner) Release(i);
}

void AudioSystem::PauseAll(const AudioSource* owner, bool p) {
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].used && voices_[i].owned && voices_[i].owner.Get() == owner) Pause(i, p);
}

bool AudioSystem::AnyPlaying(const AudioSource* owner) const {
  for (int i = 0; i < kChannels; ++i)
    if (voices_[i].used && voices_[i].owned && voices_[i].owner.Get() == owner && IsPlaying(i)) return true;
  return false;
}

int AudioSystem::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  return Play(nullptr, clip, volume, 1, false, true);
}

void AudioSystem::OnAfterLateUpdate() {
  double now = Now();
  for (int i = 0; i < kChannels; ++i) {
    Voice& v = voices_[i];
    if (!v.used) continue;
    // A source that went away takes its sounds with it.
    if (v.owned && !v.owner) {
      Release(i);
      continue;
    }
    if (!Running(v)) continue;
    double len = v.clip->length();
    double p = v.played + (now - v.resumedAt) * v.pitch;
    if (p < len) continue;
    if (!v.loop) {
      Release(i);
    } else if (v.tailPending) {
      // A loop started part-way has played its tail: from the top, looping for real now.
      v.tailPending = false;
      v.played = 0;
      v.resumedAt = now;
      backend_->Start(i, *v.clip, v.volume * master_, v.pitch, true, 0);
    }
  }
}

}  // namespace engine
