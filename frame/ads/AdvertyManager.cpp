/*
 * Connects the in-game ad SDK to the scene and to analytics. Awake starts the SDK with static
 * callbacks, UpdateMainCamera later moves the looper component to the camera in use, and OnAdPaid
 * turns a payment into a revenue event. The singleton instance decides who may start and stop the
 * SDK, so a duplicate object does neither.
 */
#include "frame/ads/AdvertyManager.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/services/InGameAdLooper.h"
#include "engine/services/InGameAds.h"
#include "engine/services/Services.h"
#include "frame/ads/AdsPosition.h"
#include "frame/telemetry/FirebaseManager.h"

using engine::Log;

void AdvertyManager::Awake() {
  SceneSingleton::Awake();
  if (instance.Get() != this) return;  // a duplicate on its way out
  auto& services = engine::Services::Get();
  engine::InGameLaunchRecord record;
  record.apiKey = services.settings().inGame.apiKey;
  record.sandbox = services.settings().inGame.sandbox;
  record.user.gender = engine::InGameUserData::Gender::Undefined;
  record.user.yearOfBirth = 0;
  record.user.childDirected = false;
  record.user.consentString.clear();
  record.user.privacyConsentString.clear();
  record.user.privacySectionId = 0;
  record.user.consented = true;
  // The callbacks are static functions, so the record carries no pointer to this object.
  record.onAdPaid = &AdvertyManager::OnAdPaid;
  record.onBrowserOpened = &AdvertyManager::OnBrowserOpened;
  record.onBrowserClosed = &AdvertyManager::OnBrowserClosed;
  services.inGameAds().Start(std::move(record));
}

void AdvertyManager::OnDestroy() {
  // Read before the base call, so that the answer does not depend on what that call does to the
  // instance. A duplicate being destroyed must not stop the SDK for the real one.
  const bool isInstance = instance.Get() == this;
  SceneSingleton::OnDestroy();
  if (isInstance) engine::Services::Get().inGameAds().Stop();
}

void AdvertyManager::UpdateMainCamera() {
  Log::Info("update camera adverty");
  engine::Camera* camera = engine::Camera::main();
  SetMainCamera(camera ? camera->gameObject() : nullptr);
}

void AdvertyManager::SetMainCamera(engine::SceneObject* cameraObject) {
  // An empty object strips the looper but keeps the camera as the current one.
  if (currentCameraObject.Get() == cameraObject) return;
  if (engine::SceneObject* current = currentCameraObject.Get()) {
    if (auto* looper = current->GetComponent<engine::InGameAdLooper>()) engine::Destroy(looper);
    if (auto* check = current->GetComponent<engine::InGameAdViewabilityCheck>()) engine::Destroy(check);
  }
  if (!cameraObject) return;
  currentCameraObject = cameraObject;
  // A looper already on the camera is kept, so the object does not get a second one.
  if (!cameraObject->GetComponent<engine::InGameAdLooper>()) cameraObject->AddComponent<engine::InGameAdLooper>();
  Log::Warning("Adverty camera was updated");
}

void AdvertyManager::OnAdPaid(double price) {
  std::ostringstream text;
  // The stream's default precision is six significant digits: 0.0123456789 is logged as 0.0123457.
  // The revenue event takes price itself, not this text.
  text << price;
  Log::Info("OnPaidCallback: AD paid ", text.str());
  if (FirebaseManager::instance)
    FirebaseManager::instance->LogEventAdsRevenue(AdsPosition::none, AdsPosition::none, "adverty", AdsPosition::none,
                                                  price, "usd");
}

void AdvertyManager::OnBrowserOpened() { Log::Info("On browser opened"); }
void AdvertyManager::OnBrowserClosed() { Log::Info("On browser closed"); }
