// The option bar, the control bar and its actions, the tool panel and the clear dialog, over
// the test sandbox's pools.
#include <gtest/gtest.h>

#include <memory>

#include "UI/UIButtonOption.h"
#include "UI/UIButtonSpawnObject.h"
#include "UI/UIClearScene.h"
#include "UI/UIControlAction.h"
#include "UI/UIControlButtonV2.h"
#include "UI/UIGame.h"
#include "UI/UIPlay.h"
#include "UI/UITool.h"
#include "UI/UIToolTabButton.h"
#include "content/art/ControlIcons.h"
#include "content/prefabs/ui/ControlBar.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "frame/BuildSettingsAsset.h"
#include "sandbox/CombatSystem/ActionDelete.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/CombatSystem/ActionLockDrag.h"
#include "sandbox/CombatSystem/ActionRotate.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;
using Type = UIButtonOption::ButtonOptionType;

namespace {

// Switches on for the object it runs on; exclusive, as the character toggles are.
struct ExclusiveFlag : ActionControlSO {
  bool on = false;
  int deactivated = 0;
  void Action(SceneObject*, std::function<void()> callback) override {
    // Runs before the flip and passes itself as the one to leave alone, so the other actions are
    // already off when this one changes state.
    if (UIControlAction::instance) UIControlAction::instance->DeactiveAll(this);
    on = !on;
    if (callback) callback();
  }
  bool IsToggle(SceneObject*) override { return on; }
  void Deactive(SceneObject*) override {
    // Counts the calls because `on` alone could not show one: a Deactive before the flip in Action
    // would leave the same final value.
    ++deactivated;
    on = false;
  }
};

// The two sprites are separate objects, so comparing a button's background with `bg` or
// `selectedSprite` tells the off state from the on state.
template <class T> std::shared_ptr<T> Make(const std::string& name) {
  auto a = std::make_shared<T>();
  a->actionName = name;
  a->bg = std::make_shared<engine::Sprite>();
  a->selectedSprite = std::make_shared<engine::Sprite>();
  return a;
}

// Holds one interface over the sandbox's pools for each test. The four actions are shared
// pointers, so a test can put the same action into several objects and still compare sprites and
// flags against its own copy of the pointer.
struct Bars : sandbox_test::Sandbox {
  UIPlay* play = nullptr;
  UIControlAction* bar = nullptr;
  UITool* tool = nullptr;
  UIClearScene* clear = nullptr;
  std::shared_ptr<ActionLockDrag> lock = Make<ActionLockDrag>("LockDrag");
  std::shared_ptr<ActionRotate> turn = Make<ActionRotate>("Rotate");
  std::shared_ptr<ActionDelete> del = Make<ActionDelete>("Delete");
  std::shared_ptr<ExclusiveFlag> flag = Make<ExclusiveFlag>("Dance");

  void SetUp() override {
    auto& assets = engine::AssetRegistry::Current();
    Tovak::Zeph::BuildSettingsAsset::Register(assets);
    if (auto s = Tovak::Zeph::BuildSettingsAsset::Load()) s->isTestBuild = true;  // ads close at once
    content::art::RegisterControlSprites();
    Boot();
    t.rt().BeginBuild();
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    auto* playObj = SceneObject::Create("Play", &canvas->transform());
    play = playObj->AddComponent<UIPlay>();
    auto* spawn = SceneObject::Create("Spawn", &playObj->transform())->AddComponent<engine::RectTransform>();
    auto* control = SceneObject::Create("ControlHolder", &playObj->transform());
    control->AddComponent<engine::RectTransform>();
    auto* row = SceneObject::Create("Row", &control->transform());
    row->AddComponent<engine::RectTransform>();
    // UIPlay gets its holders and its button template by hand, while the action bar, the options,
    // the tool panel and the clear dialog come from the content builders.
    play->spawnHolder = spawn;
    play->controlHolder = &control->transform();
    play->controlButtonParent = &row->transform();
    play->controlBtnTem = content::play::ControlButtonTemplate();
    control->SetActive(false);
    bar = content::play::BuildControlAction(canvas);
    content::play::BuildOptionBar(canvas, play);
    tool = content::play::BuildToolPanel(canvas);
    play->uiTool = tool;
    clear = content::play::BuildClearDialog(canvas);
    t.rt().EndBuild();
    t.Frames(1);
    UIPlay::instance = play;
  }

  // Takes a container from the builder pool and sets it up as item 0 of the "objects" group. The
  // given list replaces the actions the object had, so a reused container carries none over from
  // an earlier spawn.
  ObjectorParent* Spawn(std::vector<std::shared_ptr<ActionControlSO>> actions) {
    ObjectorParent* op = pool->Get(0, TypeObject::builder, "objects");
    op->OnSpawn({0, 2, 0}, config->GetItem(TypeObject::builder, "objects", 0), 0);
    auto* ae = op->objector()->GetComponent<ActionEntity>();
    // A container can come back from the pool with an ActionEntity added by an earlier spawn, so
    // one is added only where it is absent.
    if (!ae) ae = op->objector()->gameObject()->AddComponent<ActionEntity>();
    ae->actions = std::move(actions);
    return op;
  }
  // Both calls are needed: the bar keeps the current entity, while UIPlay holds the control mode
  // and the buttons. The tests check the two separately.
  ActionEntity* Select(ObjectorParent* op) {
    auto* ae = op->objector()->GetComponent<ActionEntity>();
    bar->SetActionEntity(ae);
    play->Control(ae);
    return ae;
  }
  // Buttons no longer in use stay in `controlBtns` but are switched off, so the active ones are
  // what the player sees. The list keeps the order of the actions, which lets the tests index it.
  std::vector<UIControlButtonV2*> Live() {
    std::vector<UIControlButtonV2*> out;
    for (auto& b : play->controlBtns)
      if (b && b->gameObject()->activeSelf()) out.push_back(b.Get());
    return out;
  }
  // Gives null for a type the bar has no button for. Most callers use the result directly, so they
  // rely on BuildOptionBar having made that button.
  UIButtonOption* Option(Type type) {
    for (auto* o : t.rt().FindObjectsOfType<UIButtonOption>(true))
      if (o->optionType == type) return o;
    return nullptr;
  }
};

TEST_F(Bars, TheOptionTableNamesTogglesAndAnalyticsEveryType) {
  struct Row {
    int value;
    const char* name;
    bool toggle;
    const char* analytics;
  };
  // Save and Undo have a name but an empty analytics string. The values 8 and 99 have neither and
  // are not toggles, which fixes the result for a number without an entry of its own.
  const Row rows[] = {{0, "Setting", false, "settings"}, {1, "Save", false, ""},
                      {2, "DeleteOne", false, "delete_one"}, {3, "DeleteAll", false, "delete_all"},
                      {4, "Undo", false, ""}, {5, "Time", true, "time"}, {6, "HideUI", true, "hide_ui"},
                      {7, "Pause", true, "pause"}, {8, "", false, ""}, {9, "Tutorial", false, "tutorial"},
                      {10, "CamFollow", false, "cam_follow"}, {11, "AttackAll", true, "attack_all"},
                      {12, "Tool", true, "tool"}, {13, "BuilderMode", true, "builder"}, {99, "", false, ""}};
  for (const Row& r : rows) {
    Type type = static_cast<Type>(r.value);
    EXPECT_EQ(UIButtonOption::TypeName(type), r.name) << r.value;
    EXPECT_EQ(UIButtonOption::IsToggleType(type), r.toggle) << r.value;
    EXPECT_EQ(UIButtonOption::AnalyticsType(type), r.analytics) << r.value;
  }
}

TEST_F(Bars, ToggleOptionsFlipAndShowTheirStateOthersStayOff) {
  UIButtonOption* pause = Option(Type::Pause);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->gameObject()->name, "Option_Pause");
  auto* image = pause->GetComponent<engine::Image>();
  auto* icon = pause->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>();
  // A click changes two images, the button's background from the sprites shared through UIPlay and
  // the icon from the option's own pair. The second click must restore both.
  pause->OnClick();
  EXPECT_TRUE(pause->isActived);
  EXPECT_TRUE(GameController::instance->isPausing);
  ASSERT_NE(play->buttonActivedSprite, nullptr);
  EXPECT_EQ(image->sprite(), play->buttonActivedSprite);
  EXPECT_EQ(icon->sprite(), pause->activedSprite);
  pause->OnClick();
  EXPECT_FALSE(pause->isActived);
  EXPECT_FALSE(GameController::instance->isPausing);
  EXPECT_EQ(image->sprite(), play->buttonNormalSprite);
  EXPECT_EQ(icon->sprite(), pause->normalSprite);

  UIButtonOption* camFollow = Option(Type::CamFollow);
  // The icon is remembered before the click, as an option without an icon pair has no sprite of
  // its own to compare with.
  auto before = camFollow->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite();
  camFollow->OnClick();
  EXPECT_FALSE(camFollow->isActived) << "not a toggle";
  EXPECT_EQ(camFollow->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite(), before)
      << "no icon pair: the icon stays";

  // A value outside the table does nothing but log.
  camFollow->optionType = static_cast<Type>(8);
  camFollow->OnClick();
  EXPECT_FALSE(camFollow->isActived);
}

TEST_F(Bars, DeleteOneRecallsOrDestroysTheSelectionAndClosesTheBar) {
  Option(Type::DeleteOne)->OnClick();  // no selection: nothing happens
  EXPECT_EQ(pool->Spawned().size(), 0u);

  struct Case {
    const char* what;
    TypeObject type;
    bool dead, disconnected;
    bool destroyed;
  };
  // Destruction needs both a human and damage, either dead or disconnected. The last row is dead
  // but melee, so it is recalled; without it a rule that looked only at `isDead` would pass.
  const Case cases[] = {{"a living human goes back to its pool", TypeObject::human, false, false, false},
                        {"a dead human is destroyed", TypeObject::human, true, false, true},
                        {"a dismembered human is destroyed", TypeObject::human, false, true, true},
                        {"a dead object of another kind goes back", TypeObject::melee, true, false, false}};
  for (const Case& c : cases) {
    ObjectorParent* op = Spawn({lock, del});
    // The reference turns null once the container is destroyed, while the raw `op` would dangle.
    // After the click only `ref` is used.
    engine::Ref<ObjectorParent> ref(op);
    // The container comes from the builder pool whatever the case says; type and damage are
    // overwritten afterwards to steer the delete option.
    op->objector()->type = c.type;
    op->objector()->isDead = c.dead;
    op->objector()->isDisconnected = c.disconnected;
    Select(op);
    Option(Type::DeleteOne)->OnClick();
    // The frame lets a destruction take effect before `ref` is read.
    t.Frames(1);
    EXPECT_EQ(ref.Get() == nullptr, c.destroyed) << c.what;
    if (ref) {
      EXPECT_FALSE(ref->gameObject()->activeSelf()) << c.what;
    }
    // The selection and the control mode must end both ways, whether the object was destroyed or
    // only switched off.
    EXPECT_EQ(bar->currentActionEntity.Get(), nullptr) << c.what;
    EXPECT_FALSE(play->IsControlling()) << c.what;
    // A recalled container can be handed out again, so it gets its real type back before the next
    // case.
    if (ref) ref->objector()->type = TypeObject::builder;
  }
}

TEST_F(Bars, TheBarFillsReusesButtonsAndHidesWhenTheSelectionIsRecalled) {
  ObjectorParent* a = Spawn({lock, turn, del});
  ActionEntity* ae = Select(a);
  ASSERT_TRUE(play->IsControlling());
  EXPECT_FALSE(play->spawnHolder->gameObject()->activeSelf());
  EXPECT_TRUE(a->objector()->isOutline);
  auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[0]->gameObject()->name, "Control_LockDrag");
  EXPECT_EQ(live[2]->gameObject()->name, "Control_Delete");
  EXPECT_EQ(live[0]->bg->sprite(), lock->bg);

  // Lock: the object turns kinematic, the button shows the on background through the callback.
  live[0]->OnClick();
  EXPECT_TRUE(a->objector()->IsLockDrag());
  EXPECT_EQ(live[0]->bg->sprite(), lock->selectedSprite);
  // The face is read first because the rotate action negates it; the check then holds whichever
  // way the object faced at the start.
  int face = a->objector()->currentFace;
  live[1]->OnClick();
  EXPECT_EQ(a->objector()->currentFace, -face);

  // A second object replaces the bar, reusing the buttons.
  ObjectorParent* b = Spawn({del});
  Select(b);
  // One action needs one button, yet the list keeps its three: two are switched off and wait for a
  // longer bar.
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_EQ(play->controlBtns.size(), 3u);
  EXPECT_EQ(bar->currentActionEntity.Get(), b->objector()->GetComponent<ActionEntity>());
  bar->SetActionEntity(nullptr);
  EXPECT_EQ(bar->currentActionEntity.Get(), b->objector()->GetComponent<ActionEntity>()) << "empty is ignored";

  // Recalling the selected object's container (here from outside the bar) ends the selection.
  pool->ReCall(b);
  EXPECT_EQ(bar->currentActionEntity.Get(), nullptr);
  EXPECT_FALSE(play->IsControlling());
  // Recalling an object that is not selected leaves the selection alone.
  Select(a);
  ObjectorParent* c = Spawn({del});
  pool->ReCall(c);
  EXPECT_EQ(bar->currentActionEntity.Get(), ae);
  // The delete action recalls and closes; a tap after that does nothing.
  UIControlButtonV2* delBtn = Live()[2];
  delBtn->OnClick();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(bar->currentActionEntity.Get(), nullptr);
  delBtn->OnClick();
  EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(Bars, AnExclusiveActionSwitchesTheOtherTogglesOffAndTheirButtonsShowIt) {
  auto other = Make<ExclusiveFlag>("Sit");
  ObjectorParent* op = Spawn({lock, flag, other});
  Select(op);
  auto live = Live();
  live[0]->OnClick();
  // Set directly and not by a click: the click would run Action, whose DeactiveAll would switch
  // the drag lock off before the real check. Show then brings the button's background in line with
  // the flag.
  other->on = true;
  live[2]->Show();
  ASSERT_TRUE(op->objector()->IsLockDrag());
  live[1]->OnClick();  // exclusive
  EXPECT_TRUE(flag->on);
  // The check on `on` would pass even if the action had been switched off first, since it flips
  // afterwards. Only the counter shows that it was left out.
  EXPECT_EQ(flag->deactivated, 0) << "not itself";
  EXPECT_FALSE(op->objector()->IsLockDrag()) << "the drag lock is switched off";
  EXPECT_FALSE(other->on);
  EXPECT_EQ(live[0]->bg->sprite(), lock->bg) << "live buttons refresh at once";
  EXPECT_EQ(live[2]->bg->sprite(), other->bg);
  EXPECT_EQ(live[1]->bg->sprite(), flag->selectedSprite);
  // Without a selection DeactiveAll does nothing.
  bar->Hide();
  other->on = true;
  bar->DeactiveAll(flag.get());
  EXPECT_TRUE(other->on);
}

TEST_F(Bars, AnObjectWithoutActionsEntersControlModeWithAnEmptyBar) {
  // The empty list still leaves an ActionEntity on the object, so this covers a selection with
  // nothing to show, not a missing selection.
  ObjectorParent* op = Spawn({});
  Select(op);
  EXPECT_TRUE(play->IsControlling());
  EXPECT_TRUE(Live().empty());
}

TEST_F(Bars, BuilderModeFillsTheBlocksAndTheToolOptionTakesThePanelOver) {
  UIButtonOption* builder = Option(Type::BuilderMode);
  UIButtonOption* toolOpt = Option(Type::Tool);
  // Builder mode borrows the tool panel: the panel records the option as its opener, shows its
  // name and hides the tab buttons, as blocks have no tabs.
  builder->OnClick();
  EXPECT_TRUE(tool->IsVisible());
  EXPECT_EQ(tool->register_.Get(), builder);
  EXPECT_EQ(tool->nameText->text(), "Builder");
  EXPECT_FALSE(tool->tabBtnHolder->activeSelf());
  int shown = 0;
  // Items are reused like the control buttons, so only active ones count; the null check guards
  // empty entries.
  for (auto& i : tool->items) shown += i && i->gameObject()->activeSelf();
  EXPECT_EQ(shown, 1) << "the one block of the catalogue";

  // The panel has one opener at a time. Taking it over must switch the old option off, yet leave
  // the panel open for the new one.
  toolOpt->OnClick();
  EXPECT_FALSE(builder->isActived) << "builder mode switched off by the tool panel's new opener";
  EXPECT_TRUE(tool->IsVisible());
  EXPECT_EQ(tool->register_.Get(), toolOpt);
  EXPECT_TRUE(tool->tabBtnHolder->activeSelf());
  EXPECT_EQ(tool->currentTab, TypeObject::tool);
  EXPECT_EQ(tool->tabBtns[0]->bg->sprite(), tool->tabBtns[0]->activedSprite);

  // A tab switch keeps the opener, so the close button still closes through it.
  tool->tabBtns[3]->OnClick();
  EXPECT_EQ(tool->currentTab, TypeObject::power);
  EXPECT_EQ(tool->nameText->text(), "Power");
  EXPECT_EQ(tool->register_.Get(), toolOpt);
  EXPECT_TRUE(toolOpt->isActived);
  EXPECT_EQ(tool->tabBtns[0]->bg->sprite(), tool->tabBtns[0]->normalSprite);
  // Closing goes through the opener, so the option's own state, the panel and `register_` are all
  // reset together.
  tool->OnClickRegisterButton();
  EXPECT_FALSE(toolOpt->isActived);
  EXPECT_FALSE(tool->IsVisible());
  EXPECT_EQ(tool->register_.Get(), nullptr);
  tool->OnClickRegisterButton();  // nothing holds the panel: nothing happens
  EXPECT_FALSE(tool->IsVisible());
}

TEST_F(Bars, LeavingThroughTheClearDialogOrSettingEndsThePauseAndSlowMotion) {
  // Both effects are started first, because a time scale of 1 afterwards proves that neither slow
  // motion nor pause is left.
  Option(Type::Time)->OnClick();
  Option(Type::Pause)->OnClick();
  ASSERT_TRUE(GameController::instance->isPausing);
  clear->Show();
  clear->OnClickClear();
  EXPECT_FALSE(GameController::instance->isPausing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  clear->Hide();
  EXPECT_FALSE(clear->IsVisible());

  // The pause is set again so that the Setting option is tested by itself and does not profit from
  // the dialog's reset.
  Option(Type::Pause)->OnClick();
  Option(Type::Setting)->OnClick();
  EXPECT_FALSE(GameController::instance->isPausing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
