// Templates: each instance is a fresh tree, wired by its builder before anything wakes.
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

// Notes what was already in place when Awake ran, so that tests can check the order of building
// and waking afterwards.
class Turret : public Component {
 public:
  Ref<Transform> barrel;
  bool barrelSetAtAwake = false;
  Vec3 positionAtAwake{0};
  int awakes = 0;
  void Awake() override {
    ++awakes;
    barrelSetAtAwake = static_cast<bool>(barrel);
    positionAtAwake = transform().position();
  }
};

// Root "Turret" with a child "Barrel", wired to the root's component.
SceneObject* BuildTurret(Transform* parent) {
  auto* root = SceneObject::Create("Turret", parent);
  // This offset of 1 in y is what tells local from world positions in the tests below.
  root->transform().SetLocalPosition({0, 1, 0});
  auto* turret = root->AddComponent<Turret>();
  auto* barrel = SceneObject::Create("Barrel", &root->transform());
  // The barrel is linked after AddComponent has returned. If adding the component woke it at once,
  // barrelSetAtAwake would stay false.
  turret->barrel = &barrel->transform();
  return root;
}

struct Templates : testing::Test {
  TestRuntime t;
  AssetRegistry& assets = AssetRegistry::Current();
  void SetUp() override { assets.RegisterPrefab("Turret", BuildTurret, {"Defences"}); }
};

TEST_F(Templates, EachInstanceIsFreshAndWiredBeforeAwake) {
  Prefab p = assets.GetPrefab("Turret");
  ASSERT_TRUE(p);
  EXPECT_EQ(p.key(), "Turret");
  SceneObject* a = Instantiate(p);
  SceneObject* b = Instantiate(p);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  auto* ta = a->GetComponent<Turret>();
  auto* tb = b->GetComponent<Turret>();
  EXPECT_TRUE(ta->barrelSetAtAwake);
  // Awake has run by the time Instantiate returns, and once only.
  EXPECT_EQ(ta->awakes, 1);
  EXPECT_EQ(ta->barrel->parent(), &a->transform());
  // Each turret must point at the barrel in its own tree; a barrel shared between instances would
  // have the wrong parent in one of them.
  EXPECT_EQ(tb->barrel->parent(), &b->transform());
  // A copy of the handle builds the same template.
  Prefab copy = p;
  EXPECT_EQ(copy, p);
}

TEST_F(Templates, UnderAParentTheLocalPoseIsRelativeToIt) {
  auto* holder = SceneObject::Create("Holder");
  holder->transform().SetPosition({5, 0, 0});
  SceneObject* a = Instantiate(assets.GetPrefab("Turret"), &holder->transform());
  EXPECT_EQ(a->transform().parent(), &holder->transform());
  // The holder at (5, 0, 0) plus the builder's local (0, 1, 0) gives (5, 1, 0). The next check
  // wants the same value inside Awake, so parenting must come before waking.
  EXPECT_EQ(a->transform().position(), Vec3(5, 1, 0));
  EXPECT_EQ(a->GetComponent<Turret>()->positionAtAwake, Vec3(5, 1, 0));
}

TEST_F(Templates, PlacedInstanceWakesAtItsPlace) {
  Quat r = Math::Euler(0, 90, 0);
  SceneObject* a = Instantiate(assets.GetPrefab("Turret"), Vec3(1, 2, 3), r);
  // The given position replaces the builder's own offset instead of adding to it: (1, 2, 3), not
  // (1, 3, 3).
  EXPECT_EQ(a->GetComponent<Turret>()->positionAtAwake, Vec3(1, 2, 3));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_GT(std::fabs(glm::dot(a->transform().rotation(), r)), 0.9999f);
}

TEST_F(Templates, UnderAnInactiveParentNothingWakesUntilItIsActivated) {
  auto* off = SceneObject::Create("Off");
  off->SetActive(false);
  SceneObject* a = Instantiate(assets.GetPrefab("Turret"), &off->transform());
  auto* turret = a->GetComponent<Turret>();
  EXPECT_EQ(turret->awakes, 0);
  // Activating the parent must wake the waiting instance within this call, since the count is read
  // straight after.
  off->SetActive(true);
  EXPECT_EQ(turret->awakes, 1);
}

TEST_F(Templates, BuilderThatIgnoresTheParentStillLandsUnderIt) {
  // Create gets no parent here, so Instantiate has to move the object under the holder itself.
  assets.RegisterPrefab("Loose", [](Transform*) {
    auto* o = SceneObject::Create("Loose");
    o->transform().SetLocalPosition({0, 0, 2});
    return o;
  });
  auto* holder = SceneObject::Create("Holder");
  holder->transform().SetPosition({1, 0, 0});
  SceneObject* o = Instantiate(assets.GetPrefab("Loose"), &holder->transform());
  EXPECT_EQ(o->transform().parent(), &holder->transform());
  // The local pose is kept in the move: (1, 0, 0) plus (0, 0, 2). Keeping the world pose would
  // leave it at (0, 0, 2).
  EXPECT_EQ(o->transform().position(), Vec3(1, 0, 2));
}

TEST_F(Templates, UnknownOrEmptyTemplatesAreErrorsNotCrashes) {
  LogCapture log;
  Prefab none = assets.GetPrefab("Nope");
  EXPECT_FALSE(none);
  EXPECT_TRUE(log.Contains("Nope", LogLevel::Error));
  EXPECT_EQ(Instantiate(none), nullptr);
  assets.RegisterPrefab("Null", [](Transform*) -> SceneObject* { return nullptr; });
  EXPECT_EQ(Instantiate(assets.GetPrefab("Null")), nullptr);
  EXPECT_TRUE(log.Contains("made nothing", LogLevel::Error));
  // SetUp has already registered this key, and a second registration must be reported.
  assets.RegisterPrefab("Turret", BuildTurret);  // taken
  EXPECT_TRUE(log.Contains("taken", LogLevel::Error));
}

TEST_F(Templates, InstantiatedDuringASceneBuildWakeWithTheScene) {
  std::vector<std::string> order;
  struct Note : Component {
    std::vector<std::string>* out;
    std::string id;
    void Awake() override { out->push_back(id); }
  };
  t.rt().scenes().Register("S", [&](Scene&) {
    SceneObject* a = Instantiate(assets.GetPrefab("Turret"));
    // Note is added after Instantiate and filled in after that. Were it woken at once, Awake would
    // use out before it is set; waking with the scene puts "built" first.
    auto* n = a->AddComponent<Note>();
    n->out = &order;
    n->id = "after-instantiate";
    order.push_back("built");
  });
  t.rt().scenes().LoadImmediate("S");
  EXPECT_EQ(order, (std::vector<std::string>{"built", "after-instantiate"}));
}

}  // namespace
