// The game's own content: every data file loads, every key it names resolves, and every scene
// builds.
#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "frame/GameUtility.h"
#include "support/TestRuntime.h"

using testing_support::TestRuntime;

// Each problem is added as its own failure, so one run lists every broken key.
TEST(Content, EveryKeyResolves) {
  TestRuntime t;
  content::RegisterAll();
  std::vector<std::string> problems = engine::AssetRegistry::Current().CheckContent();
  for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(Content, EverySceneBuildsWithoutErrors) {
  std::vector<std::string> keys;
  {
    // This runtime only supplies the scene names. They are copied out, and it is gone before the
    // loop creates its own.
    TestRuntime t;
    content::RegisterAll();
    keys = t.rt().scenes().BuildOrder();
  }
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    // A fresh runtime for each scene keeps one scene's leftovers from hiding or causing errors in
    // the next.
    TestRuntime t;
    content::RegisterAll();
    engine::LogCapture log;
    ASSERT_TRUE(t.rt().scenes().LoadImmediate(key)) << key;
    t.Frames(3);
    EXPECT_EQ(t.rt().scenes().GetActiveScene()->name(), key);
    for (auto& line : log.Lines())
      if (line.level == engine::LogLevel::Error) ADD_FAILURE() << key << ": " << line.text;
  }
}

TEST(Content, TheShippedGameIsNotATestBuild) {
  TestRuntime t;
  content::RegisterAll();
  // Cleared before the first read so that the registered settings are used, and again at the end
  // so that the test build switched on below does not stay cached.
  GameUtility::ResetSettingsCache();
  EXPECT_FALSE(GameUtility::ISTEST());
  content::ApplyBuildSettings(true);
  EXPECT_TRUE(GameUtility::ISTEST());
  GameUtility::ResetSettingsCache();
}
