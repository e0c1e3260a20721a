// The order of component lifecycle steps, as a table of small scripts and the journal each
// must produce.
#include <gtest/gtest.h>

#include <functional>

#include "Journal.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestRuntime;

namespace {

// Runs `body` in the middle of a frame (from a component's Update), as game code would.
class Hook : public Component {
 public:
  std::function<void()> body;
  void Update() override {
    // The exchange empties body before calling it, so a script runs once however many frames
    // follow, and it runs from a local copy that stays valid if the call destroys this Hook's
    // object, as a scene load can.
    if (auto b = std::exchange(body, nullptr)) b();
  }
};

struct LifecycleCase {
  const char* name;
  std::function<void(Journal&, TestRuntime&)> script;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, MatchesTable) {
  Journal j;  // outlives the runtime, whose teardown still reports
  TestRuntime t;
  GetParam().script(j, t);
  // The comparison happens while the runtime is still alive, so the OnDisable and OnDestroy lines
  // written at teardown are not part of the expected lists.
  EXPECT_EQ(j.lines, GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddToActiveObjectWakesAtOnceAndStartsNextFrame",
     [](Journal& j, TestRuntime& t) {
       auto* o = SceneObject::Create("A");
       o->AddComponent<Recorder>(&j, "A");
       j.Add("added");
       t.Frames(2);
     },
     {"A.Awake", "A.OnEnable", "added", "A.Start(0)", "A.Update", "A.Update"}},

    {"AddToInactiveObjectWaitsForSetActive",
     [](Journal& j, TestRuntime& t) {
       auto* o = SceneObject::Create("A");
       o->SetActive(false);
       o->AddComponent<Recorder>(&j, "A");
       t.Frames(1);
       j.Add("activating");
       o->SetActive(true);
       j.Add("activated");
       t.Frames(1);
     },
     {"activating", "A.Awake", "A.OnEnable", "activated", "A.Start(0)", "A.Update"}},

    {"ActivatingParentWakesParentThenChildren",
     [](Journal& j, TestRuntime& t) {
       auto* p = SceneObject::Create("P");
       p->SetActive(false);
       auto* c = SceneObject::Create("C", &p->transform());
       auto* hidden = SceneObject::Create("H", &p->transform());
       hidden->SetActive(false);
       c->AddComponent<Recorder>(&j, "C");
       hidden->AddComponent<Recorder>(&j, "H");
       // P's recorder is added last but wakes first, because activation walks from parent to
       // child. Start follows that wake order, P then C, while Update follows the order in which
       // components were added, C then P. H is inactive by itself, so it stays silent.
       p->AddComponent<Recorder>(&j, "P");
       p->SetActive(true);
       j.Add("activated");
       t.Frames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "activated", "P.Start(0)", "C.Start(0)",
      "C.Update", "P.Update"}},

    {"StartRunsAfterTheSpawnCodeThatMadeIt",
     [](Journal& j, TestRuntime& t) {
       auto* spawner = SceneObject::Create("Spawner")->AddComponent<Hook>();
       // The body runs in the first of two frames, yet a single S.Update is expected: a component
       // made during an update does not update in that same frame.
       spawner->body = [&j] {
         auto* r = SceneObject::Create("S")->AddComponent<Recorder>(&j, "S");
         r->value = 7;  // the spawn code wires its fields after Awake
         // Switching off and on before Start gives OnDisable and OnEnable but no second Awake, and
         // Start still runs once.
         r->gameObject()->SetActive(false);
         r->gameObject()->SetActive(true);
         j.Add("spawned");
       };
       t.Frames(2);
     },
     {"S.Awake", "S.OnEnable", "S.OnDisable", "S.OnEnable", "spawned", "S.Start(7)", "S.Update"}},

    {"DisabledComponentSkipsUpdateAndStartsWhenEnabled",
     [](Journal& j, TestRuntime& t) {
       auto* r = SceneObject::Create("A")->AddComponent<Recorder>(&j, "A");
       // The component has already woken when it was added; disabling it before the first frame
       // holds back Start as well as Update until the second frame.
       r->SetEnabled(false);
       t.Frames(1);
       r->SetEnabled(true);
       t.Frames(1);
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start(0)", "A.Update"}},

    {"DeactivatingStopsStepsButNotAwakeAgain",
     [](Journal& j, TestRuntime& t) {
       auto* r = SceneObject::Create("A")->AddComponent<Recorder>(&j, "A");
       t.Frames(1);
       r->gameObject()->SetActive(false);
       t.Frames(1);
       r->gameObject()->SetActive(true);
       t.Frames(1);
     },
     {"A.Awake", "A.OnEnable", "A.Start(0)", "A.Update", "A.OnDisable", "A.OnEnable", "A.Update"}},

    {"BuildDefersWakingUntilItsEnd",
     [](Journal& j, TestRuntime& t) {
       // While a build is open, AddComponent on an active object does not wake the component, so
       // "built" is the first line.
       t.rt().BeginBuild();
       auto* r = SceneObject::Create("A")->AddComponent<Recorder>(&j, "A");
       auto* inactive = SceneObject::Create("B");
       inactive->AddComponent<Recorder>(&j, "B");
       // B is switched off before EndBuild, so it is not woken at all and leaves no lines, not
       // even OnDisable.
       inactive->SetActive(false);
       r->value = 3;
       j.Add("built");
       t.rt().EndBuild();
       t.Frames(1);
     },
     {"built", "A.Awake", "A.OnEnable", "A.Start(3)", "A.Update"}},

    {"SceneLoadRunsEveryAwakeBeforeAnyStart",
     [](Journal& j, TestRuntime& t) {
       // The builder gets the same deferral without calling BeginBuild itself: its objects wake
       // after it returns, hence "built" ahead of the first Awake.
       t.rt().scenes().Register("Level", [&j](Scene&) {
         SceneObject::Create("A")->AddComponent<Recorder>(&j, "A");
         auto* b = SceneObject::Create("B");
         b->AddComponent<Recorder>(&j, "B");
         SceneObject::Create("C", &b->transform())->AddComponent<Recorder>(&j, "C");
         j.Add("built");
       });
       t.rt().scenes().LoadImmediate("Level");
       t.Frames(1);
     },
     {"built", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
      "A.Start(0)", "B.Start(0)", "C.Start(0)", "A.Update", "B.Update", "C.Update"}},

    {"DestroyTakesEffectAtTheEndOfTheFrame",
     [](Journal& j, TestRuntime& t) {
       auto* a = SceneObject::Create("A");
       a->AddComponent<Recorder>(&j, "A");
       auto* killer = SceneObject::Create("K")->AddComponent<Hook>();
       killer->body = [&j, a] {
         // The second call must change nothing: OnDisable and OnDestroy are expected once. A is
         // still alive right after both calls and is torn down at the end of this frame, so the
         // second frame brings no A.Update.
         Destroy(a);
         Destroy(a);
         j.Add(a->IsAlive() ? "alive after Destroy" : "dead at once");
       };
       t.Frames(2);
     },
     {"A.Awake", "A.OnEnable", "A.Start(0)", "A.Update", "alive after Destroy", "A.OnDisable",
      "A.OnDestroy"}},
};

// The name generator makes each case name part of the test name, so names must be unique and use
// characters GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Core, LifecycleOrder, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Components run in creation order, across objects, every frame.
TEST(Lifecycle, ComponentsUpdateInCreationOrder) {
  Journal j;  // outlives the runtime, whose teardown still reports
  TestRuntime t;
  // The components are added alternately to two objects: grouping by object would give B1, B2, A1,
  // while creation order gives B1, A1, B2.
  auto* b = SceneObject::Create("B");
  auto* a = SceneObject::Create("A");
  b->AddComponent<Recorder>(&j, "B1");
  a->AddComponent<Recorder>(&j, "A1");
  b->AddComponent<Recorder>(&j, "B2");
  t.Frames(1);
  j.lines.clear();
  t.Frames(1);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"B1.Update", "A1.Update", "B2.Update"}));
}

}  // namespace

namespace {

// A builder run from inside another build's wake-up (a template instantiated from Awake) must
// wake only what it made, and leave the outer component's OnEnable after its own Awake.
TEST(Lifecycle, NestedBuildFromAwakeKeepsEachComponentsOrder) {
  Journal j;
  TestRuntime t;
  struct Maker : Recorder {
    using Recorder::Recorder;
    Journal* out = nullptr;
    void Awake() override {
      Recorder::Awake();
      Runtime::Current().BeginBuild();
      SceneObject::Create("B")->AddComponent<Recorder>(out, "B");
      // Ending the inner build wakes B alone. A's OnEnable and the waking of C are left to the
      // outer EndBuild.
      Runtime::Current().EndBuild();
      out->Add("A.Awake done");
    }
  };
  t.rt().BeginBuild();
  // out is set after AddComponent, which works because the open build holds Awake back; outside a
  // build Awake would run first and use a null out.
  SceneObject::Create("A")->AddComponent<Maker>(&j, "A")->out = &j;
  SceneObject::Create("C")->AddComponent<Recorder>(&j, "C");
  t.rt().EndBuild();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"A.Awake", "B.Awake", "B.OnEnable", "A.Awake done",
                                               "A.OnEnable", "C.Awake", "C.OnEnable"}));
}

// A component switched several times while the build is open still wakes once, in creation
// order, and two builds in a row each wake only their own.
TEST(Lifecycle, ABuildWakesEachComponentOnceInCreationOrder) {
  Journal j;
  TestRuntime t;
  for (const char* round : {"1", "2"}) {
    t.rt().BeginBuild();
    auto* a = SceneObject::Create("A")->AddComponent<Recorder>(&j, std::string("A") + round);
    auto* b = SceneObject::Create("B")->AddComponent<Recorder>(&j, std::string("B") + round);
    // B is switched before A, yet A still wakes first, and the switches leave no OnDisable lines
    // because neither component has woken yet.
    b->SetEnabled(false);
    a->SetEnabled(false);
    b->SetEnabled(true);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    t.rt().EndBuild();
  }
  EXPECT_EQ(j.lines, (std::vector<std::string>{"A1.Awake", "A1.OnEnable", "B1.Awake", "B1.OnEnable", "A2.Awake",
                                               "A2.OnEnable", "B2.Awake", "B2.OnEnable"}));
}

// Loading a scene at once from game code in the middle of an update must not free objects
// that the frame is still walking.
TEST(Lifecycle, ImmediateSceneLoadFromUpdateIsSafe) {
  Journal j;
  TestRuntime t;
  t.rt().scenes().Register("Next", [&j](Scene&) { SceneObject::Create("N")->AddComponent<Recorder>(&j, "N"); });
  auto* loader = SceneObject::Create("Loader")->AddComponent<Hook>();
  loader->body = [] { Runtime::Current().scenes().LoadImmediate("Next"); };
  // The fillers are added after the loader, so they are still ahead in the update walk when the
  // load replaces their scene.
  for (int i = 0; i < 3; ++i) SceneObject::Create("Filler")->AddComponent<Recorder>(&j, "F")->recordUpdates = false;
  t.Frames(2);
  EXPECT_EQ(j.lines.back(), "N.Update");
  EXPECT_EQ(t.rt().Objects().size(), 1u);
}

// What an OnDestroy spawns while its scene is being unloaded goes with that scene.
TEST(Lifecycle, ObjectsSpawnedDuringUnloadDoNotOutliveTheirScene) {
  TestRuntime t;
  struct Spawner : Component {
    Ref<SceneObject>* spawned;
    void OnDestroy() override { *spawned = SceneObject::Create("Debris"); }
  };
  Ref<SceneObject> debris;
  t.rt().scenes().Register("A", [&](Scene&) { SceneObject::Create("S")->AddComponent<Spawner>()->spawned = &debris; });
  t.rt().scenes().Register("B", [](Scene&) { SceneObject::Create("InB"); });
  t.rt().scenes().LoadImmediate("A");
  // Activating B unloads A, which runs Spawner::OnDestroy and creates Debris while A is going
  // away. Ten frames leave time for that.
  t.rt().scenes().LoadAsync("B");
  t.Frames(10);
  EXPECT_EQ(t.rt().scenes().GetActiveScene()->name(), "B");
  EXPECT_FALSE(debris);
  ASSERT_EQ(t.rt().Objects().size(), 1u);
  EXPECT_EQ(t.rt().Objects()[0]->scene(), t.rt().scenes().GetActiveScene());
}

}  // namespace

namespace {

TEST(Lifecycle, ApplicationPauseReachesLiveComponentsAndSystems) {
  TestRuntime t;
  struct Pausable : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  struct PauseSystem : System {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  auto* live = SceneObject::Create("Live")->AddComponent<Pausable>();
  auto* off = SceneObject::Create("Off")->AddComponent<Pausable>();
  off->SetEnabled(false);
  // PauseSystem is local to this test and registered nowhere else, so GetSystem has to create it
  // here.
  auto& sys = t.rt().GetSystem<PauseSystem>();
  int raised = 0;
  t.rt().applicationPause.Add([&](bool) { ++raised; });
  t.rt().SetApplicationPaused(true);
  t.rt().SetApplicationPaused(true);  // no change, no call
  t.rt().SetApplicationPaused(false);
  EXPECT_EQ(live->seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off->seen.empty());
  EXPECT_EQ(sys.seen, (std::vector<bool>{true, false}));
  // Three calls but two changes: the repeated true is dropped for the event as well.
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(Application::isPaused());
}

}  // namespace
