// The play screen built by its own builder over the small test catalogue: category clicks, item
// selection and the touch control it picks, unlocking through a rewarded ad, the list's slide
// and the banner layout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "SandboxFixture.h"
#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIGame.h"
#include "UI/UIPlay.h"
#include "content/art/ItemIcons.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "content/scenes/UiBuild.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "frame/BuildSettingsAsset.h"
#include "frame/GameUtility.h"
#include "frame/ads/AdsUtility.h"
#include "frame/ads/MAXAdsManager.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/PlayController.h"
#include "sandbox/TouchController.h"

namespace {

using engine::SceneObject;
using engine::Transform;

// Searches depth first, the object itself before its children, so of several objects with one name
// the first in child order wins. It never looks at the active flag, so switched-off objects are
// found too; null means no match.
SceneObject* FindIn(Transform& t, const std::string& name) {
  if (t.gameObject()->name == name) return t.gameObject();
  for (int i = 0; i < t.childCount(); ++i)
    if (SceneObject* o = FindIn(*t.GetChild(i), name)) return o;
  return nullptr;
}

struct PlayScreen : sandbox_test::Sandbox {
  UIPlay* play = nullptr;
  TouchController* touch = nullptr;
  engine::RectTransform* canvas = nullptr;
  std::shared_ptr<Tovak::Zeph::BuildSettingsAsset> buildSettings;

  void SetUp() override {
    // A test build: interstitials and rewarded ads run their follow-up at once.
    auto& assets = engine::AssetRegistry::Current();
    // One category's key stands for the whole icon set: if it is present, the icons are not
    // registered a second time.
    if (!assets.Contains(content::art::CategoryIconKey("human"))) content::art::RegisterItemIcons(assets);
    Tovak::Zeph::BuildSettingsAsset::Register(assets);
    // The pointer is kept for the whole test, because the flag is switched on through it here and
    // off again in TearDown.
    buildSettings = Tovak::Zeph::BuildSettingsAsset::Load();
    ASSERT_TRUE(buildSettings);
    buildSettings->isTestBuild = true;
    // Drops settings cached by an earlier read, so that the flag just set is the one that counts.
    GameUtility::ResetSettingsCache();
    auto fire = std::make_shared<ItemData>();
    fire->title = "Fire";
    fire->type = TypeObject::power;
    // Adds a power category with a single item in the group "fingers". This is what makes the
    // button Item_power_fingers_0 exist for the touch control test.
    config->itemDatas.push_back({TypeObject::power, {{"fingers", {fire}}}});
    Boot();
    // The builder only runs inside LoadImmediate below, so touch, canvas and play are null until
    // that call has succeeded.
    t.rt().scenes().Register("Catalogue", [this](engine::Scene&) {
      touch = SceneObject::Create("TouchController")->AddComponent<TouchController>();
      SceneObject::Create("PlayController")->AddComponent<PlayController>();
      canvas = content::ui::MakeCanvas("Canvas");
      play = content::play::BuildPlayScreen(canvas);
    });
    ASSERT_TRUE(t.rt().scenes().LoadImmediate("Catalogue"));
    // Makes the controller of this scene the shared instance, since the tests read currentIndex
    // from this very object.
    TouchController::instance = touch;
    // This frame lets the new components run their start step before the screen is shown.
    t.Frames(1);
    play->Show();
    t.Frames(1);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, and then the settings may never
    // have been loaded.
    if (buildSettings) buildSettings->isTestBuild = false;
    AdsUtility::ClearPlayScreenBannerHooks();
    GameUtility::ResetSettingsCache();
  }

  SceneObject* Find(const std::string& name) { return FindIn(canvas->transform(), name); }
  // A missing name is a fatal failure that returns only from this helper; the calling test carries
  // on with its next line.
  void Click(const std::string& name) {
    SceneObject* o = Find(name);
    ASSERT_TRUE(o) << name;
    o->GetComponent<engine::Button>()->Press();
  }
  // Answers null for a button that exists but is inactive, so a parked button of a closed category
  // counts as absent.
  UIButtonSpawnObject* Item(const std::string& name) {
    SceneObject* o = Find(name);
    return o && o->activeInHierarchy() ? o->GetComponent<UIButtonSpawnObject>() : nullptr;
  }
  // 0 when the list is in and -scrollX when it is fully out; values between mean a slide is under
  // way.
  float ListX() const { return play->listRect->anchoredPosition().x; }
  float Arrow() const { return play->arrowScrollTrans->localEulerAngles().z; }
  // The slide takes about half a second, being half way after a quarter, so 0.6 s outlasts it.
  void FinishSlide() { t.Seconds(0.6f); }
  bool ContentOn() const { return play->contentTrans->gameObject()->activeSelf(); }
};

TEST_F(PlayScreen, TheFirstShowOpensTheDefaultCategoryWithOneButtonPerEntryInOrder) {
  EXPECT_EQ(UIPlay::instance.Get(), play);
  ASSERT_TRUE(play->selectedBtn);
  EXPECT_EQ(play->selectedBtn->type, TypeObject::human);
  Click("Category_builder");
  FinishSlide();
  ASSERT_EQ(play->activedItems.size(), 3u);
  // All three buttons keep builder as their own category, while the one in the blocks group spawns
  // under blockBuilder. The two identities therefore have to be compared separately.
  struct Row {
    const char* name;
    TypeObject spawnCategory;
    const char* group;
    int index;
    bool locked;
  } rows[] = {{"Item_builder_objects_0", TypeObject::builder, "objects", 0, false},
              {"Item_builder_objects_1", TypeObject::builder, "objects", 1, true},
              {"Item_builder_blocks_0", TypeObject::blockBuilder, "blocks", 0, false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    UIButtonSpawnObject* b = play->activedItems[i].Get();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->gameObject()->name, rows[i].name);
    EXPECT_EQ(b->Identity(), (ItemIdentity{TypeObject::builder, rows[i].group, rows[i].index}));
    EXPECT_EQ(b->SpawnIdentity().category, rows[i].spawnCategory) << rows[i].name;
    EXPECT_EQ(b->adsObj->activeSelf(), rows[i].locked) << rows[i].name;
  }
  EXPECT_TRUE(Find("spawn 1") && Find("spawn 2"));
  EXPECT_FALSE(Item("Item_human_red_0")) << "the other category's buttons are parked";
}

// The selection serves as the probe here: a rebuild clears it, so a selection that survives the
// tap proves the list was left alone.
TEST_F(PlayScreen, ASecondTapOnTheOpenCategoryRebuildsOnlyWhenTheListIsOut) {
  FinishSlide();
  Click("Item_human_red_0");
  ASSERT_TRUE(play->selectedSpawnBtn);
  Click("Category_human");  // list in: nothing happens
  EXPECT_TRUE(play->selectedSpawnBtn) << "no rebuild";
  EXPECT_EQ(ListX(), 0);

  Click("Arrow");
  FinishSlide();
  EXPECT_EQ(ListX(), -play->scrollX);
  // Half a turn can read as 180 or -180, so only its size is compared.
  EXPECT_NEAR(std::abs(Arrow()), 180, 0.01f);
  Click("Category_human");  // list out: rebuilt and slid in again
  EXPECT_FALSE(play->selectedSpawnBtn);
  // The rebuild itself moves nothing: the list is still fully out straight after the tap and
  // slides in over the following frames.
  EXPECT_EQ(ListX(), -play->scrollX);
  FinishSlide();
  EXPECT_EQ(ListX(), 0);
  EXPECT_NEAR(Arrow(), 0, 0.01f);
}

TEST_F(PlayScreen, SelectionTogglesMovesAndPicksTheTouchControl) {
  Click("Category_builder");
  FinishSlide();
  Click("Item_builder_objects_0");
  EXPECT_EQ(play->selectedSpawnBtn.Get(), Item("Item_builder_objects_0"));
  EXPECT_EQ(play->objectNameText->text(), "Crate");
  Click("Item_builder_objects_0");
  EXPECT_FALSE(play->selectedSpawnBtn) << "a second tap deselects";
  EXPECT_EQ(play->selectedSpawnBtn.Get(), nullptr);

  // The expected control changes with every step (2, 0, 1, 0), so an index left over from the step
  // before would fail. The first two steps share a category, which moves the selection directly
  // from one item to another.
  struct Step {
    std::string open, item;
    int touchIndex;
  } steps[] = {{"builder", "Item_builder_blocks_0", 2},
               {"builder", "Item_builder_objects_0", 0},
               {"power", "Item_power_fingers_0", 1},
               {"human", "Item_human_red_0", 0}};
  for (const Step& s : steps) {
    // A tap on the category that is already open does nothing while the list is in, so the
    // selection would not be cleared and the check below would fail.
    if (play->selectedBtn->type != *TypeObjectFromName(s.open)) {
      Click("Category_" + s.open);
      FinishSlide();
      EXPECT_FALSE(play->selectedSpawnBtn) << "opening a category clears the selection";
    }
    Click(s.item);
    EXPECT_EQ(play->selectedSpawnBtn.Get(), Item(s.item)) << s.item;
    EXPECT_EQ(touch->currentIndex, s.touchIndex) << s.item;
  }
  // Deselecting a power goes back to the play controller.
  Click("Category_power");
  FinishSlide();
  Click("Item_power_fingers_0");
  EXPECT_EQ(touch->currentIndex, 1);
  Click("Item_power_fingers_0");
  EXPECT_EQ(touch->currentIndex, 0);
}

// The ad's follow-up runs inside the click in a test build, so the unlock, the hidden ad mark and
// the selection can all be checked without running a frame.
TEST_F(PlayScreen, ALockedItemIsUnlockedThroughTheRewardedAdAndSelected) {
  Click("Category_builder");
  FinishSlide();
  UserData& user = SaveManager::instance->userData;
  ASSERT_FALSE(user.ItemUnlock(TypeObject::builder, "objects", 1));
  // Selecting another item first shows that the unlock moves the selection rather than filling an
  // empty one.
  Click("Item_builder_objects_0");
  Click("Item_builder_objects_1");
  UIButtonSpawnObject* plank = Item("Item_builder_objects_1");
  EXPECT_TRUE(user.ItemUnlock(TypeObject::builder, "objects", 1));
  EXPECT_FALSE(plank->adsObj->activeSelf());
  EXPECT_EQ(play->selectedSpawnBtn.Get(), plank);
  // A rebuilt list reads it unlocked.
  play->ClearButton();
  // Rebuilt by direct calls, because builder is the open category and a tap on it would be
  // ignored.
  play->SetUpButton(TypeObject::builder);
  EXPECT_FALSE(Item("Item_builder_objects_1")->adsObj->activeSelf());
}

TEST_F(PlayScreen, TheSlideRunsOnUnscaledTimeAndReversesFromWhereItIs) {
  FinishSlide();
  engine::Time::SetTimeScale(0);
  play->ScrollToggle();  // out
  t.Seconds(0.25f);
  EXPECT_NEAR(ListX(), -play->scrollX / 2.0f, 10) << "half way after a quarter second, while paused";
  const float from = ListX();
  play->ScrollToggle();  // back in from where it is
  t.Frames(1);
  // A full slide covers scrollX in totalTimeScroll seconds, so one frame at 60 a second covers
  // scrollX / totalTimeScroll / 60, here towards 0.
  EXPECT_NEAR(ListX(), from + play->scrollX / play->totalTimeScroll / 60, 0.5f) << "one frame's step back, no jump";
  // The time back is in proportion to the distance left: from half way out it is half of
  // totalTimeScroll.
  const float back = std::abs(from) / play->scrollX * play->totalTimeScroll;
  // One frame of the way back has already run, so this stops about 0.033 s before the end, and the
  // 0.07 s below passes it by about 0.037 s.
  t.Seconds(back - 0.05f);
  EXPECT_TRUE(play->isScrolling);
  t.Seconds(0.07f);
  EXPECT_FALSE(play->isScrolling);
  EXPECT_EQ(ListX(), 0);
  engine::Time::SetTimeScale(1);
}

// A relayout shows as the content going off and on again in game time: off at 0.07 s after an
// opening, back on at 0.19 s.
TEST_F(PlayScreen, RelayoutFollowsEveryOpeningButTheFirstAndWaitsWhilePaused) {
  t.Seconds(0.3f);
  EXPECT_TRUE(ContentOn()) << "the first opening does not relayout";
  play->SetUpSpawnObjectUI(Find("Category_builder")->GetComponent<UIButtonTypeObject>());
  t.Seconds(0.07f);
  EXPECT_FALSE(ContentOn());
  t.Seconds(0.12f);
  EXPECT_TRUE(ContentOn());

  engine::Time::SetTimeScale(0);
  play->SetUpSpawnObjectUI(Find("Category_human")->GetComponent<UIButtonTypeObject>());
  // The slide ignores the time scale and finishes within this second, while the relayout makes no
  // progress at all.
  t.Seconds(1);
  EXPECT_TRUE(ContentOn()) << "game time stands still";
  EXPECT_EQ(ListX(), 0) << "the slide finished meanwhile";
  engine::Time::SetTimeScale(1);
  // The same 0.07 s and 0.12 s apply as without a pause, so the paused second did not count
  // towards the wait.
  t.Seconds(0.07f);
  EXPECT_FALSE(ContentOn());
  t.Seconds(0.12f);
  EXPECT_TRUE(ContentOn());
}

TEST_F(PlayScreen, TheBannerTakesItsHeightInCanvasUnitsFromBothPanels) {
  // With Admob off, the height comes from the MAX manager set on the next line. The value is put
  // back at the end of the test.
  FirebaseRemoteConfig::values().isUsingAdmob = 0;
  MAXAdsManager::Instance()->bannerHeight = 100;
  t.rt().BeginBuild();
  auto* root = SceneObject::Create("GameRoot");
  // The scale turns pixels into canvas units: 100 / 0.5 = 200. The panels lose 200 in height, and
  // the spawn and control panels also move down by half of that, 100. It is set before EndBuild,
  // so it is in place when UIGame is created.
  root->transform().SetLocalScale({0.5f, 0.5f, 1});
  root->AddComponent<UIGame>();
  t.rt().EndBuild();
  UIGame::instance = root->GetComponent<UIGame>();

  play->SetBanner(true);
  EXPECT_EQ(play->spawnHolder->sizeDelta(), engine::Vec2(428, play->spawnMaxHeigh - 200));
  EXPECT_EQ(play->spawnHolder->anchoredPosition(), engine::Vec2(0, -100));
  auto* control = play->controlHolder->gameObject()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(control->sizeDelta(), engine::Vec2(428, play->spawnMaxHeigh - 200));
  EXPECT_EQ(control->anchoredPosition(), engine::Vec2(0, -100));
  EXPECT_EQ(play->typeHolder->sizeDelta(), engine::Vec2(140, play->typeMaxHeigh - 200));

  // Through the frame's switch (a test build keeps the banner hidden: full height back).
  AdsUtility::SetBannerVisibility(true);
  EXPECT_EQ(play->spawnHolder->sizeDelta(), engine::Vec2(428, play->spawnMaxHeigh));
  EXPECT_EQ(play->spawnHolder->anchoredPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(play->typeHolder->sizeDelta(), engine::Vec2(140, play->typeMaxHeigh));
  FirebaseRemoteConfig::values().isUsingAdmob = 1;
}

}  // namespace
