// The home screen built as the game builds it: tiles per visible map, the double tap, the
// play button and the locked map's rewarded ad.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "UI/MapItemUI.h"
#include "UI/UIHomeScene.h"
#include "UI/UIMenu.h"
#include "content/scenes/HomeScene.h"
#include "frame/Loader.h"
#include "sandbox/GameData/SaveManager.h"

namespace {

struct Home : screens_test::Screens {
  UIMenu* menu = nullptr;

  void SetUp() override {
    TestBuild(true);
    t.rt().scenes().Register("Loader", [](engine::Scene&) {
      engine::SceneObject::Create("Loader")->AddComponent<Loader>();
    });
    t.rt().scenes().Register("HomeScene", content::BuildHomeScene);
    Boot();
    ASSERT_TRUE(t.rt().scenes().LoadImmediate("Loader"));
    t.Frames(1);
    engine::DontDestroyOnLoad(Loader::Instance->gameObject());
    OpenHome();
  }
  void OpenHome() {
    ASSERT_TRUE(t.rt().scenes().LoadImmediate("HomeScene"));
    t.Frames(1);
    menu = UIHomeScene::instance->menu.Get();
  }
  std::string Active() { return t.rt().scenes().GetActiveScene()->name(); }
  MapItemUI* Tile(int id) {
    engine::SceneObject* o = Find("Map_" + std::to_string(id));
    return o ? o->GetComponent<MapItemUI>() : nullptr;
  }
  // Runs until no scene load is under way.
  void Settle() {
    for (int i = 0; i < 600 && Loader::Instance && Loader::Instance->IsLoading(); ++i) t.Frames(1);
  }
};

TEST_F(Home, VisibleMapsGetTilesAndTheFirstIsSelected) {
  ASSERT_NE(Tile(0), nullptr);
  ASSERT_NE(Tile(1), nullptr);
  EXPECT_EQ(Tile(2), nullptr) << "a hidden map gets no tile";
  EXPECT_FALSE(Tile(0)->IsLocked());
  EXPECT_TRUE(Tile(1)->IsLocked());
  EXPECT_TRUE(Shown("MapLock_1"));
  EXPECT_EQ(menu->selectedItem.Get(), Tile(0));
  EXPECT_TRUE(Tile(0)->currentObj->activeSelf());
  EXPECT_FALSE(Tile(1)->currentObj->activeSelf());
  EXPECT_NE(Tile(1)->icon->sprite(), nullptr);
  EXPECT_EQ(menu->MapIcon(99), nullptr) << "an id past the icons has none";
  EXPECT_EQ(menu->MapIcon(-1), nullptr);
}

TEST_F(Home, ASecondTapWithinTheThresholdLoadsTheMap) {
  struct Case {
    float gap;
    bool loads;
  };
  for (Case c : {Case{0.4f, false}, Case{0.2f, true}}) {
    SCOPED_TRACE(c.gap);
    OpenHome();
    t.Seconds(0.5f);  // past the automatic selection's window
    Tap("Map_0");
    t.Seconds(c.gap);
    Tap("Map_0");
    Settle();
    EXPECT_EQ(Active(), c.loads ? "Map 0" : "HomeScene");
  }
}

TEST_F(Home, ALockedTileSelectsNothingAndTheAdUnlocksAndSelectsIt) {
  t.Seconds(0.5f);
  Tap("Map_1");
  EXPECT_EQ(menu->selectedItem.Get(), Tile(0)) << "a locked tile does nothing more";
  Tap("MapLock_1");
  EXPECT_FALSE(Tile(1)->IsLocked());
  EXPECT_TRUE(SaveManager::instance->userData.maps.at(1).isUnlock);
  EXPECT_EQ(menu->selectedItem.Get(), Tile(1));
  Settle();
  EXPECT_EQ(Active(), "HomeScene");
}

TEST_F(Home, ThePlayButtonOpensTheSelectedMapAndOffersTheAdForALockedOne) {
  t.Seconds(0.5f);  // the unlock's selection below must not count as a double tap
  // With nothing selected the button does nothing.
  menu->selectedItem = nullptr;
  Tap("PlayButton");
  Settle();
  EXPECT_EQ(Active(), "HomeScene");

  // A locked selected map asks for its rewarded ad (earned at once here) instead of opening.
  TestBuild(false);
  menu->selectedItem = Tile(1);
  Tap("PlayButton");
  Settle();
  EXPECT_EQ(Active(), "HomeScene");
  EXPECT_TRUE(Tile(1)->IsLocked()) << "no ad was shown, nothing is unlocked";
  TestBuild(true);
  Tap("PlayButton");
  EXPECT_FALSE(Tile(1)->IsLocked());
  Settle();
  EXPECT_EQ(Active(), "HomeScene");

  Tap("PlayButton");
  Settle();
  EXPECT_EQ(Active(), "Map 1");
}

}  // namespace
