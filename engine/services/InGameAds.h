#pragma once
// The in-game ad placement stand-in: started with an app key and a launch record, stopped at
// the end; placements are components on scene objects, seen through the camera that carries
// the looper component. A placement in front of that camera for the impression time is paid
// (the record's paid callback with the price); a click opens the "browser" for a while.
// Callbacks run on the main loop.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Services;

struct InGameUserData {
  enum class Gender { Undefined, Male, Female };
  Gender gender = Gender::Undefined;
  int yearOfBirth = 0;
  bool childDirected = false;  // child-protection flag
  std::string consentString;
  std::string privacyConsentString;  // of the privacy platform the app uses
  int privacySectionId = 0;
  bool consented = true;
};

struct InGameLaunchRecord {
  std::string apiKey;
  bool sandbox = true;
  InGameUserData user;
  std::function<void(double price)> onAdPaid;
  std::function<void()> onBrowserOpened;
  std::function<void()> onBrowserClosed;
  std::function<void()> onPreviewOpened;
  std::function<void()> onPreviewClosed;
  std::function<void()> onAdViewed;
  std::string engineData;
};

class InGameAds {
 public:
  explicit InGameAds(Services& services) : services_(services) {}

  // False (with an error logged) without an app key or when already started.
  bool Start(InGameLaunchRecord record);
  void Stop();
  bool IsStarted() const { return started_; }
  const InGameUserData& userData() const { return record_.user; }
  bool sandbox() const { return record_.sandbox; }

  // Moves the looper (and any viewability check) from the previous camera object to `camera`;
  // null only strips the previous one. The game may also add and remove the looper itself.
  void SetMainCamera(SceneObject* camera);
  SceneObject* mainCamera() const { return camera_.Get(); }

  // A tap on a placement: the browser opens, and closes after the settings' browser time.
  void OpenBrowser();
  bool IsBrowserOpen() const { return browserOpen_; }

  // Services' frame step: viewing time and payments of the placements.
  void Tick(double dt);

 private:
  Services& services_;
  InGameLaunchRecord record_;
  bool started_ = false;
  bool browserOpen_ = false;
  unsigned long long browserSerial_ = 0;
  Ref<SceneObject> camera_;
};

}  // namespace engine
