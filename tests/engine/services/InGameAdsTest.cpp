/*
 * Takes the in-game ads service through launch, impression, click, camera change and stop. The
 * fixture builds a launch record whose callbacks append to its two vectors, and the tests let time
 * pass with Seconds or Frames and then compare those vectors with what should have been reported.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/InGameAdLooper.h"
#include "engine/services/InGameAdPlacement.h"
#include "engine/services/InGameAds.h"

using namespace engine;

namespace {

class InGameAdsTest : public ServicesFixture {
 protected:
  InGameAds& ads() { return services.inGameAds(); }
  // Call it after Use(), since it copies the key and the child flag from the settings in force at
  // that moment.
  InGameLaunchRecord Record() {
    InGameLaunchRecord r;
    r.apiKey = services.settings().inGame.apiKey;
    r.user.childDirected = services.settings().inGame.childDirected;
    r.onAdPaid = [this](double price) { paid.push_back(price); };
    r.onBrowserOpened = [this] { browser.push_back("opened"); };
    r.onBrowserClosed = [this] { browser.push_back("closed"); };
    return r;
  }
  std::vector<double> paid;
  std::vector<std::string> browser;
};

TEST_F(InGameAdsTest, StartsWithAKeyOnceAndStops) {
  LogCapture capture;
  InGameLaunchRecord keyless = Record();
  // Only the key differs from the record that starts below, so the refusal can only come from the
  // missing key.
  keyless.apiKey.clear();
  EXPECT_FALSE(ads().Start(keyless));
  EXPECT_TRUE(capture.Contains("no app key", LogLevel::Error));
  EXPECT_TRUE(ads().Start(Record()));
  EXPECT_FALSE(ads().Start(Record()));
  EXPECT_TRUE(ads().IsStarted());
  ads().Stop();
  EXPECT_FALSE(ads().IsStarted());
}

TEST_F(InGameAdsTest, APlacementInFrontOfTheLooperCameraIsPaidAfterItsTimeInView) {
  ServiceSettings s;
  s.inGame.impressionSeconds = 2;
  s.inGame.price = 0.25;
  Use(s);
  auto& rt = testRuntime.rt();
  SceneObject* camera = rt.CreateObject("Main Camera", nullptr);
  SceneObject* ahead = rt.CreateObject("Billboard", nullptr);
  ahead->transform().SetPosition({0, 0, 10});
  auto* seen = ahead->AddComponent<InGameAdPlacement>();
  // Sits on the far side of the origin from the billboard at z 10. If it counted as seen too, paid
  // would hold two entries.
  SceneObject* behind = rt.CreateObject("Billboard behind", nullptr);
  behind->transform().SetPosition({0, 0, -10});
  behind->AddComponent<InGameAdPlacement>();
  ASSERT_TRUE(ads().Start(Record()));

  // Longer than the 2 s an impression takes, so time without a looper camera must not count.
  Seconds(3);
  EXPECT_TRUE(paid.empty()) << "no camera carries the looper yet";
  ads().SetMainCamera(camera);
  // Just past the 2 s needed and well short of the 4 s that a second impression would take.
  Seconds(2.05f);
  EXPECT_EQ(paid, (std::vector<double>{0.25}));
  EXPECT_EQ(seen->impressions, 1);

  // The billboard shows the creative and turns its face to the looper's camera.
  ASSERT_TRUE(seen->billboard());
  auto texture = seen->billboard()->materials().at(0)->mainTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), seen->creative().width);
  camera->transform().SetPosition({6, 0, 2});
  Frames(1);
  // From (6, 0, 2) to (0, 0, 10) is (-6, 0, 8), normalised (-0.6, 0, 0.8). A dot product of 1
  // means the billboard's forward points along that line, away from the camera.
  Vec3 toward = glm::normalize(ahead->transform().position() - camera->transform().position());
  EXPECT_NEAR(glm::dot(seen->billboard()->transform().forward(), toward), 1.0f, 1e-4f);

  seen->Click();
  EXPECT_TRUE(ads().IsBrowserOpen());
  Seconds(3.1f);
  EXPECT_EQ(browser, (std::vector<std::string>{"opened", "closed"}));

  // Moving to another camera takes the looper along.
  SceneObject* other = rt.CreateObject("Other Camera", nullptr);
  other->transform().SetPosition({0, 0, 20});
  ads().SetMainCamera(other);
  Frames(1);
  EXPECT_FALSE(camera->GetComponent<InGameAdLooper>());
  EXPECT_TRUE(other->GetComponent<InGameAdLooper>());

  ads().Stop();
  // Counted after Stop, so anything paid during the click and the camera moves does not matter.
  size_t before = paid.size();
  Seconds(5);
  EXPECT_EQ(paid.size(), before);
}

}  // namespace
