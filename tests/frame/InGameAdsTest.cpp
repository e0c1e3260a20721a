/*
 * Tests AdvertyManager, which starts the in-game ad SDK, keeps an ad looper component on the main
 * camera, and forwards paid impressions to the analytics logger. The first Instance() call creates
 * the manager, and that starts the SDK. The manager remembers its current camera and changes
 * loopers only when a different one is given, so the order of the camera calls matters.
 */
#include "AdsFixture.h"
#include "engine/render/Camera.h"
#include "engine/services/InGameAdLooper.h"
#include "engine/services/InGameAds.h"
#include "frame/ads/AdvertyManager.h"

namespace {

struct InGameAds : AdsFixture {
  engine::SceneObject* MainCamera(const char* name) {
    auto* o = engine::SceneObject::Create(name);
    o->tag = "MainCamera";
    o->AddComponent<engine::Camera>();
    return o;
  }
  static bool HasLooper(engine::SceneObject* o) { return o->GetComponent<engine::InGameAdLooper>() != nullptr; }
};

TEST_F(InGameAds, TheLooperFollowsTheMainCameraAndAnEmptyObjectOnlyStripsIt) {
  engine::SceneObject* first = MainCamera("Camera A");
  AdvertyManager* manager = AdvertyManager::Instance();
  EXPECT_TRUE(services.inGameAds().IsStarted());
  EXPECT_TRUE(services.inGameAds().userData().consented);
  EXPECT_FALSE(services.inGameAds().userData().childDirected);

  manager->UpdateMainCamera();
  EXPECT_TRUE(HasLooper(first));
  // Emptied so that only a message from the second update could be found.
  log.Clear();
  manager->UpdateMainCamera();
  EXPECT_FALSE(log.Contains("Adverty camera was updated")) << "the same camera changes nothing";
  EXPECT_EQ(first->GetComponents<engine::InGameAdLooper>().size(), 1u);

  // Null strips the looper but leaves the remembered camera in place, which is why setting that
  // same camera again adds nothing.
  manager->SetMainCamera(nullptr);
  Frames(1);
  EXPECT_FALSE(HasLooper(first));
  EXPECT_EQ(manager->currentCameraObject.Get(), first);
  manager->SetMainCamera(first);
  Frames(1);
  EXPECT_FALSE(HasLooper(first)) << "still the current camera: the looper does not come back";

  engine::Destroy(first);
  Frames(1);
  engine::SceneObject* second = MainCamera("Camera B");
  manager->UpdateMainCamera();
  EXPECT_TRUE(HasLooper(second)) << "a camera gone with its scene counts as absent";
}

TEST_F(InGameAds, ADuplicateNeitherStartsNorStopsTheSdk) {
  AdvertyManager::Instance();
  ASSERT_TRUE(services.inGameAds().IsStarted());
  log.Clear();
  // The second component must give way before it reaches the SDK's start, and its removal must not
  // stop what the first one runs.
  auto* duplicate = engine::SceneObject::Create("Second")->AddComponent<AdvertyManager>();
  EXPECT_FALSE(log.Contains("already started")) << "the duplicate asked the SDK to start";
  engine::Destroy(duplicate->gameObject());
  Frames(2);
  EXPECT_TRUE(services.inGameAds().IsStarted());
  // Only the removal of the real instance shuts the SDK down.
  engine::Destroy(AdvertyManager::Instance()->gameObject());
  Frames(2);
  EXPECT_FALSE(services.inGameAds().IsStarted());
}

TEST_F(InGameAds, APaidImpressionIsReportedAsRevenue) {
  // Brought up first and waited for, since events sent before the logger is ready are dropped.
  Logger();
  AdvertyManager::Instance();
  AdvertyManager::OnAdPaid(0.0005);
  EXPECT_TRUE(log.Contains("OnPaidCallback: AD paid 0.0005"));
  auto paid = Events("ad_paid");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["parameters"].dump(),
            R"({"position":"none","ad_unit":"none","ad_format":"none","ad_network":"adverty","currency":"usd","value":0.0005})");
}

}  // namespace
