// The character control actions: what each switches and reports, the team cycle, exclusive
// switching through the control bar, the camera lock, the weapon button's two faces and the
// delete rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "UI/UIControlAction.h"
#include "content/anim/HumanoidClips.h"
#include "content/prefabs/ui/ControlBar.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "sandbox/CameraController.h"
#include "sandbox/CombatSystem/ActionActive.h"
#include "sandbox/CombatSystem/ActionActiveToggle.h"
#include "sandbox/CombatSystem/ActionActiveWeapon.h"
#include "sandbox/CombatSystem/ActionAttack.h"
#include "sandbox/CombatSystem/ActionAutoAttack.h"
#include "sandbox/CombatSystem/ActionAutoShooting.h"
#include "sandbox/CombatSystem/ActionDance.h"
#include "sandbox/CombatSystem/ActionDelete.h"
#include "sandbox/CombatSystem/ActionDropWeapon.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/CombatSystem/ActionLockCamera.h"
#include "sandbox/CombatSystem/ActionLockDrag.h"
#include "sandbox/CombatSystem/ActionRotate.h"
#include "sandbox/CombatSystem/ActionSit.h"
#include "sandbox/CombatSystem/ActionTeam.h"
#include "sandbox/CombatSystem/ActionWalkStraight.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/Gun.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/HumanObjector.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;

namespace {

// A human without a body: the object operations the actions call, recorded; no per-frame step.
struct TestHuman : HumanObjector {
  // Counts calls to Attack, because the isAttacking flag alone could not tell one attack from
  // several.
  int attacks = 0;
  // The argument of each OnStop call in order, so a test can check both how often the character
  // was stopped and whether it was to go idle.
  std::vector<bool> stops;
  void Step() override {}
  void Attack() override {
    ++attacks;
    isAttacking = true;
  }
  void AutoAttack(bool active) override { isAutoAttack = active; }
  void MoveStraight(bool active) override { isMoveStraight = active; }
  void OnStop(bool isIdle) override { stops.push_back(isIdle); }
  bool IsLockDrag() const override { return isLockDrag; }
  void SetIsLockDrag(bool locked) override { isLockDrag = locked; }
  void LockDragToggle() override { isLockDrag = !isLockDrag; }
  // Only the sign of x counts; an x of zero turns the face to -1 as well.
  void Rotate(const engine::Vec3& d) override { currentFace = d.x > 0 ? 1 : -1; }
};

// Each action gets a sprite object of its own, so comparing pointers is enough to tell whose icon
// was returned.
template <class T> std::shared_ptr<T> Make(const std::string& name) {
  auto a = std::make_shared<T>();
  a->actionName = name;
  a->icon = std::make_shared<engine::Sprite>();
  return a;
}

// Holds one instance of each control action along with the real control bar and a camera
// controller. The tests spawn an object carrying an action list, optionally select it on the bar,
// press actions by calling Action directly, and read the result from the object, the bar or the
// camera. Action instances are shared between the characters of a test, so what is switched on has
// to be found on the object or the camera and not in the action.
struct Controls : sandbox_test::Sandbox {
  UIControlAction* bar = nullptr;
  CameraController* cam = nullptr;
  std::shared_ptr<ActionActive> active = Make<ActionActive>("Claim");
  std::shared_ptr<ActionActiveToggle> activeToggle = Make<ActionActiveToggle>("Activate");
  std::shared_ptr<ActionActiveWeapon> activeWeapon = Make<ActionActiveWeapon>("Power");
  std::shared_ptr<ActionAttack> attack = Make<ActionAttack>("Attack");
  std::shared_ptr<ActionAutoAttack> autoAttack = Make<ActionAutoAttack>("AutoAttack");
  std::shared_ptr<ActionAutoShooting> autoShooting = Make<ActionAutoShooting>("AutoShoot");
  std::shared_ptr<ActionDance> dance = Make<ActionDance>("Dance");
  std::shared_ptr<ActionDelete> del = Make<ActionDelete>("Delete");
  std::shared_ptr<ActionDropWeapon> drop = Make<ActionDropWeapon>("Drop");
  std::shared_ptr<ActionLockCamera> lockCamera = Make<ActionLockCamera>("Camera");
  std::shared_ptr<ActionLockDrag> lockDrag = Make<ActionLockDrag>("LockDrag");
  std::shared_ptr<ActionRotate> rotate = Make<ActionRotate>("Rotate");
  std::shared_ptr<ActionSit> sit = Make<ActionSit>("Sit");
  std::shared_ptr<ActionTeam> team = Make<ActionTeam>("Team");
  std::shared_ptr<ActionWalkStraight> walk = Make<ActionWalkStraight>("Walk");

  void SetUp() override {
    Boot();
    t.rt().BeginBuild();
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    bar = content::play::BuildControlAction(canvas);
    cam = SceneObject::Create("CameraController")->AddComponent<CameraController>();
    t.rt().EndBuild();
    t.Frames(1);
    // The actions reach the camera through this static pointer, so it must be the same controller
    // whose follow target the tests inspect.
    CameraController::instance = cam;
    // Two separate sprites, both different from the action's own icon, so each face of the weapon
    // button can be recognised.
    active->claimSprite = std::make_shared<engine::Sprite>();
    active->shootSprite = std::make_shared<engine::Sprite>();
    active->attackName = "Use";
    auto& flags = GameController::instance->flags;
    flags.clear();
    // One distinct sprite per slot. The team number is the index: the icon test expects red at 1
    // and green at 3.
    for (int i = 0; i < 5; ++i) flags.push_back(std::make_shared<engine::Sprite>());
  }

  // Container > "Object" (the object, its action list) > "Hand".
  template <class Kind = TestHuman> Kind* Spawn(std::vector<std::shared_ptr<ActionControlSO>> actions,
                                                 bool inContainer = true) {
    // Without a container the object has no parent, which is the case the delete test needs for an
    // object that did not come from the pool.
    SceneObject* root = inContainer ? SceneObject::Create("Container") : nullptr;
    if (root) root->AddComponent<ObjectorParent>();
    auto* obj = SceneObject::Create("Object", root ? &root->transform() : nullptr);
    auto* kind = obj->AddComponent<Kind>();
    obj->AddComponent<ActionEntity>()->actions = std::move(actions);
    // The condition is resolved at compile time, so a kind that is no DynamicObject, and need not
    // have these members, can still be spawned by the same template.
    if constexpr (std::is_base_of_v<DynamicObject, Kind>)
      kind->handTrans = &SceneObject::Create("Hand", &obj->transform())->transform();
    if constexpr (std::is_base_of_v<DynamicObject, Kind>) kind->type = TypeObject::human;
    return kind;
  }
  // Makes the object the bar's current selection. Actions that clear other toggles work on that
  // selection, so a test of exclusive switching has to call this first.
  ActionEntity* Select(Objector* o) {
    auto* ae = o->GetComponent<ActionEntity>();
    bar->SetActionEntity(ae);
    return ae;
  }
};

TEST_F(Controls, EachActionSwitchesWhatItNamesAndReportsIt) {
  // `on` reads the object's state.
  struct Row {
    const char* what;
    ActionControlSO* action;
    std::function<bool(Objector&)> on;
    // False for team and rotate: they change the object, but the button does not stay pressed.
    bool reportsOn;            // IsToggle follows the state
    // True where Deactive is not the way to undo the action. An attack that has begun goes on, a
    // chosen team stays chosen and the camera keeps following.
    bool staysAfterDeactive;   // Deactive leaves it on
    bool onWeapon;             // runs on a gun rather than a human
  };
  const Row rows[] = {
      {"auto attack", autoAttack.get(), [](Objector& o) { return static_cast<DynamicObject&>(o).isAutoAttack; }, true, false, false},
      {"dance", dance.get(), [](Objector& o) { return static_cast<DynamicObject&>(o).isDancing; }, true, false, false},
      {"walk straight", walk.get(), [](Objector& o) { return static_cast<DynamicObject&>(o).isMoveStraight; }, true, false, false},
      {"lock drag", lockDrag.get(), [](Objector& o) { return o.IsLockDrag(); }, true, false, false},
      {"active toggle", activeToggle.get(), [](Objector& o) { return o.IsAttacking(); }, true, true, false},
      {"attack", attack.get(), [](Objector& o) { return o.IsAttacking(); }, true, true, false},
      {"lock camera", lockCamera.get(), [this](Objector& o) { return cam->FollowTrans() == &o.transform(); }, true, true, false},
      {"team", team.get(), [](Objector& o) { return static_cast<DynamicObject&>(o).teamName != TeamName::none; }, false, true, false},
      {"rotate", rotate.get(), [](Objector& o) { return o.currentFace == -1; }, false, true, false},
      {"active weapon", activeWeapon.get(), [](Objector& o) { return static_cast<Weapon&>(o).isActived; }, true, false, true},
      {"auto shooting", autoShooting.get(), [](Objector& o) { return static_cast<Weapon&>(o).isAutoShooting; }, true, false, true},
  };
  for (const Row& r : rows) {
    // The object has to match the row, because the lambdas cast without a check: the weapon rows
    // read Weapon members and others read DynamicObject members.
    Objector* o = r.onWeapon ? static_cast<Objector*>(Spawn<Gun>({})) : Spawn({});
    SceneObject* go = o->gameObject();
    // The starting state must be off; otherwise a true result after the press would prove nothing.
    EXPECT_FALSE(r.action->IsToggle(go)) << r.what;
    int refreshed = 0;
    r.action->Action(go, [&] { ++refreshed; });
    EXPECT_TRUE(r.on(*o)) << r.what;
    EXPECT_EQ(refreshed, 1) << r.what << ": the button refreshes once";
    EXPECT_EQ(r.action->IsToggle(go), r.reportsOn) << r.what;
    // Called directly on an object that is not selected on the bar, so only the action's own
    // effect is seen.
    r.action->Deactive(go);
    EXPECT_EQ(r.on(*o), r.staysAfterDeactive) << r.what;
    // The team action is left out because its icon is the flag of the object's team, not its own
    // sprite.
    if (r.action != team.get()) {
      EXPECT_EQ(r.action->GetIcon(o->GetComponent<ActionEntity>()), r.action->icon) << r.what;
    }
    EXPECT_EQ(r.action->GetActionName(o->GetComponent<ActionEntity>()), r.action->actionName) << r.what;
    // Missing component: nothing happens and nothing breaks.
    r.action->Action(nullptr, [&] { ++refreshed; });
    EXPECT_FALSE(r.action->IsToggle(nullptr)) << r.what;
    r.action->Deactive(nullptr);
    EXPECT_EQ(refreshed, 1) << r.what;
    // Deactive leaves the camera following, so it is released by hand before the next row spawns
    // its object.
    if (r.action == lockCamera.get()) cam->UnFollow();
  }
}

TEST_F(Controls, TogglesThatAskForMoreWhenSwitchedOffAndWhatTheDeadCannotDo) {
  TestHuman* h = Spawn({});
  SceneObject* go = h->gameObject();
  autoAttack->Action(go, nullptr);
  autoAttack->Deactive(go);
  EXPECT_EQ(h->stops, std::vector<bool>{true}) << "the character stops, idle";
  // The second Deactive finds auto attack already off and must not stop the character again, which
  // would interrupt whatever it is doing by then.
  autoAttack->Deactive(go);
  EXPECT_EQ(h->stops.size(), 1u) << "an action that is off is left alone";

  // The gun's attacking flag goes with its auto fire.
  Gun* gun = Spawn<Gun>({});
  autoShooting->Action(gun->gameObject(), nullptr);
  // Set by hand to stand for a gun in the middle of firing; switching on auto fire is not what is
  // relied on to raise the flag.
  gun->SetIsAttacking(true);
  autoShooting->Deactive(gun->gameObject());
  EXPECT_FALSE(gun->IsAttacking());

  // The attack actions do nothing on a dead object.
  h->isDead = true;
  activeToggle->Action(go, nullptr);
  attack->Action(go, nullptr);
  // The counter shows that Attack was not even called, which the flag alone could not prove.
  EXPECT_EQ(h->attacks, 0);
  EXPECT_FALSE(h->IsAttacking());

  // Dropping without a weapon does nothing and never refreshes.
  int refreshed = 0;
  drop->Action(go, [&] { ++refreshed; });
  EXPECT_EQ(refreshed, 0);
}

TEST_F(Controls, TeamsCycleAndTheIconIsTheFlagOfTheEntityAsked) {
  struct Step {
    TeamName from, to;
  } steps[] = {{TeamName::none, TeamName::red},
               {TeamName::red, TeamName::yellow},
               {TeamName::yellow, TeamName::green},
               {TeamName::green, TeamName::none},
               {TeamName::zombie, TeamName::none}};
  TestHuman* a = Spawn({team});
  for (const Step& s : steps) {
    // The rule is checked by itself and then again through Action, so a failure shows whether the
    // cycle or its use is wrong.
    EXPECT_EQ(ActionTeam::Next(s.from), s.to) << static_cast<int>(s.from);
    // Each step sets its own starting team and does not depend on the step before. That is also
    // how zombie is reached, which the cycle itself never produces; it leads back to none.
    a->teamName = s.from;
    team->Action(a->gameObject(), nullptr);
    EXPECT_EQ(a->teamName, s.to) << static_cast<int>(s.from);
  }

  // The bar holds a red character; the button of a green one still shows green.
  TestHuman* b = Spawn({team});
  a->teamName = TeamName::red;
  b->teamName = TeamName::green;
  // Selects the red character on purpose: an icon taken from the selection instead of the entity
  // passed in would show red for both.
  Select(a);
  auto& flags = GameController::instance->flags;
  EXPECT_EQ(team->GetIcon(b->GetComponent<ActionEntity>()), flags[3]);
  EXPECT_EQ(team->GetIcon(a->GetComponent<ActionEntity>()), flags[1]);
  // No flag for the team, or no entity: the action's own icon.
  flags.resize(2);
  EXPECT_EQ(team->GetIcon(b->GetComponent<ActionEntity>()), team->icon);
  EXPECT_EQ(team->GetIcon(nullptr), team->icon);
}

TEST_F(Controls, AnExclusiveActionClearsTheOtherTogglesOfTheSelection) {
  TestHuman* h = Spawn({lockDrag, autoAttack, walk, dance, lockCamera, team});
  SceneObject* go = h->gameObject();
  Select(h);
  lockDrag->Action(go, nullptr);
  autoAttack->Action(go, nullptr);
  EXPECT_FALSE(h->IsLockDrag()) << "auto attack clears the lock";
  // Locking the drag clears nothing itself, so auto attack is still on here and it is the walk
  // that has to switch it off.
  lockDrag->Action(go, nullptr);
  walk->Action(go, nullptr);
  EXPECT_FALSE(h->isAutoAttack) << "walking straight clears auto attack";
  lockDrag->Action(go, nullptr);
  lockCamera->Action(go, nullptr);
  h->teamName = TeamName::green;
  // Lock and walk must both be on at this point, or the checks after the dance would pass without
  // the dance having cleared anything.
  ASSERT_TRUE(h->IsLockDrag());
  ASSERT_TRUE(h->isMoveStraight);

  dance->Action(go, nullptr);
  EXPECT_TRUE(h->isDancing);
  EXPECT_FALSE(h->IsLockDrag()) << "dancing unlocks a locked drag";
  EXPECT_FALSE(h->isMoveStraight);
  // The camera lock reports itself as a toggle too, yet an exclusive action must pass it over.
  EXPECT_EQ(cam->FollowTrans(), &h->transform()) << "the camera lock is untouched";
  EXPECT_EQ(h->teamName, TeamName::green) << "so is the team";
  dance->Action(go, nullptr);
  EXPECT_FALSE(h->isDancing) << "a second press stops dancing";
}

TEST_F(Controls, LockCameraMovesToASecondCharacterAndOffAgain) {
  TestHuman* a = Spawn({lockCamera});
  TestHuman* b = Spawn({lockCamera});
  lockCamera->Action(a->gameObject(), nullptr);
  // Both characters share one action object. Whether it counts as pressed depends on whom the
  // camera follows, so it can be on for one and off for the other.
  EXPECT_TRUE(lockCamera->IsToggle(a->gameObject()));
  EXPECT_FALSE(lockCamera->IsToggle(b->gameObject()));
  // A press for another character moves the lock in one step; a press for the one already
  // followed, as below, releases it.
  lockCamera->Action(b->gameObject(), nullptr);
  EXPECT_EQ(cam->FollowTrans(), &b->transform());
  EXPECT_FALSE(lockCamera->IsToggle(a->gameObject()));
  lockCamera->Action(b->gameObject(), nullptr);
  EXPECT_FALSE(cam->IsFollowing());
}

TEST_F(Controls, TheWeaponButtonClaimsUnarmedAndAttacksArmed) {
  TestHuman* h = Spawn({active});
  ActionEntity* ae = h->GetComponent<ActionEntity>();
  EXPECT_EQ(active->GetIcon(ae), active->claimSprite);
  EXPECT_EQ(active->GetActionName(ae), "Claim");
  active->Action(h->gameObject(), nullptr);
  EXPECT_EQ(h->attacks, 0) << "unarmed: claims rather than attacks";

  Weapon* w = Spawn<Weapon>({});
  // The weapon is assigned directly, without the claiming step, so only its presence decides
  // between the two faces.
  h->weapon = w;
  EXPECT_EQ(active->GetIcon(ae), active->shootSprite);
  EXPECT_EQ(active->GetActionName(ae), "Use");
  active->Action(h->gameObject(), nullptr);
  EXPECT_EQ(h->attacks, 1);
  EXPECT_EQ(active->GetIcon(nullptr), active->claimSprite);
}

TEST_F(Controls, SeatedIsWhatTheAnimatorPlays) {
  TestHuman* h = Spawn({sit});
  auto* ca = h->gameObject()->AddComponent<CharacterAnimator>();
  auto* anim = h->gameObject()->AddComponent<engine::Animator>();
  anim->SetController(content::HumanoidClips::Controller());
  ca->animator = anim;
  // The action reaches the animator through this link; without it the human counts as never
  // seated, as the last check shows.
  h->characterAnimator = ca;
  t.Frames(1);
  EXPECT_FALSE(sit->IsToggle(h->gameObject()));
  int refreshed = 0;
  sit->Action(h->gameObject(), [&] { ++refreshed; });
  // The press only sets a trigger. The seated state is read from what the animator plays, so it
  // changes after frames have run and not inside Action.
  t.Frames(2);
  EXPECT_TRUE(sit->IsToggle(h->gameObject())) << "seated once the animator takes the trigger";
  EXPECT_EQ(refreshed, 1);
  sit->Action(h->gameObject(), [&] { ++refreshed; });
  t.Frames(2);
  EXPECT_FALSE(sit->IsToggle(h->gameObject())) << "a second press stands up";
  EXPECT_EQ(refreshed, 1) << "standing up runs no refresh";
  // Seats the character without the action, so that Deactive has a seated pose to end whatever the
  // earlier presses left behind.
  anim->Play("Sit");
  sit->Deactive(h->gameObject());
  t.Frames(1);
  EXPECT_FALSE(sit->IsToggle(h->gameObject()));
  EXPECT_FALSE(sit->IsToggle(Spawn({})->gameObject())) << "no animator: never seated";
}

TEST_F(Controls, DeleteFollowsTheOptionBarsRule) {
  // Without a spawn container nothing happens and the bar stays with the object.
  TestHuman* loose = Spawn({del}, false);
  // Selected first, so the check that the bar keeps the object can tell a bar left alone from one
  // that was empty all along.
  Select(loose);
  int refreshed = 0;
  del->Action(loose->gameObject(), [&] { ++refreshed; });
  EXPECT_TRUE(loose->gameObject()->activeSelf());
  EXPECT_EQ(bar->currentActionEntity.Get(), loose->GetComponent<ActionEntity>());
  EXPECT_EQ(refreshed, 0);

  struct Case {
    const char* what;
    // Death or a lost limb alone is enough to have the whole container destroyed; only an intact
    // living human goes back to the pool for reuse.
    bool dead, disconnected, destroyed;
  } cases[] = {{"a living human is recalled", false, false, false},
               {"a dead human is deleted", true, false, true},
               {"a dismembered human is deleted", false, true, true}};
  for (const Case& c : cases) {
    TestHuman* h = Spawn({del});
    // A Ref reads as null once its object is destroyed, whereas a raw pointer would dangle. That
    // is what lets the same variable be tested after either outcome.
    engine::Ref<ObjectorParent> container(h->transform().parent()->gameObject()->GetComponent<ObjectorParent>());
    h->isDead = c.dead;
    h->isDisconnected = c.disconnected;
    Select(h);
    del->Action(h->gameObject(), [&] { ++refreshed; });
    // Checked a frame after the press, so that a destroyed container is really gone.
    t.Frames(1);
    EXPECT_EQ(container.Get() == nullptr, c.destroyed) << c.what;
    // A recalled container still exists and is only switched off, so its state is read just in the
    // case where it survived.
    if (container) {
      EXPECT_FALSE(container->gameObject()->activeSelf()) << c.what;
    }
    EXPECT_EQ(bar->currentActionEntity.Get(), nullptr) << c.what << ": the bar closes";
  }
  // One refresh for each of the three cases; the loose object at the start added none.
  EXPECT_EQ(refreshed, 3);
}

}  // namespace
