#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "UI/UIBase.h"
#include "UI/UIButtonTracking.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/audio/AudioClip.h"
#include "frame/SoundManager.h"

namespace {

using engine::SceneObject;

struct Extension : engine::Component, IUIExtension {
  int shows = 0, hides = 0;
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
};

struct Screens : testing::Test {
  testing_support::TestRuntime t;
  std::vector<std::string> seen;

  // A screen on its own object; `watch` records what each event saw of the root.
  UIBase* Make(bool hideOnAwake, bool startActive = true) {
    // Built as content builds it: fields are wired before the creation step runs.
    t.rt().BeginBuild();
    auto* o = SceneObject::Create("Screen");
    if (!startActive) o->SetActive(false);
    auto* s = o->AddComponent<UIBase>();
    s->hideOnAwake = hideOnAwake;
    s->onShow.AddPersistentListener([this, o] { seen.push_back(std::string("show:") + (o->activeSelf() ? "on" : "off")); });
    s->onHide.AddPersistentListener([this, o] { seen.push_back(std::string("hide:") + (o->activeSelf() ? "on" : "off")); });
    t.rt().EndBuild();
    return s;
  }
};

TEST_F(Screens, EmptyRootIsTheOwnObjectAndEventsSeeThePreviousState) {
  UIBase* s = Make(false);
  EXPECT_TRUE(s->IsVisible());
  s->Hide();
  EXPECT_FALSE(s->gameObject()->activeSelf());
  s->Show();
  EXPECT_TRUE(s->gameObject()->activeSelf());
  EXPECT_EQ(seen, (std::vector<std::string>{"hide:on", "show:off"}));
}

TEST_F(Screens, HideOnAwakeHidesAtCreationUnlessShownFirst) {
  UIBase* hidden = Make(true);
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_EQ(seen, (std::vector<std::string>{"hide:on"}));

  seen.clear();
  UIBase* never = Make(true, /*startActive=*/false);  // not created until first activated
  never->Show();
  EXPECT_TRUE(never->IsVisible());
  EXPECT_EQ(seen, (std::vector<std::string>{"show:off"}));  // the late creation raised no onHide
}

TEST_F(Screens, VisibleMeansTheRootItselfAndShowCanMoveItLast) {
  auto* parent = SceneObject::Create("Parent");
  auto* o = SceneObject::Create("Screen", &parent->transform());
  SceneObject::Create("Sibling", &parent->transform());
  auto* s = o->AddComponent<UIBase>();
  s->moveToLastSiblingOnShow = true;
  auto* ext = o->AddComponent<Extension>();
  parent->SetActive(false);
  EXPECT_TRUE(s->IsVisible());  // on, inside a switched-off parent
  s->Show();
  EXPECT_EQ(parent->transform().GetChild(parent->transform().childCount() - 1), &o->transform());
  EXPECT_EQ(ext->shows, 1);  // the extension did the showing, the move still happened
  s->Hide();
  EXPECT_EQ(ext->hides, 1);
  EXPECT_TRUE(o->activeSelf());  // switching is left to the extension
}

TEST_F(Screens, TheExtensionIsLookedUpOnce) {
  UIBase* s = Make(false);
  s->Hide();
  auto* late = s->gameObject()->AddComponent<Extension>();
  s->Show();
  EXPECT_EQ(late->shows, 0);
  EXPECT_TRUE(s->IsVisible());
}

struct Buttons : AdsFixture {
  std::vector<std::string> order;
  SoundManager* sound = nullptr;
  std::shared_ptr<SoundPrefab> catalogue = std::make_shared<SoundPrefab>();

  void MakeSoundManager() {
    auto* o = SceneObject::Create("SoundManager");
    sound = o->AddComponent<SoundManager>();
    catalogue->clips = {{engine::AudioClip::Create("click", 1, 8000, std::vector<float>(800, 0.1f)), SFX::clickSFX}};
    sound->soundPrefab = catalogue;
    SceneObject::Create("SFX", &o->transform())->AddComponent<engine::AudioSource>()->playOnAwake = false;
    SceneObject::Create("Music", &o->transform())->AddComponent<engine::AudioSource>();
  }
};

TEST_F(Buttons, ClickPlaysTheSoundOfTheManagerAliveAtClickTimeThenTracks) {
  FirebaseManager* logger = Logger();
  ASSERT_TRUE(logger);
  auto* o = SceneObject::Create("Home");
  auto* button = o->AddComponent<engine::Button>();
  auto* tracking = o->AddComponent<UIButtonTracking>();  // type and screen left empty
  Frames(1);                                             // its start step runs before the manager exists
  MakeSoundManager();
  Frames(1);
  auto& audio = t.rt().GetSystem<engine::AudioSystem>();
  size_t before = audio.nullBackend()->records().size();
  button->Press();
  button->Press();
  EXPECT_GT(audio.nullBackend()->records().size(), before);  // click sounds played
  auto clicks = Events("btn_click");
  ASSERT_EQ(clicks.size(), 2u);  // one listener each, however often started
  EXPECT_EQ(clicks[0]["parameters"].dump(), R"({"type":"","screen":""})");
  (void)tracking;
}

}  // namespace
