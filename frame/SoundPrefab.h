#pragma once
// The sound catalogue: clips by sound-effect name, and the lists of music, win, lose, coin,
// hit-voice and attack clips.
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"

enum class SFX { clickSFX = 0, spawnSFX = 1, selectSFX = 2, syringer = 3, normalCollision = 4 };
enum class UISfx { popupSfx = 0 };
enum class Music { theme = 0, battle = 1, boss = 2 };

using ClipRef = std::shared_ptr<engine::AudioClip>;

struct Sound {
  ClipRef clip;
  SFX name = SFX::clickSFX;
};

struct UISound {
  ClipRef clip;
  UISfx name = UISfx::popupSfx;
};

class SoundPrefab : public engine::DataAsset {
 public:
  std::vector<Sound> clips;
  std::vector<UISound> uiClips;
  std::vector<ClipRef> ambientClips;
  std::vector<ClipRef> menuThemes;
  std::vector<ClipRef> battleThemes;
  std::vector<ClipRef> bossBattleThemes;
  std::vector<ClipRef> menuEventThemes;
  std::vector<ClipRef> coinClips;
  std::vector<ClipRef> winClips;
  std::vector<ClipRef> loseClips;
  std::vector<ClipRef> manHitVoiceClips;
  std::vector<ClipRef> normalAttackClips;

  // The last entry of that name wins; none when no entry matches.
  ClipRef GetClip(SFX name) const;
  ClipRef GetUIClip(UISfx name) const;
  // Random picks; an empty list gives no clip.
  ClipRef GetMusicClip(Music m) const;
  ClipRef GetWinClip() const { return Pick(winClips); }
  ClipRef GetLoseClip() const { return Pick(loseClips); }
  ClipRef GetCoinClip() const { return Pick(coinClips); }
  ClipRef GetManHitClip() const { return Pick(manHitVoiceClips); }
  ClipRef GetNormalAttackClip() const { return Pick(normalAttackClips); }

  static ClipRef Pick(const std::vector<ClipRef>& list);
};

namespace engine {
class AssetRegistry;
}
// Teaches the registry to read the catalogue ("$type": "SoundPrefab"); clips are named by their
// asset keys ("Audio/thud").
void RegisterSoundPrefab(engine::AssetRegistry& registry);
