/*
 * Plays an object's sounds through one audio source, which the play methods find on first use
 * through LookUp. Requests to play are dropped while effects are switched off, but stopping
 * ignores the switch so a running loop can still be ended.
 */
#include "frame/SoundHandler.h"

#include "engine/core/SceneObject.h"
#include "frame/SoundManager.h"

bool SoundHandler::LookUp() {
  if (source) return true;
  source = GetComponent<engine::AudioSource>();
  // Read only when the source is found here; an assigned source keeps the configured defaultVol. A
  // found volume of 0.5 turns a request of 0.8 into 0.4.
  if (source) defaultVol = source->volume;
  return static_cast<bool>(source);
}

void SoundHandler::Start() {
  if (!autoPlay || !SoundManager::isSFXEnabled) return;
  if (!source) source = GetComponent<engine::AudioSource>();  // the autoplay lookup keeps defaultVol
  if (source) source->Play();
}

void SoundHandler::PlaySFX(const ClipRef& clip, float vol) {
  if (!SoundManager::isSFXEnabled) return;
  LookUp();
  if (clip && source) source->PlayOneShot(clip, defaultVol * vol);
}

void SoundHandler::PlaySFX(float vol) {
  if (!SoundManager::isSFXEnabled) return;
  LookUp();
  if (source && source->clip) source->PlayOneShot(source->clip, defaultVol * vol);
}

void SoundHandler::PlayLoop(const ClipRef& clip, float vol) {
  if (!SoundManager::isSFXEnabled) return;
  LookUp();
  if (!clip || !source) return;
  source->clip = clip;
  source->loop = true;
  source->volume = defaultVol * vol;
  source->Play();
}

void SoundHandler::StopLoop() {
  if (source) source->Stop();
}

engine::Task<> SoundHandler::StopLoopFade(float rate) {
  engine::Ref<engine::AudioSource> s = source;
  while (s && s->volume > 0) {
    // The rate is volume lost per second: from 0.8 at rate 0.4 the fade takes about two seconds.
    s->volume -= rate * engine::Time::deltaTime();
    co_await engine::DelayFrame(1);
  }
  if (!s) co_return;
  s->Stop();
  s->volume = 1;
}
