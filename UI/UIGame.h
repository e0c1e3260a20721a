#pragma once
// The root of a play scene's interface: holds its screens, opens the tutorial on the first run,
// shows the play screen when the scene starts, lays out the banner placeholders and offers a
// locked item for a rewarded ad from time to time.
#include <vector>

#include "UI/UIBase.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

class UIPlay;
class UIClearScene;
class UIShowAds;
class UITutorial;
class RatePanel;

class UIGame : public UIBase {
 public:
  static inline engine::Ref<UIGame> instance;

  engine::Ref<UIPlay> uiPlay;
  engine::Ref<UIClearScene> uiClearScene;
  engine::Ref<UIShowAds> uiShowAds;
  engine::Ref<UITutorial> uiTutorial;
  engine::Ref<RatePanel> ratePanel;
  std::vector<engine::Ref<engine::RectTransform>> fakeBanners;
  bool isNotHaveLockItem = false;
  engine::Ref<engine::SceneObject> btnDelete1, btnDelete2;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnFakeBanner(bool active);

  // What the per-frame unlock offer check reads, in the order it is tested.
  struct UnlockGate {
    bool noLockItem = false;
    bool interReady = false;
    bool offerShowing = false;
    float gameClock = 0;    // scaled seconds since the application started
    float sceneTime = 0;    // seconds since the scene was loaded
    float lastShowAds = 0;  // scene time of the last interstitial request or offer closing
    float startDelay = 60;
    float interval = 60;
  };
  static bool UnlockOfferDue(const UnlockGate& gate);
};
