// Destruction: deferred to the end of the frame, idempotent, recursive, and visible through Ref.
#include <gtest/gtest.h>

#include "Journal.h"
#include "engine/core/Scene.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestRuntime;

namespace {

// Empty types that differ only in their class, which is all the lookups by type go on.
class Marker : public Component {};
class OtherMarker : public Component {};

TEST(Destroy, RefsEmptyOnlyOnceTheFrameEnds) {
  Journal j;  // outlives the runtime, whose teardown still reports
  TestRuntime t;
  auto* parent = SceneObject::Create("P");
  auto* child = SceneObject::Create("C", &parent->transform());
  auto* grandchild = SceneObject::Create("G", &child->transform());
  auto* rec = grandchild->AddComponent<Recorder>(&j, "G");
  // Keeps the per-frame update lines out, so the journal can be compared with the lifecycle calls
  // alone.
  rec->recordUpdates = false;
  // References to three levels of the hierarchy, a component and a transform: destroying the root
  // must empty them all.
  Ref<SceneObject> p(parent), c(child), g(grandchild);
  Ref<Recorder> r(rec);
  Ref<Transform> gt(&grandchild->transform());
  t.Frames(1);

  Destroy(parent);
  Destroy(parent);  // a second call changes nothing
  EXPECT_TRUE(p && c && g && r);
  EXPECT_TRUE(parent->IsDestroyPending());
  t.Frames(1);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_FALSE(g);
  EXPECT_FALSE(r);
  EXPECT_FALSE(gt);
  // One OnDisable and one OnDestroy, although Destroy was called twice.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"G.Awake", "G.OnEnable", "G.Start(0)", "G.OnDisable",
                                               "G.OnDestroy"}));
  EXPECT_TRUE(t.rt().Objects().empty());
  Destroy(p);  // destroying what is gone is harmless
  t.Frames(1);
}

TEST(Destroy, ComponentGoesAloneAndObjectStays) {
  TestRuntime t;
  auto* o = SceneObject::Create("A");
  auto* m = o->AddComponent<Marker>();
  o->AddComponent<OtherMarker>();
  Ref<Marker> rm(m);
  Destroy(m);
  EXPECT_EQ(o->GetComponent<Marker>(), m);  // until the end of the frame
  t.Frames(1);
  EXPECT_FALSE(rm);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  EXPECT_NE(o->GetComponent<OtherMarker>(), nullptr);
  EXPECT_TRUE(o->IsAlive());
}

TEST(Destroy, DelayRunsOnGameTime) {
  TestRuntime t;
  Ref<SceneObject> o(SceneObject::Create("A"));
  Destroy(o, 0.5f);
  t.Frames(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(o);
  // With time stopped, another 0.4 s of frames must not count. If it did, the total would be 0.8 s
  // and the object gone.
  Time::SetTimeScale(0);
  t.Frames(20, 0.02f);
  EXPECT_TRUE(o);
  Time::SetTimeScale(1);
  // 0.12 s more brings game time to 0.52 s, past the delay.
  t.Frames(6, 0.02f);
  EXPECT_FALSE(o);
}

TEST(Destroy, DestroyFromOnDestroyWaitsForTheNextFrameEnd) {
  TestRuntime t;
  struct Chain : Component {
    SceneObject* next = nullptr;
    // Runs while the frame's pending objects are being destroyed, so the new request comes too
    // late for this round.
    void OnDestroy() override { Destroy(next); }
  };
  auto* a = SceneObject::Create("A");
  Ref<SceneObject> b(SceneObject::Create("B"));
  a->AddComponent<Chain>()->next = b.Get();
  Destroy(a);
  t.Frames(1);
  // The object outlives this frame end with its request pending, so a chain like this goes one
  // link per frame.
  EXPECT_TRUE(b && b->IsDestroyPending());
  t.Frames(1);
  EXPECT_FALSE(b);
}

// Destroying again from inside the destroy (the object, its parent or the component itself,
// from OnDisable or OnDestroy) is a no-op: each step runs once.
TEST(Destroy, ASecondDestroyFromInsideTheDestroyDoesNothing) {
  // What the second destroy aims at, seen from the Again component: itself, its object or its
  // object's parent.
  enum class What { Component, Object, Parent };
  struct Case {
    const char* name;
    What what;
    bool fromDisable;
    bool immediate;  // the first destroy
  };
  const Case cases[] = {
      {"object from OnDestroy", What::Object, false, true},
      {"parent from OnDestroy", What::Parent, false, true},
      {"component from OnDestroy", What::Component, false, true},
      {"object from OnDisable", What::Object, true, true},
      {"parent from OnDisable", What::Parent, true, false},
      {"component from OnDisable, deferred", What::Component, true, false},
  };
  struct Again : Component {
    What what = What::Object;
    bool fromDisable = false;
    // The counters belong to the test, as they are read after the component is gone.
    int* disables = nullptr;
    int* destroys = nullptr;
    void Hit() {
      if (*disables + *destroys > 8) return;  // bounds the recursion when a destroy re-enters
      // The casts give the three choices one common type. The Parent case needs an object that has
      // a parent.
      Object* target = what == What::Component ? static_cast<Object*>(this)
                       : what == What::Object  ? static_cast<Object*>(gameObject())
                                               : transform().parent()->gameObject();
      // Destroys at once rather than at the end of the frame, so the call really re-enters the
      // destroy in progress.
      Runtime::Current().DestroyImmediate(target);
    }
    void OnDisable() override {
      // Counted before Hit, whose recursion bound reads these counters.
      ++*disables;
      if (fromDisable) Hit();
    }
    void OnDestroy() override {
      ++*destroys;
      if (!fromDisable) Hit();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the runtime's block and checked after it, so a callback repeated during
    // teardown would be counted too.
    int disables = 0, destroys = 0;
    {
      TestRuntime t;
      auto* parent = SceneObject::Create("P");
      auto* child = SceneObject::Create("C", &parent->transform());
      auto* again = child->AddComponent<Again>();
      again->what = c.what;
      again->fromDisable = c.fromDisable;
      again->disables = &disables;
      again->destroys = &destroys;
      Ref<SceneObject> p(parent), ch(child);
      t.Frames(1);
      // The first destroy takes the component itself in the Component cases and the child object
      // in the others, even where the callback then goes for the parent.
      Object* first = c.what == What::Component ? static_cast<Object*>(again) : static_cast<Object*>(child);
      if (c.immediate)
        t.rt().DestroyImmediate(first);
      else
        Destroy(first);
      t.Frames(1);
      // In the Component cases only the component goes and its object stays; in the others the
      // child must be gone.
      EXPECT_FALSE(ch && c.what != What::Component);
      EXPECT_EQ(bool(p), c.what != What::Parent);
      // Null in the Parent cases, which has to be accepted. In the others it clears what is left,
      // and that must not call the component again.
      t.rt().DestroyImmediate(p.Get());
      t.Frames(1);
    }
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(destroys, 1);
  }
}

// Many roots destroyed in one frame leave their scene's list at once; the others keep their order.
TEST(Destroy, RootsLeftBehindKeepTheirOrder) {
  TestRuntime t;
  std::vector<SceneObject*> roots;
  for (int i = 0; i < 10; ++i) roots.push_back(SceneObject::Create("R" + std::to_string(i)));
  Scene* scene = roots[0]->scene();
  // These four are only marked and stay in the scene's list until the frame ends, so the first
  // check below misses R6 alone.
  for (int i : {0, 3, 4, 9}) Destroy(roots[i]);
  t.rt().DestroyImmediate(roots[6]);
  std::vector<std::string> names;
  for (SceneObject* r : scene->GetRootGameObjects()) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4", "R5", "R7", "R8", "R9"}))
      << "an immediate destroy leaves the list at once";
  t.Frames(1);
  names.clear();
  for (SceneObject* r : scene->GetRootGameObjects()) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "R5", "R7", "R8"}));
  roots[8]->transform().SetSiblingIndex(0);
  EXPECT_EQ(scene->GetRootGameObjects().front(), roots[8]);
  // The list is now R8, R1, R2, R5, R7, which puts R5 at index 3.
  EXPECT_EQ(roots[5]->transform().GetSiblingIndex(), 3);
}

TEST(FindObjectOfType, SkipsInactiveUnlessAskedAndDestroyedAlways) {
  TestRuntime t;
  auto* inactive = SceneObject::Create("I");
  auto* mi = inactive->AddComponent<Marker>();
  inactive->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true), mi);

  auto* active = SceneObject::Create("A");
  auto* ma = active->AddComponent<Marker>();
  auto* child = SceneObject::Create("C", &active->transform());
  auto* mc = child->AddComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), ma);
  EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{ma, mc}));
  // The inactive marker was created first and leads the list; the expected order is that of
  // creation.
  EXPECT_EQ(FindObjectsOfType<Marker>(true), (std::vector<Marker*>{mi, ma, mc}));

  // The child's marker goes with its parent. The inactive one is still there, but a search without
  // the flag skips it.
  Destroy(active);
  t.Frames(1);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  // No object in this test has this type, so searching the inactive ones finds nothing either.
  EXPECT_EQ(FindObjectOfType<OtherMarker>(true), nullptr);
}

TEST(FindObjectOfType, SeesTheObjectsThatSurviveLoads) {
  TestRuntime t;
  t.rt().scenes().Register("S", [](Scene&) { SceneObject::Create("InScene"); });
  t.rt().scenes().LoadImmediate("S");
  auto* keep = SceneObject::Create("Keep");
  auto* m = keep->AddComponent<Marker>();
  // Once marked to survive loads, the object must still turn up in a search by type.
  DontDestroyOnLoad(keep);
  EXPECT_EQ(FindObjectOfType<Marker>(), m);
}

}  // namespace
