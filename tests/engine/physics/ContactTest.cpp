#include "PhysicsFixture.h"

#include <set>

#include "engine/physics/FixedJoint.h"

namespace physics_test {

TEST_F(PhysicsTest, DroppedBoxEntersOnceWithItsSpeedThenStaysThenExits) {
  Ground();
  RigidBody* box = Box("Box", Vec3(0, 1.2f, 0));
  box->SetVelocity(Vec3(0, -20, 0));
  auto* rec = box->gameObject()->AddComponent<Recorder>();
  auto* groundRec = FindObjectOfType<BoxCollider>()->gameObject()->AddComponent<Recorder>();
  Steps(15);
  ASSERT_EQ(rec->Count("enter"), 1);
  const Heard* enter = rec->First("enter");
  EXPECT_EQ(enter->other, "Ground");
  EXPECT_NEAR(glm::length(enter->relativeVelocity), 20, 0.6f);
  EXPECT_GT(enter->relativeVelocity.y, 0);  // the ground comes up at the box
  EXPECT_GT(enter->contacts, 0);
  EXPECT_GT(glm::length(enter->impulse), 1);
  EXPECT_EQ(groundRec->Count("enter"), 1);
  EXPECT_EQ(groundRec->First("enter")->otherBody, box);
  EXPECT_GE(rec->Count("stay"), 5);
  EXPECT_EQ(rec->Count("exit"), 0);

  box->SetUseGravity(false);
  box->SetPosition(Vec3(0, 5, 0));
  box->SetVelocity(Vec3(0));
  Steps(2);
  EXPECT_EQ(rec->Count("enter"), 1);
  EXPECT_EQ(rec->Count("exit"), 1);
  EXPECT_EQ(groundRec->Count("exit"), 1);
}

TEST_F(PhysicsTest, CompoundChildrenKeepTheirOwnIdentityInContacts) {
  Ground();
  SceneObject* body = SceneObject::Create("Body");
  body->transform().SetPosition(Vec3(0, 1, 0));
  for (auto [name, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
    SceneObject* part = SceneObject::Create(name, &body->transform());
    part->tag = std::string("Tag") + name;
    part->SetLayer(name[0] == 'L' ? 3 : 4);
    part->transform().SetLocalPosition(Vec3(x, 0, 0));
    part->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
  }
  auto* rb = body->AddComponent<RigidBody>();
  auto* bodyRec = body->AddComponent<Recorder>();
  auto* leftRec = body->transform().Find("Left")->gameObject()->AddComponent<Recorder>();
  auto* groundRec = FindObjectOfType<BoxCollider>()->gameObject()->AddComponent<Recorder>();
  Steps(60);
  for (Collider* c : body->GetComponentsInChildren<Collider>()) EXPECT_EQ(c->attachedRigidbody(), rb);
  // The ground hears the body land once; its points name each part as its own collider.
  ASSERT_EQ(groundRec->Count("enter"), 1);
  EXPECT_EQ(groundRec->First("enter")->otherBody, rb);
  EXPECT_EQ(groundRec->First("enter")->otherParts, (std::set<std::string>{"Left", "Right"}));
  // The body's object hears it once too; a part's object hears it with itself as this collider.
  ASSERT_EQ(bodyRec->Count("enter"), 1);
  EXPECT_EQ(bodyRec->First("enter")->selfParts, (std::set<std::string>{"Left", "Right"}));
  for (auto& h : leftRec->heard) EXPECT_EQ(h.self, "Left");
  EXPECT_EQ(leftRec->Count("enter"), 1);
  // A ray finds the part with its own tag and layer.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(body->transform().TransformPoint(Vec3(1, 3, 0)), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Right");
  EXPECT_EQ(hit.collider->gameObject()->tag, "TagRight");
  EXPECT_EQ(hit.rigidbody, rb);
  QueryFilter onlyLeft;
  onlyLeft.layerMask = 1 << 3;
  EXPECT_FALSE(Physics::Raycast(body->transform().TransformPoint(Vec3(1, 3, 0)), Vec3(0, -1, 0), 10, onlyLeft));
}

TEST_F(PhysicsTest, IgnoreCollisionBetweenCompoundChildrenDropsTheirContact) {
  Ground();
  SceneObject* body = SceneObject::Create("Body");
  body->transform().SetPosition(Vec3(0, 0.5f, 0));
  Collider* parts[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject* part = SceneObject::Create(i ? "Right" : "Left", &body->transform());
    part->transform().SetLocalPosition(Vec3(i ? 1.0f : -1.0f, 0, 0));
    parts[i] = part->AddComponent<BoxCollider>();
  }
  body->AddComponent<RigidBody>();
  auto* groundRec = FindObjectOfType<BoxCollider>()->gameObject()->AddComponent<Recorder>();
  Steps(20);
  Collider* ground = FindObjectOfType<BoxCollider>();
  ASSERT_EQ(groundRec->Count("enter"), 1);
  EXPECT_EQ(groundRec->heard.back().otherParts, (std::set<std::string>{"Left", "Right"}));
  Physics::IgnoreCollision(ground, parts[1], true);
  EXPECT_TRUE(Physics::GetIgnoreCollision(parts[1], ground));
  groundRec->heard.clear();
  Steps(30);
  // The right part sinks through: its points leave the contact, which the left part keeps
  // (bouncing as the body tips), so the body leans to the right.
  EXPECT_GT(groundRec->Count("stay"), 10);
  EXPECT_EQ(groundRec->heard.back().otherParts, std::set<std::string>{"Left"});
  EXPECT_LT(parts[1]->transform().position().y, parts[0]->transform().position().y);
}

// A body whose only collider sits off its origin: every pair it could make is ignored, then
// allowed again while it sinks through the ground, and the ground catches it.
TEST_F(PhysicsTest, IgnoredOffsetColliderCollidesAgainOnceAllowed) {
  Ground(0, Vec3(40, 4, 40));
  SceneObject* body = SceneObject::Create("Body");
  body->transform().SetPosition(Vec3(0, 0.5f, 0));
  auto* col = body->AddComponent<BoxCollider>();
  col->SetCenter(Vec3(0, 0.25f, 0));
  col->SetSize(Vec3(1, 0.5f, 1));
  auto* rb = body->AddComponent<RigidBody>();
  auto* rec = body->AddComponent<Recorder>();
  Collider* ground = FindObjectOfType<BoxCollider>();
  Physics::IgnoreCollision(ground, col, true);
  Steps(20);
  EXPECT_EQ(rec->Count("enter"), 0);
  EXPECT_LT(rb->position().y, 0);
  Physics::IgnoreCollision(ground, col, false);
  Steps(30);
  EXPECT_EQ(rec->Count("enter"), 1);
  EXPECT_GT(rec->Count("stay"), 10);
  EXPECT_GT(rb->velocity().y, -1);
}

TEST_F(PhysicsTest, TriggersEnterStayAndExit) {
  BoxCollider* zone = StaticBox("Zone", Vec3(0, 5, 0), Vec3(4, 2, 4));
  zone->SetTrigger(true);
  auto* zoneRec = zone->gameObject()->AddComponent<Recorder>();
  RigidBody* ball = Ball("Ball", Vec3(0, 8, 0), 0.25f);
  auto* ballRec = ball->gameObject()->AddComponent<Recorder>();
  ball->SetVelocity(Vec3(0, -5, 0));
  Steps(100);
  EXPECT_LT(ball->position().y, 0);  // a trigger stops nothing
  EXPECT_EQ(zoneRec->Count("tenter"), 1);
  EXPECT_EQ(zoneRec->Count("texit"), 1);
  EXPECT_GT(zoneRec->Count("tstay"), 2);
  EXPECT_EQ(ballRec->Count("tenter"), 1);
  EXPECT_EQ(ballRec->First("tenter")->other, "Zone");
  EXPECT_EQ(zoneRec->Count("enter"), 0);

  // The trigger flag can change at run time: now the ball lands on the zone.
  zone->SetTrigger(false);
  ball->SetPosition(Vec3(0, 8, 0));
  ball->SetVelocity(Vec3(0));
  Steps(100);
  EXPECT_NEAR(ball->position().y, 6.25f, 0.05f);
  EXPECT_EQ(ballRec->Count("enter"), 1);
}

TEST_F(PhysicsTest, DeactivatingTakesCollidersOutAtOnce) {
  Ground();
  RigidBody* box = Box("Box", Vec3(0, 0.5f, 0));
  auto* groundRec = FindObjectOfType<BoxCollider>()->gameObject()->AddComponent<Recorder>();
  Steps(5);
  ASSERT_EQ(groundRec->Count("enter"), 1);
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.2f));
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.2f));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 0.5f, 0), 0.3f).empty());
  Steps(1);
  EXPECT_EQ(groundRec->Count("exit"), 1);
  box->gameObject()->SetActive(true);
  Steps(2);
  EXPECT_EQ(groundRec->Count("enter"), 2);
  // Switching the collider alone off does the same.
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.2f));
  Steps(1);
  EXPECT_EQ(groundRec->Count("exit"), 2);
}

TEST_F(PhysicsTest, TriggerUnderAMovingBodyTravelsWithIt) {
  // A sensor on a child of a body, moving through a static post.
  RigidBody* cart = Box("Cart", Vec3(-5, 1, 0), Vec3(0.5f));
  cart->SetUseGravity(false);
  SceneObject* sensor = SceneObject::Create("Sensor", &cart->transform());
  sensor->transform().SetLocalPosition(Vec3(0, 2, 0));
  auto* zone = sensor->AddComponent<SphereCollider>();
  zone->SetTrigger(true);
  auto* cartRec = cart->gameObject()->AddComponent<Recorder>();
  StaticBox("Post", Vec3(0, 3, 0), Vec3(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(zone->attachedRigidbody(), cart);
  cart->SetVelocity(Vec3(5, 0, 0));
  Steps(100);
  EXPECT_EQ(cartRec->Count("tenter"), 1);  // heard on the body's object too
  EXPECT_EQ(cartRec->Count("texit"), 1);
  EXPECT_EQ(cartRec->Count("enter"), 0);   // the cart itself passes under the post
}

TEST_F(PhysicsTest, SleepersWakeWhenWhatHeldThemGoes) {
  struct Case {
    const char* how;
    void (*remove)(Collider* shelf);
  } cases[] = {
      {"deactivated", [](Collider* shelf) { shelf->gameObject()->SetActive(false); }},
      {"switched off", [](Collider* shelf) { shelf->SetEnabled(false); }},
      {"ignored", [](Collider* shelf) {
         Physics::IgnoreCollision(shelf, FindObjectOfType<RigidBody>()->GetComponent<Collider>(), true);
       }},
      {"moved to a layer that passes through", [](Collider* shelf) {
         Physics::IgnoreLayerCollision(0, 5, true);
         shelf->gameObject()->SetLayer(5);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    testing_support::TestRuntime local;
    BoxCollider* shelf = StaticBox("Shelf", Vec3(0, 2, 0), Vec3(2, 0.2f, 2));
    RigidBody* box = Box("Box", Vec3(0, 2.6f, 0));
    local.Frames(250, 0.02f);
    ASSERT_TRUE(box->IsSleeping());
    c.remove(shelf);
    local.Frames(30, 0.02f);
    EXPECT_LT(box->position().y, 1.5f);
  }
}

// A body asleep on the ground tells nothing more until it wakes: no stay callbacks, and no
// exit either, since it still lies there.
TEST_F(PhysicsTest, ASleepingBodyIsQuietUntilItWakes) {
  Ground();
  RigidBody* box = Box("Box", Vec3(0, 0.6f, 0));
  auto* rec = box->gameObject()->AddComponent<Recorder>();
  Steps(250);
  ASSERT_TRUE(box->IsSleeping());
  int stays = rec->Count("stay");
  Steps(20);
  EXPECT_EQ(rec->Count("stay"), stays);
  EXPECT_EQ(rec->Count("exit"), 0);
  box->AddForce(Vec3(0, 0, 0.1f));
  box->SetVelocity(Vec3(0.5f, 0, 0));
  Steps(2);
  EXPECT_GT(rec->Count("stay"), stays);
  EXPECT_EQ(rec->Count("enter"), 1);
}

// Handlers that tear things down inside the callback: destroy the other object, destroy it at
// once, free a joint, deactivate. Run under ASan to see that nothing dangles.
class Wrecker : public Component {
 public:
  enum Mode { DestroyOther, DestroyOtherNow, FreeJoint, DeactivateOther, DestroySelfNow } mode = DestroyOther;
  Joint* joint = nullptr;
  int calls = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++calls;
    switch (mode) {
      case DestroyOther: Destroy(c.gameObject); break;
      case DestroyOtherNow: Runtime::Current().DestroyImmediate(c.gameObject); break;
      case FreeJoint:
        if (joint) Runtime::Current().DestroyImmediate(joint);
        joint = nullptr;
        break;
      case DeactivateOther: c.gameObject->SetActive(false); break;
      case DestroySelfNow: Runtime::Current().DestroyImmediate(gameObject()); break;
    }
  }
  void OnCollisionStay(const Collision& c) override { OnCollisionEnter(c); }
};

TEST_F(PhysicsTest, HandlersMayDestroyAndFreeInsideCallbacks) {
  for (Wrecker::Mode mode : {Wrecker::DestroyOther, Wrecker::DestroyOtherNow, Wrecker::FreeJoint,
                             Wrecker::DeactivateOther, Wrecker::DestroySelfNow}) {
    SCOPED_TRACE(static_cast<int>(mode));
    testing_support::TestRuntime local;
    Ground();
    // Two jointed bodies landing together, each wrecking the other side of its contact.
    RigidBody* a = Box("A", Vec3(0, 0.6f, 0));
    RigidBody* b = Box("B", Vec3(1.2f, 0.6f, 0));
    auto* joint = b->gameObject()->AddComponent<FixedJoint>();
    joint->SetConnectedBody(a);
    Collider* ground = FindObjectOfType<BoxCollider>();
    for (Component* owner : std::initializer_list<Component*>{a, b, ground}) {
      auto* w = owner->gameObject()->AddComponent<Wrecker>();
      w->mode = mode;
      w->joint = joint;
    }
    Ref<RigidBody> aRef(a);
    Ref<Collider> groundRef(ground);
    Ref<Joint> jointRef(joint);
    local.Frames(30, 0.02f);
    if (mode == Wrecker::DestroyOther || mode == Wrecker::DestroyOtherNow) {
      EXPECT_TRUE(!aRef || !groundRef);
    }
    if (mode == Wrecker::FreeJoint) {
      EXPECT_FALSE(jointRef);
    }
  }
}

// One event per pair of bodies and step, whatever number of colliders touch; a static collider
// is a body of its own.
TEST_F(PhysicsTest, OneCollisionPerPairOfBodies) {
  Ground();
  // A blade: handle and edge, both landing across a heavy bar lying on the ground.
  RigidBody* bar = Box("Bar", Vec3(0, 0.25f, 0), Vec3(3, 0.5f, 0.5f), 50);
  SceneObject* blade = SceneObject::Create("Blade");
  blade->transform().SetPosition(Vec3(0, 1, 0));
  for (auto [name, x] : {std::pair{"Handle", -0.6f}, std::pair{"Edge", 0.6f}}) {
    SceneObject* part = SceneObject::Create(name, &blade->transform());
    part->transform().SetLocalPosition(Vec3(x, 0, 0));
    part->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f, 0.1f, 0.1f));
  }
  blade->AddComponent<RigidBody>();
  auto* bladeRec = blade->AddComponent<Recorder>();
  auto* barRec = bar->gameObject()->AddComponent<Recorder>();
  // And a box dropped across two static slabs meets two bodies.
  StaticBox("SlabA", Vec3(10, 0.25f, 0), Vec3(1, 0.5f, 1));
  StaticBox("SlabB", Vec3(11.1f, 0.25f, 0), Vec3(1, 0.5f, 1));
  RigidBody* plank = Box("Plank", Vec3(10.55f, 1, 0), Vec3(2, 0.2f, 0.5f));
  auto* plankRec = plank->gameObject()->AddComponent<Recorder>();
  Steps(40);
  ASSERT_EQ(bladeRec->Count("enter"), 1);
  EXPECT_EQ(bladeRec->First("enter")->selfParts, (std::set<std::string>{"Handle", "Edge"}));
  EXPECT_EQ(bladeRec->First("enter")->otherBody, bar);
  ASSERT_EQ(barRec->Count("enter"), 2);  // the ground first, then the blade
  for (auto& h : barRec->heard) {
    if (h.what == "enter" && h.otherBody == blade->GetComponent<RigidBody>()) {
      EXPECT_EQ(h.otherParts, (std::set<std::string>{"Handle", "Edge"}));
    }
  }
  // At most one event a step: the enter, then a stay each step while both touch.
  EXPECT_LE(bladeRec->heard.size(), 40u);
  EXPECT_EQ(bladeRec->Count("exit"), 0);
  std::set<std::string> slabs;
  for (auto& h : plankRec->heard)
    if (h.what == "enter") slabs.insert(h.other);
  EXPECT_EQ(plankRec->Count("enter"), 2);
  EXPECT_EQ(slabs, (std::set<std::string>{"SlabA", "SlabB"}));
}

TEST_F(PhysicsTest, ContactsReachBodyAndColliderObjectsOnceEach) {
  Ground();
  RigidBody* box = Box("Box", Vec3(0, 0.5f, 0));
  auto* rec = box->gameObject()->AddComponent<Recorder>();
  Steps(10);
  EXPECT_EQ(rec->Count("enter"), 1);
  EXPECT_EQ(rec->Count("stay"), 9);
}

}  // namespace physics_test
