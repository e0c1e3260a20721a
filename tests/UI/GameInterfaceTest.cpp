// The play scene's interface root and its popups, built as the play scenes build them: the
// first-run tutorial, the rating popup, the unlock offer and its gate, the tutorial's paging,
// the banner placeholders.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "UI/RatePanel.h"
#include "UI/UIGame.h"
#include "UI/UIShowAds.h"
#include "UI/UITutorial.h"
#include "UI/UITutorialDot.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/PrefInfo.h"
#include "sandbox/GameData/SaveManager.h"

namespace {

// Building is left to each test and not done in SetUp, so a test can load the map again and build
// a second interface to act as a later run with the same saved state.
struct GameInterface : screens_test::Screens {
  UIGame* game = nullptr;

  void SetUp() override {
    TestBuild(true);
    Boot();
  }
  void Build() {
    t.rt().BeginBuild();
    game = content::play::BuildGameInterface();
    t.rt().EndBuild();
    t.Frames(1);
  }
  // Reads through `game`, so it is valid only after Build, and it follows the newest interface
  // once a test has built again.
  UITutorial* tut() { return game->uiTutorial.Get(); }
  const std::string& Text() { return tut()->intructionText->text(); }
};

TEST_F(GameInterface, TheFirstRunOpensTheTutorialAtPageZeroOnceAndTheStarsFollowTheChoice) {
  Build();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(UIGame::instance.Get(), game);
  EXPECT_TRUE(PrefInfo::IsSpawnTut());
  EXPECT_TRUE(tut()->IsVisible());
  EXPECT_EQ(tut()->current, 0);
  EXPECT_EQ(tut()->pageAnim->currentState(), "Spawn");
  EXPECT_FALSE(game->ratePanel->IsVisible());
  EXPECT_FALSE(game->uiShowAds->IsVisible());

  Tap("TutorialClose");
  EXPECT_FALSE(tut()->IsVisible());
  // The second interface starts from the preferences the first one wrote, so the tutorial must
  // stay closed.
  LoadMap();
  Build();
  EXPECT_FALSE(tut()->IsVisible()) << "later runs do not open it";
}

TEST_F(GameInterface, RatingClosesOnFewStarsAndAsksForTheReviewOnFourOrMore) {
  struct Case {
    int stars, filled;
    bool rated, closedByRate;
  };
  // The filled stars are clamped to 0 through 5: 9 fills five and -2 fills none. Four is the
  // lowest choice that counts as rated; there the popup stays open after the button until the
  // review completes.
  const Case cases[] = {{0, 0, false, true}, {3, 3, false, true}, {4, 4, true, false},
                        {5, 5, true, false}, {9, 5, true, false}, {-2, 0, false, true}};
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    // The saved rating and the callback outlive a case, so both are cleared; otherwise the row
    // with -2 would still find the rating left by the row with 9.
    engine::Prefs::DeleteKey("Rate");
    GameController::instance->actionOnRate = nullptr;
    RatePanel* rate = game->ratePanel.Get();
    rate->Show();
    // The rate button appears only after a choice, and even a choice of zero stars counts as one.
    EXPECT_FALSE(rate->rateBtn->gameObject()->activeSelf());
    rate->SelectStar(c.stars);
    int filled = 0;
    for (auto& star : rate->listActiveStars) filled += star->activeSelf() ? 1 : 0;
    EXPECT_EQ(filled, c.filled);
    EXPECT_TRUE(rate->rateBtn->gameObject()->activeSelf());
    EXPECT_EQ(PrefInfo::IsRated(), c.rated);
    EXPECT_EQ(static_cast<bool>(GameController::instance->actionOnRate), c.rated);
    Tap("RateButton");
    EXPECT_EQ(rate->IsVisible(), !c.closedByRate);
    if (c.rated) {
      t.Seconds(3);  // the store's review completes and closes the popup
      EXPECT_FALSE(rate->IsVisible());
    }
  }
  game->ratePanel->Show();
  Tap("RateStar_2");
  EXPECT_EQ(game->ratePanel->currentRate, 2);
  Tap("RateClose");
  EXPECT_FALSE(game->ratePanel->IsVisible());
}

TEST(UnlockOfferGate, EachConditionHoldsTheOfferBack) {
  using Gate = UIGame::UnlockGate;
  Gate open;
  // These values pass each condition narrowly: the clock is just past 60 and the last ad was 100 -
  // 39 = 61 seconds ago.
  open.interReady = true;
  open.gameClock = 61;
  open.sceneTime = 100;
  open.lastShowAds = 39;  // 61 s ago
  ASSERT_TRUE(UIGame::UnlockOfferDue(open));
  struct Case {
    const char* what;
    void (*change)(Gate&);
  };
  // The interval must be exceeded, not just reached: 100 - 40 = 60 is held back. A last ad at 300
  // gives -200 and is held back too.
  const Case held[] = {
      {"nothing locked", [](Gate& g) { g.noLockItem = true; }},
      {"no interstitial ready", [](Gate& g) { g.interReady = false; }},
      {"already showing", [](Gate& g) { g.offerShowing = true; }},
      {"before the start delay", [](Gate& g) { g.gameClock = 59.9f; }},
      {"exactly the interval", [](Gate& g) { g.lastShowAds = 40; }},
      {"a request from a longer stay elsewhere", [](Gate& g) { g.lastShowAds = 300; }},
  };
  for (const Case& c : held) {
    // Each case changes a fresh copy, so one condition alone is responsible for the refusal.
    Gate g = open;
    c.change(g);
    EXPECT_FALSE(UIGame::UnlockOfferDue(g)) << c.what;
  }
}

TEST_F(GameInterface, TheOfferUnlocksExactlyTheIdentityItWasMadeUnder) {
  Build();
  const ConfigSO& config = *GameController::instance->config;
  auto locked = config.GetLockItem();
  ASSERT_TRUE(locked.has_value());
  EXPECT_FALSE(game->isNotHaveLockItem);
  UIShowAds* offer = game->uiShowAds.Get();
  offer->SetUp(*locked);
  EXPECT_TRUE(offer->IsVisible());
  EXPECT_EQ(offer->itemIcon->sprite(), locked->item->iconTexture);

  Tap("OfferYes");  // a test build earns the reward at once
  EXPECT_FALSE(offer->IsVisible());
  const ItemIdentity& id = locked->identity;
  EXPECT_TRUE(SaveManager::instance->userData.ItemUnlock(id.category, id.groupKey, id.index));
  // The catalogue here has a single locked item, so after its unlock there is none left to offer.
  EXPECT_FALSE(config.GetLockItem().has_value());

  LoadMap();
  Build();
  // The flag is read from a new interface, and the two seconds give an offer time to appear if the
  // flag were ignored.
  EXPECT_TRUE(game->isNotHaveLockItem);
  t.Seconds(2);
  EXPECT_FALSE(game->uiShowAds->IsVisible());
}

TEST_F(GameInterface, NoClosesTheOfferAndAnUnearnedRewardLeavesItOpen) {
  Build();
  auto locked = GameController::instance->config->GetLockItem();
  ASSERT_TRUE(locked.has_value());
  UIShowAds* offer = game->uiShowAds.Get();
  offer->SetUp(*locked);
  Tap("OfferNo");
  EXPECT_FALSE(offer->IsVisible());

  TestBuild(false);  // no ad is loaded: the reward is never earned
  // The offer was closed by No, so it is set up again with the same locked item before the failed
  // reward.
  offer->SetUp(*locked);
  Tap("OfferYes");
  EXPECT_TRUE(offer->IsVisible());
  EXPECT_TRUE(GameController::instance->config->GetLockItem().has_value());
}

TEST_F(GameInterface, TutorialPagesWrapAroundAndOutOfRangeOpensPageZero) {
  Build();
  UITutorial* tutorial = tut();
  ASSERT_EQ(tutorial->dots.size(), 5u);
  // Gives the index of the marked dot when exactly one is marked. Several marked dots give their
  // negated count, so three yield -3 and match no page.
  auto marked = [&] {
    int at = -1, count = 0;
    for (size_t i = 0; i < tutorial->dots.size(); ++i)
      if (tutorial->dots[i]->currentDotObj->activeSelf()) at = static_cast<int>(i), ++count;
    return count == 1 ? at : -count;
  };
  tutorial->Show(4);
  EXPECT_EQ(marked(), 4);
  // With five pages, next from 4 wraps to 0 and previous from 0 wraps back to 4.
  Tap("TutorialNext");
  EXPECT_EQ(tutorial->current, 0);
  EXPECT_EQ(marked(), 0);
  Tap("TutorialPrevious");
  EXPECT_EQ(tutorial->current, 4);
  EXPECT_EQ(tutorial->pageAnim->currentState(), tutorial->triggers[4]);
  // 5 is the first index past the end. Unlike Next and Previous, Show does not wrap but falls back
  // to page 0.
  for (int page : {7, 5, -1}) {
    tutorial->Show(page);
    EXPECT_EQ(tutorial->current, 0) << page;
    EXPECT_EQ(marked(), 0) << page;
    EXPECT_EQ(Text(), tutorial->intructions[0]);
  }

  // With three texts, the pages past them keep the text shown before them.
  tutorial->intructions.resize(3);
  tutorial->Show(2);
  // A copy is needed, as Text() returns a reference to the live text and would compare it with
  // itself after Next.
  const std::string third = Text();
  tutorial->Next();
  EXPECT_EQ(tutorial->current, 3);
  EXPECT_EQ(Text(), third);
  EXPECT_EQ(marked(), 3);
  // Missing triggers are skipped.
  tutorial->triggers.clear();
  tutorial->Next();
  EXPECT_EQ(tutorial->current, 4);
}

TEST_F(GameInterface, BannerPlaceholdersFollowTheBanner) {
  Build();
  // An empty list would let the loops below pass without checking anything.
  ASSERT_FALSE(game->fakeBanners.empty());
  game->OnFakeBanner(true);
  for (auto& banner : game->fakeBanners) EXPECT_TRUE(banner->gameObject()->activeSelf());
  // The two delete buttons take turns, the first with the banner and the second without it; either
  // may be absent.
  if (game->btnDelete1) {
    EXPECT_TRUE(game->btnDelete1->activeSelf());
  }
  if (game->btnDelete2) {
    EXPECT_FALSE(game->btnDelete2->activeSelf());
  }
  game->OnFakeBanner(false);
  for (auto& banner : game->fakeBanners) EXPECT_FALSE(banner->gameObject()->activeSelf());
  if (game->btnDelete1) {
    EXPECT_FALSE(game->btnDelete1->activeSelf());
  }
  if (game->btnDelete2) {
    EXPECT_TRUE(game->btnDelete2->activeSelf());
  }
}

}  // namespace
