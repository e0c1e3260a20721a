#pragma once
// Brings the application up from the loading scene: starts the ads, animates the loading text,
// loads the home scene behind a three-phase progress bar, gives an app-open ad its chance, and
// hands over to the home scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoad.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Zeph {

class GameLoader : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> progressImg;
  std::string loadingText = "Loading";
  float timeWaitAdsInit = 5;
  bool isShowedOpenAd = false;
  bool isLoggingIn = false;
  bool isLoggedIn = false;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetShowedOpenAd() { isShowedOpenAd = true; }
  engine::Task<> PlayNow();
  // How long, past timeWaitAdsInit, a first launch waits for the ads before going on.
  static constexpr float kAdsInitGraceSeconds = 10;
  // The longest real-time wait for an app-open ad on screen to close.
  static constexpr float kAppOpenAdWaitSeconds = 60;

  // Observable progress of the load (tests and the state dump read it).
  float loadProgress() const { return loadProgress_; }

 private:
  engine::Task<> SetUp();
  engine::Task<> Load();
  engine::Task<> Interface(engine::CancellationToken token);
  // Not a member coroutine: it outlives the loader, whose scene the activation unloads.
  static engine::Task<> HandOver(engine::SceneLoadHandle handle);
  void SetFill(float v);

  engine::CancellationSource canToken;
  bool hasToken_ = false;
  float loadProgress_ = 0;
};

}  // namespace Zeph
