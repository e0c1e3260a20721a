#pragma once
// All sound of the game: the global sound-effect player, the music player, the two switches
// mirrored from the preferences "SoundOn" and "MusicOn", and the sound catalogue.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/tasks/Tasks.h"
#include "frame/SoundPrefab.h"

class SoundManager : public engine::Component {
 public:
  static SoundManager* Instance() { return instance_.Get(); }
  static inline bool isSFXEnabled = true;
  static inline bool isMusicEnabled = true;

  engine::Ref<engine::AudioSource> sfxPlayer;
  engine::Ref<engine::AudioSource> musicPlayer;
  std::shared_ptr<SoundPrefab> soundPrefab;
  bool isChanging = false;

  // Entry points for callers that may run before a manager exists: without one they do
  // nothing and say so once.
  static void Play(SFX name, float vol = 1, float time = 0);
  static void Click();

  // Sound effects.
  void PlaySFX(const ClipRef& clip, float vol, float time);
  void PlaySFX(SFX name, float vol, float time);
  void PlayUISFX(UISfx name, float vol, float time);
  void ClickBtnSound() { PlaySFX(SFX::clickSFX, 1, 0); }
  void PlayClickSFX() { PlaySFX(SFX::clickSFX, 0.5f, 0); }
  void PlayWinSfx();
  void PlayLoseSfx();
  void StopSFX();

  // Music.
  void PauseMusic();
  void ContinueMusic();
  void StopMusic();
  float ChangeVolumn(float vol);
  bool IsMusicPlaying() const;
  void PlayMusic(const ClipRef& clip, float vol);
  void PlayMusic(Music m, float vol);
  void PlayMusic(SFX name, float vol);
  void ChangeMusic(const ClipRef& newClip, float vol, bool noFade, bool useTime);
  void ChangeMusic(SFX name, float vol, bool noFade, bool useTime);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static SoundManager* Require();
  engine::Routine DelayedSFX(ClipRef clip, float vol, float time);
  engine::Routine FadeChangeMusic(ClipRef clip, float vol);
  void SwitchClip(const ClipRef& newClip, float vol, bool noFade, bool useTime);
  static inline engine::Ref<SoundManager> instance_;
  bool duplicate_ = false;
};
