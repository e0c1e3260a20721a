// A fault in one component never ends the frame: what a lifecycle step, a routine or a contact
// callback throws is logged with the object's name and the component's type, and everything
// else in the frame still happens.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

// Every override here hands its own name to Throw, which raises only when that name equals step,
// so one instance breaks a single chosen callback and returns normally from the others.
struct Faulty : Component {
  std::string step;  // the step that throws
  void Throw(const char* here) {
    // The comparison is by content, not by address. The message becomes, for example, "broken
    // Update", which the tests then look for in the log.
    if (step == here) throw std::runtime_error(std::string("broken ") + here);
  }
  void Awake() override { Throw("Awake"); }
  void OnEnable() override { Throw("OnEnable"); }
  void Start() override { Throw("Start"); }
  void FixedUpdate() override { Throw("FixedUpdate"); }
  void Update() override { Throw("Update"); }
  void LateUpdate() override { Throw("LateUpdate"); }
  void OnDisable() override { Throw("OnDisable"); }
  void OnDestroy() override { Throw("OnDestroy"); }
  void OnCollisionEnter(const Collision&) override { Throw("OnCollisionEnter"); }
};

struct Counter : Component {
  int updates = 0, lates = 0, fixed = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};

// Faulty is created with its step already set, so Awake and OnEnable see it.
struct Armed : Faulty {
  explicit Armed(std::string s) { step = std::move(s); }
};

}  // namespace

TEST(Fault, AThrowingStepIsLoggedAndTheFrameGoesOn) {
  const char* steps[] = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable",
                         "OnDestroy"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    TestRuntime t;
    LogCapture log;
    auto* broken = SceneObject::Create("Broken");
    // The Broken object is active, so Awake and OnEnable throw inside this AddComponent call; the
    // test carries on only if the runtime catches them there. Counter is added later and therefore
    // runs behind the faulty component.
    broken->AddComponent<Armed>(step);
    auto* after = SceneObject::Create("After")->AddComponent<Counter>();
    auto* doomed = SceneObject::Create("Doomed");
    Ref<SceneObject> doomedRef(doomed);
    t.Frames(2, 0.02f);
    // Destruction waits for the end of the next frame, so OnDisable and OnDestroy throw during the
    // third frame. That frame also brings the Counter totals to 2 + 1 = 3.
    Destroy(broken);
    Destroy(doomed);
    t.Frames(1, 0.02f);
    EXPECT_EQ(after->updates, 3) << "a later component still updates";
    EXPECT_EQ(after->lates, 3);
    EXPECT_EQ(after->fixed, 3);
    EXPECT_FALSE(doomedRef) << "the end-of-frame destroys still happen";
    // After is the one object left: Broken must be removed even when its own OnDisable or
    // OnDestroy threw.
    EXPECT_EQ(t.rt().Objects().size(), 1u);
    EXPECT_TRUE(log.Contains(std::string("Armed.") + step + " on 'Broken'", LogLevel::Error))
        << "the line names the component's type and the object";
    EXPECT_TRUE(log.Contains(std::string("broken ") + step, LogLevel::Error));
  }
}

namespace {
struct Runner : Component {
  Routine Fail() {
    // The wait moves the throw out of Start's call and into a later resume of the routine, so it
    // cannot be caught around Start.
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  }
  void Start() override { StartRoutine(Fail()); }
};
}  // namespace

TEST(Fault, AThrowingRoutineIsLoggedWithItsComponent) {
  TestRuntime t;
  LogCapture log;
  SceneObject::Create("Runner")->AddComponent<Runner>();
  auto* after = SceneObject::Create("After")->AddComponent<Counter>();
  t.Frames(3);
  EXPECT_EQ(after->updates, 3);
  EXPECT_TRUE(log.Contains("Runner.routine on 'Runner': routine broke", LogLevel::Error));
}

TEST(Fault, AThrowingContactCallbackIsLoggedAndOthersStillHear) {
  TestRuntime t;
  LogCapture log;
  auto* ground = SceneObject::Create("Ground");
  // The slab is 1 high and centred at y = -0.5, so its top lies at 0. The box starts above it and
  // falls at 5 units per second, about 0.1 per 0.02 s frame, so contact comes well within the 15
  // frames.
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
  auto* box = SceneObject::Create("Box");
  box->transform().SetPosition(Vec3(0, 0.6f, 0));
  box->AddComponent<BoxCollider>();
  box->AddComponent<RigidBody>()->SetVelocity(Vec3(0, -5, 0));
  // Setting step after AddComponent is early enough here, since contacts arrive only once frames
  // run.
  box->AddComponent<Faulty>()->step = "OnCollisionEnter";
  struct Hears : Component {
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
  };
  auto* hears = box->AddComponent<Hears>();
  auto* after = SceneObject::Create("After")->AddComponent<Counter>();
  t.Frames(15, 0.02f);
  EXPECT_EQ(hears->enters, 1) << "the component after the faulty one still hears the contact";
  EXPECT_EQ(after->updates, 15);
  EXPECT_TRUE(log.Contains("Faulty.contact callback on 'Box': broken OnCollisionEnter", LogLevel::Error));
}
