/*
 * Starts the play scene's screens and then checks each frame whether a locked item may be offered
 * for an ad. Update gathers flags and times into an UnlockGate, and UnlockOfferDue decides from
 * that gate alone. OnFakeBanner is called through the hook that UIPlay registers with AdsUtility.
 */
#include "UI/UIGame.h"

#include "UI/RatePanel.h"
#include "UI/UIPlay.h"
#include "UI/UIShowAds.h"
#include "UI/UITutorial.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "frame/ads/AdsUtility.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/PrefInfo.h"

namespace {

const ConfigSO* Config() {
  GameController* gc = GameController::instance.Get();
  return gc ? gc->config.get() : nullptr;
}

}  // namespace

bool UIGame::UnlockOfferDue(const UnlockGate& g) {
  if (g.noLockItem) return false;
  if (!g.interReady) return false;
  if (g.offerShowing) return false;
  if (g.gameClock < g.startDelay) return false;
  // The comparison is strict: with an interval of 60 and the last ad at 100, nothing is due at 160
  // exactly, only after it.
  if (g.sceneTime - g.lastShowAds <= g.interval) return false;
  return true;
}

void UIGame::Awake() {
  UIBase::Awake();
  instance = this;
}

void UIGame::OnDestroy() {
  // Another root may have registered since; its pointer must survive this one's destruction.
  if (instance.Get() == this) instance = nullptr;
}

void UIGame::Start() {
  if (!PrefInfo::IsSpawnTut()) {
    PrefInfo::SetSpawnTut();
    if (uiTutorial) uiTutorial->Show(0);
  }
  if (uiPlay) uiPlay->Show();
  if (GameController* gc = GameController::instance.Get()) gc->AttackAllToggle(false);
  const ConfigSO* config = Config();
  // A missing config counts as nothing locked, which stops Update at its first test.
  isNotHaveLockItem = !config || !config->GetLockItem().has_value();
}

void UIGame::Update() {
  // The cheap flags first: the ad managers are asked only when an offer could follow.
  if (!uiShowAds || isNotHaveLockItem || !AdsUtility::IsInterReady() || uiShowAds->IsVisible()) return;
  const auto& remote = FirebaseRemoteConfig::values();
  UnlockGate gate;
  gate.interReady = true;
  gate.gameClock = engine::Time::time();
  gate.sceneTime = engine::Time::timeSinceLevelLoad();
  gate.startDelay = remote.waitAdsStartDelay;
  gate.interval = remote.unlockPopup_Interval;
  // Before the start delay has passed the gate fails anyway, so the 0 left in `lastShowAds` has no
  // effect.
  if (gate.gameClock >= gate.startDelay) gate.lastShowAds = AdsUtility::LastTimeShowAds();
  if (!UnlockOfferDue(gate)) return;
  const ConfigSO* config = Config();
  if (!config) return;
  // Looked up afresh, since items may have been unlocked after Start.
  if (auto locked = config->GetLockItem()) uiShowAds->SetUp(*locked);
}

void UIGame::OnFakeBanner(bool active) {
  if (active) {
    bool sizeReady = false;
    float scale = transform().localScale().x;
    if (scale <= 0) scale = 1;
    // Pixels become canvas units: 150 pixels at a scale of 1.5 give 100.
    const float h = AdsUtility::GetBannerHeightInPixels(sizeReady) / scale;
    for (auto& banner : fakeBanners)
      if (banner) banner->SetSizeDelta({banner->sizeDelta().x, h});
  }
  if (btnDelete1) btnDelete1->SetActive(active);
  if (btnDelete2) btnDelete2->SetActive(!active);
  for (auto& banner : fakeBanners)
    if (banner) banner->gameObject()->SetActive(active);
}
