/*
 * Serves the game's effects and music through two audio sources, taken from child 0 and child 1 of
 * this object. The instance registers in Start, and the static entry points drop requests made
 * before that. Effects end in a one-shot, at once or after a delay. Music begins through
 * PlayMusic, and a change of clip goes through SwitchClip, which either cuts over directly or
 * starts a fade routine; isChanging makes overlapping fades take turns.
 */
#include "frame/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"

using engine::AudioSource;

namespace {
// Returns null for a missing child as well as for a child without an audio source, so the result
// needs a check.
engine::AudioSource* SourceOfChild(engine::SceneObject* o, int index) {
  if (index >= o->transform().childCount()) return nullptr;
  return o->transform().GetChild(index)->gameObject()->GetComponent<AudioSource>();
}
}  // namespace

// Returns null until an instance has registered. The static flag limits the warning to one per
// run, however many requests are dropped.
SoundManager* SoundManager::Require() {
  if (instance_) return instance_.Get();
  static bool said = false;
  if (!said) {
    engine::Log::Warning("SoundManager: no sound manager yet; sound requests are ignored");
    said = true;
  }
  return nullptr;
}

void SoundManager::Play(SFX name, float vol, float time) {
  if (auto* s = Require()) s->PlaySFX(name, vol, time);
}

void SoundManager::Click() {
  if (auto* s = Require()) s->ClickBtnSound();
}

void SoundManager::Awake() {
  // The music player may play on load; with music switched off it must not start at launch.
  // Children wake after their parent, so this lands before the player's own start.
  if (instance_ && instance_.Get() != this) return;
  if (engine::Prefs::GetInt("MusicOn", 1) != 1)
    if (AudioSource* music = SourceOfChild(gameObject(), 1)) music->playOnAwake = false;
}

void SoundManager::Start() {
  if (instance_ && instance_.Get() != this) {
    // Set before Destroy so that this object's OnDestroy leaves the registered instance alone.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  sfxPlayer = SourceOfChild(gameObject(), 0);
  musicPlayer = SourceOfChild(gameObject(), 1);
  // A missing setting reads as 1, so sound and music start switched on; any stored value other
  // than 1 means off.
  isSFXEnabled = engine::Prefs::GetInt("SoundOn", 1) == 1;
  isMusicEnabled = engine::Prefs::GetInt("MusicOn", 1) == 1;
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
  if (!duplicate_ && instance_.Get() == this) instance_.Reset();
}

// --- Sound effects ----------------------------------------------------------------------------

void SoundManager::PlaySFX(const ClipRef& clip, float vol, float time) {
  // The overloads that take a name pass null when there is no sound prefab, and that request ends
  // here silently.
  if (!clip || !isSFXEnabled) return;
  if (time == 0) {
    if (sfxPlayer) sfxPlayer->PlayOneShot(clip, vol);
    return;
  }
  StartRoutine(DelayedSFX(clip, vol, time));
}

// Takes the clip by value because the routine outlives the caller's reference. A delayed effect
// plays 0.15 louder than requested: 0.5 becomes 0.65.
engine::Routine SoundManager::DelayedSFX(ClipRef clip, float vol, float time) {
  co_await engine::WaitSeconds(time);
  // The switch may have gone off while we waited.
  if (isSFXEnabled && sfxPlayer) sfxPlayer->PlayOneShot(clip, vol + 0.15f);
}

void SoundManager::PlaySFX(SFX name, float vol, float time) {
  PlaySFX(soundPrefab ? soundPrefab->GetClip(name) : nullptr, vol, time);
}

void SoundManager::PlayUISFX(UISfx name, float vol, float time) {
  PlaySFX(soundPrefab ? soundPrefab->GetUIClip(name) : nullptr, vol, time);
}

void SoundManager::PlayWinSfx() { PlaySFX(soundPrefab ? soundPrefab->GetWinClip() : nullptr, 1, 0); }
void SoundManager::PlayLoseSfx() { PlaySFX(soundPrefab ? soundPrefab->GetLoseClip() : nullptr, 1, 0); }

void SoundManager::StopSFX() {
  if (sfxPlayer && sfxPlayer->isPlaying()) sfxPlayer->Stop();
}

// --- Music --------------------------------------------------------------------------------------

void SoundManager::PauseMusic() {
  if (musicPlayer && musicPlayer->isPlaying()) musicPlayer->Pause();
}

void SoundManager::ContinueMusic() {
  if (!musicPlayer) return;
  // Music that is still running was at most turned down, so only its volume is set.
  if (musicPlayer->isPlaying()) {
    musicPlayer->volume = 0.5f;
    return;
  }
  musicPlayer->UnPause();
  // Music that was off at launch never started: start it now.
  if (!musicPlayer->isPlaying() && musicPlayer->clip) musicPlayer->Play();
}

// Turns the music down to 0.1 and lets it run on. It still counts as playing, so ContinueMusic
// only has to set the volume to 0.5.
void SoundManager::StopMusic() {
  if (musicPlayer && musicPlayer->isPlaying()) musicPlayer->volume = 0.1f;
}

// Returns the old volume so that a caller can restore it later, or 0 when there is no music
// player.
float SoundManager::ChangeVolumn(float vol) {
  if (!musicPlayer) return 0;
  float previous = musicPlayer->volume;
  musicPlayer->volume = vol;
  return previous;
}

bool SoundManager::IsMusicPlaying() const { return musicPlayer && musicPlayer->isPlaying(); }

void SoundManager::PlayMusic(const ClipRef& clip, float vol) {
  if (!clip || !musicPlayer || musicPlayer->isPlaying()) return;
  musicPlayer->clip = clip;
  musicPlayer->volume = vol;
  musicPlayer->Play();
  // With music off the clip is still assigned and started, then paused at once, which leaves it
  // ready for ContinueMusic to resume.
  if (!isMusicEnabled) musicPlayer->Pause();
}

void SoundManager::PlayMusic(Music m, float vol) {
  ClipRef clip = soundPrefab ? soundPrefab->GetMusicClip(m) : nullptr;
  if (!IsMusicPlaying())
    PlayMusic(clip, vol);
  else
    ChangeMusic(clip, vol, false, false);
}

void SoundManager::PlayMusic(SFX name, float vol) {
  if (!IsMusicPlaying())
    PlayMusic(soundPrefab ? soundPrefab->GetClip(name) : nullptr, vol);
  else
    ChangeMusic(name, vol, false, false);
}

// Callers must have checked musicPlayer, which is used here without a test. Clips are compared by
// name: a matching name, or a null on either side, keeps the current clip and only sets the
// volume, starting playback if it had stopped.
void SoundManager::SwitchClip(const ClipRef& newClip, float vol, bool noFade, bool useTime) {
  if (musicPlayer->clip && newClip && musicPlayer->clip->name() != newClip->name()) {
    if (!noFade) {
      StartRoutine(FadeChangeMusic(newClip, vol));
      return;
    }
    // The position is read before the clip is replaced, so with useTime the new clip goes on from
    // the same moment.
    float at = musicPlayer->time();
    musicPlayer->clip = newClip;
    musicPlayer->volume = vol;
    if (useTime) musicPlayer->SetTime(at);
    musicPlayer->Play();
    return;
  }
  musicPlayer->volume = vol;
  if (!musicPlayer->isPlaying()) musicPlayer->Play();
}

void SoundManager::ChangeMusic(const ClipRef& newClip, float vol, bool noFade, bool useTime) {
  if (!isMusicEnabled || !musicPlayer) return;
  if (!musicPlayer->isPlaying()) {
    PlayMusic(newClip, vol);
    return;
  }
  SwitchClip(newClip, vol, noFade, useTime);
}

// Unlike the clip overload, this one goes to SwitchClip even when nothing is playing, and a name
// without a clip leaves the music untouched.
void SoundManager::ChangeMusic(SFX name, float vol, bool noFade, bool useTime) {
  ClipRef clip = soundPrefab ? soundPrefab->GetClip(name) : nullptr;
  if (!clip || !isMusicEnabled || !musicPlayer) return;
  SwitchClip(clip, vol, noFade, useTime);
}

engine::Routine SoundManager::FadeChangeMusic(ClipRef clip, float vol) {
  while (isChanging) co_await engine::NextFrame();
  isChanging = true;
  // Read after the wait for an earlier fade, so it is the volume that fade ended on. Scaling each
  // step by it makes the fade-out last about one second at any volume: from 0.5 with 0.02 s
  // frames, each step takes off 0.01, so 50 frames.
  float start = musicPlayer ? musicPlayer->volume : 0;
  while (musicPlayer && musicPlayer->volume > 0) {
    musicPlayer->volume -= start * engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  if (musicPlayer) {
    musicPlayer->clip = clip;
    musicPlayer->Play();
  }
  while (musicPlayer && musicPlayer->volume < vol) {
    musicPlayer->volume += vol * engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The last step can overshoot, so the exact target is written once the loop ends.
  if (musicPlayer) musicPlayer->volume = vol;
  // Lets the next waiting fade proceed; if it stayed set, every later fade would wait forever.
  isChanging = false;
}


