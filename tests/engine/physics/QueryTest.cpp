/*
 * Asks rays, sweeps, overlaps and closest points about scenes with hand-worked distances, and
 * checks which colliders answer, in what order and with which hit details. Static scenes are
 * queried straight after they are built or rescaled, with no step in between, so the queries must
 * see such changes at once. Steps are run only where a body has to land or fall. The last test
 * loads layer settings and follows their effect on names, masks and contacts.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"

#include <fstream>
#include <set>

namespace physics_test {

TEST_F(PhysicsTest, RayAllHitsComeNearestFirstAndHonourMasks) {
  // Made out of order on purpose.
  StaticBox("Far", Vec3(8, 0, 0));
  StaticBox("Near", Vec3(2, 0, 0));
  StaticBox("Middle", Vec3(5, 0, 0), Vec3(1), 3);
  BoxCollider* trigger = StaticBox("Trigger", Vec3(6.5f, 0, 0), Vec3(0.5f));
  trigger->SetTrigger(true);

  // The mask and trigger rule are varied over one row of boxes. Middle alone is on layer 3, so ~(1
  // << 3) drops it and 1 << 3 leaves only it. Whole name lists are compared, which checks order,
  // missing hits and extra hits together.
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> names;
  } cases[] = {
      {Layers::kAll, QueryTriggerInteraction::Collide, {"Near", "Middle", "Trigger", "Far"}},
      {Layers::kAll, QueryTriggerInteraction::Ignore, {"Near", "Middle", "Far"}},
      {~(1 << 3), QueryTriggerInteraction::Ignore, {"Near", "Far"}},
      {1 << 3, QueryTriggerInteraction::UseGlobal, {"Middle"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mask);
    QueryFilter f;
    f.layerMask = c.mask;
    f.triggers = c.triggers;
    auto hits = Physics::RaycastAll(Vec3(-1, 0, 0), Vec3(1, 0, 0), 100, f);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, c.names);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-1, 0, 0), Vec3(1, 0, 0), hit));
  // The ray starts at x = -1 and Near's face is at 2 - 0.5 = 1.5, a distance of 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // A ray 2 m long ends at x = 1, half a metre short of that face.
  EXPECT_FALSE(Physics::Raycast(Vec3(-1, 0, 0), Vec3(1, 0, 0), 2.0f));
}

TEST_F(PhysicsTest, RayCanSkipTheCastersOwnBody) {
  RigidBody* caster = Box("Caster", Vec3(0, 0, 0));
  caster->SetUseGravity(false);
  StaticBox("Wall", Vec3(3, 0, 0));
  RaycastHit hit;
  // From just inside the caster's face.
  ASSERT_TRUE(Physics::Raycast(Vec3(-2, 0, 0), Vec3(1, 0, 0), hit));
  // Going along x from -2, the ray meets the caster's face at -0.5 before the wall's at 2.5.
  EXPECT_EQ(hit.collider->gameObject()->name, "Caster");
  QueryFilter f;
  f.excludeBody = caster;
  ASSERT_TRUE(Physics::Raycast(Vec3(-2, 0, 0), Vec3(1, 0, 0), hit, 100, f));
  EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
}

TEST_F(PhysicsTest, QueriesWithoutAMaskPassThroughTheIgnoreRaycastLayer) {
  StaticBox("Ghost", Vec3(2, 0, 0), Vec3(1), Layers::kIgnoreRaycast);
  StaticBox("Wall", Vec3(5, 0, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-1, 0, 0), Vec3(1, 0, 0), hit, 100));
  EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
  // The sphere lies wholly inside Ghost, so an empty result shows that overlaps use the same
  // default mask as rays.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(2, 0, 0), 0.2f).size(), 0u);
  QueryFilter all;
  all.layerMask = Layers::kAll;
  ASSERT_TRUE(Physics::Raycast(Vec3(-1, 0, 0), Vec3(1, 0, 0), hit, 100, all));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ghost");
  EXPECT_EQ(Physics::DefaultRaycastLayers, ~(1 << 2));
}

TEST_F(PhysicsTest, RayOnAMeshReportsTriangleAndBarycentricCoordinates) {
  auto mesh = std::make_shared<PhysicsMesh>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Two triangles split the square along its 0-2 diagonal. Both are wound so that their normals
  // point up, towards the ray and the falling box.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  SceneObject* ground = SceneObject::Create("MeshGround");
  ground->transform().SetPosition(Vec3(0, 1, 0));
  auto* mc = ground->AddComponent<MeshCollider>();
  mc->SetMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(2, 5, -1), Vec3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  EXPECT_EQ(hit.collider, mc);
  ASSERT_GE(hit.triangleIndex, 0);
  Vec3 b = hit.barycentricCoordinate;
  EXPECT_NEAR(b.x + b.y + b.z, 1, 1e-5f);
  // Three indices make a triangle, so triangle 1 starts at index 3. The barycentric weights follow
  // the corners in that index order.
  const uint32_t* tri = &mesh->indices[size_t(hit.triangleIndex) * 3];
  Vec3 rebuilt = b.x * mesh->vertices[tri[0]] + b.y * mesh->vertices[tri[1]] + b.z * mesh->vertices[tri[2]];
  // The rebuilt point is in the mesh's own space; the object stands 1 m up, so that offset is
  // added before comparing with the world hit.
  EXPECT_NEAR(glm::length(rebuilt + Vec3(0, 1, 0) - hit.point), 0, 1e-4f);
  // A body lands on it.
  RigidBody* box = Box("Box", Vec3(0, 3, 0));
  Steps(100);
  EXPECT_NEAR(box->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, ConvexMeshBodyRestsOnItsHull) {
  Ground();
  auto hull = std::make_shared<PhysicsMesh>();
  // The low three bits of i choose the signs of x, y and z, giving all eight corners: i = 5 is
  // (0.5, -0.25, 0.5). No indices are set, so the hull comes from the points alone.
  for (int i = 0; i < 8; ++i) hull->vertices.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.5f : -0.5f));
  SceneObject* o = SceneObject::Create("Slab");
  o->transform().SetPosition(Vec3(0, 2, 0));
  auto* mc = o->AddComponent<MeshCollider>();
  mc->SetConvex(true);
  mc->SetMesh(hull);
  RigidBody* rb = o->AddComponent<RigidBody>();
  Steps(100);
  EXPECT_NEAR(rb->position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, SweepsReportTheirHitsAndStartingOverlapsWithRealPoints) {
  StaticBox("Wall", Vec3(5, 0, 0));
  // Its top face is at -0.9 + 0.5 = -0.4, while the sphere reaches down to -0.5. The sweep
  // therefore begins 0.1 m deep in it, which must be reported as a hit at distance 0.
  StaticBox("Touching", Vec3(0, -0.9f, 0), Vec3(4, 1, 4));
  auto hits = Physics::SphereCastAll(Vec3(0, 0, 0), 0.5f, Vec3(1, 0, 0), 20);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject()->name, "Touching");
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[0].point.y, -0.4f, 1e-3f);  // on the box's top face, not the origin
  EXPECT_NEAR(hits[0].normal.y, 1, 1e-3f);
  EXPECT_EQ(hits[1].collider->gameObject()->name, "Wall");
  // The wall's face is at 4.5 and the sphere's radius is 0.5, so its centre travels 4 m.
  EXPECT_NEAR(hits[1].distance, 4.0f, 0.02f);
  EXPECT_NEAR(hits[1].point.x, 4.5f, 0.02f);

  RaycastHit hit;
  // Raised to 0.3, the box's underside is at -0.2 and clears the floor box at -0.4, leaving the
  // wall as the first hit.
  ASSERT_TRUE(Physics::BoxCast(Vec3(0, 0.3f, 0), Vec3(0.5f), Vec3(1, 0, 0), hit, Quat(1, 0, 0, 0), 20));
  EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  // Turned 45 degrees, the box's corner reaches the wall sooner.
  ASSERT_TRUE(Physics::BoxCast(Vec3(0, 0.5f, 0), Vec3(0.3f), Vec3(1, 0, 0), hit, Math::Euler(0, 45, 0), 20));
  // A half size of 0.3 turned 45 degrees reaches 0.3 * 1.414 = 0.42 ahead, so the box stops after
  // about 4.08 m instead of 4.2.
  EXPECT_NEAR(hit.distance, 4.5f - 0.3f * std::sqrt(2.0f), 0.02f);
}

TEST_F(PhysicsTest, OverlapsWorldAlignedAndOriented) {
  StaticBox("A", Vec3(0, 0, 0));
  StaticBox("B", Vec3(3, 0, 0));
  auto names = [](const std::vector<Collider*>& v) {
    std::set<std::string> s;
    for (Collider* c : v) s.insert(c->gameObject()->name);
    return s;
  };
  // The facing sides of A and B are at 0.5 and 2.5, each 1 m from the centre at 1.5, so a radius
  // of 1.1 meets both and 0.9 neither.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(1.5f, 0, 0), 1.1f)), (std::set<std::string>{"A", "B"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(1.5f, 0, 0), 0.9f)), (std::set<std::string>{}));
  // A long thin box along z misses B; turned 90 degrees about y it reaches both.
  Vec3 half(0.1f, 0.1f, 1.2f);
  EXPECT_EQ(names(Physics::OverlapBox(Vec3(1.5f, 0, 0), half)), (std::set<std::string>{}));
  // Turned, the 1.2 half length lies along x and spans 0.3 to 2.7.
  EXPECT_EQ(names(Physics::OverlapBox(Vec3(1.5f, 0, 0), half, Math::Euler(0, 90, 0))),
            (std::set<std::string>{"A", "B"}));
}

TEST_F(PhysicsTest, ClosestPointAndBounds) {
  BoxCollider* box = StaticBox("Box", Vec3(1, 0, 0), Vec3(2, 2, 2));
  Vec3 p = Physics::ClosestPoint(Vec3(5, 0.5f, 0), box);
  EXPECT_NEAR(glm::length(p - Vec3(2, 0.5f, 0)), 0, 1e-3f);
  EXPECT_EQ(box->ClosestPoint(Vec3(1.2f, 0, 0)), Vec3(1.2f, 0, 0));  // inside
  Aabb b = box->bounds();
  EXPECT_NEAR(glm::length(b.center - Vec3(1, 0, 0)), 0, 1e-4f);
  EXPECT_NEAR(b.extents.x, 1, 0.05f);
  // Scale reaches the shape.
  box->transform().SetLocalScale(Vec3(2, 1, 1));
  EXPECT_NEAR(box->bounds().extents.x, 2, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-2.5f, 0, 0), Vec3(1, 0, 0), hit));
  // Doubled in x about its centre at 1, the box now spans -1 to 3.
  EXPECT_NEAR(hit.point.x, -1, 1e-3f);
}

// The parts of this test build on each other: the loaded names and ignored pair stay in force, and
// the two boxes are reused as the matrix and layers change.
TEST_F(PhysicsTest, LayerSettingsFromContent) {
  testing_support::TempDir dir;
  auto path = (dir.path() / "layers.json").string();
  {
    std::ofstream out(path);
    out << R"({"layers": [{"index": 8, "name": "Ghost"}, {"index": 9, "name": "Floor"}],
               "ignoreCollisions": [["Ghost", "Floor"]]})";
  }
  ASSERT_TRUE(Physics::LoadLayerSettings(path));
  EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 8);
  // A name that the file does not mention still resolves after loading.
  EXPECT_EQ(LayerMask::NameToLayer("Stabbing"), Layers::kStabbing);
  // The unknown name adds no bits to the mask.
  EXPECT_EQ(LayerMask::GetMask({"Ghost", "Floor", "Nowhere"}), (1 << 8) | (1 << 9));
  // The file lists the pair as Ghost, Floor; asking in the other order must give the same answer.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));

  Ground()->SetLayer(9);
  RigidBody* ghost = Box("Ghost", Vec3(0, 0.6f, 0));
  RigidBody* solid = Box("Solid", Vec3(3, 0.6f, 0));
  ghost->gameObject()->SetLayer(8);
  Steps(50);
  EXPECT_LT(ghost->position().y, -1);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
  // Switching the matrix back lets the next ghost land.
  Physics::IgnoreLayerCollision(8, 9, false);
  ghost->SetPosition(Vec3(0, 0.6f, 0));
  // The ghost has been falling for a second, so its speed is cleared as well as its place.
  ghost->SetVelocity(Vec3(0));
  Steps(50);
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
  // Resting contacts go at once when the matrix or a layer changes.
  Physics::IgnoreLayerCollision(8, 9, true);
  // Solid was resting on the floor; on layer 8 it now ignores layer 9 and must drop as Ghost does,
  // not stay up on its old contact.
  solid->gameObject()->SetLayer(8);
  Steps(50);
  EXPECT_LT(ghost->position().y, -1);
  EXPECT_LT(solid->position().y, -1);

  // Each text is paired with the words its error must contain, so that a content author is led to
  // the exact entry: "Nope" is the second name of the first pair, hence ignoreCollisions[0][1].
  struct Bad {
    const char* text;
    const char* mentions;
  } bad[] = {
      {"{", "not a JSON object"},
      {R"({"layers": [{"index": 40, "name": "X"}]})", "layers[0].index"},
      {R"({"layers": [{"index": 3}]})", "layers[0].name"},
      {R"({"ignoreCollisions": [["Ghost", "Nope"]]})", "ignoreCollisions[0][1]"},
      {R"({"queriesHitTriggers": 1})", "queriesHitTriggers"},
  };
  for (auto& b : bad) {
    // A new capture for each case keeps an earlier message from satisfying a later check.
    LogCapture log;
    EXPECT_FALSE(Physics::LoadLayerSettingsFromString(b.text, "layers.json"));
    EXPECT_TRUE(log.Contains("layers.json", LogLevel::Error)) << b.text;
    EXPECT_TRUE(log.Contains(b.mentions, LogLevel::Error)) << b.text;
  }
  EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 8);  // a bad file changes nothing
  LogCapture log;
  EXPECT_FALSE(Physics::LoadLayerSettings((dir.path() / "missing.json").string()));
  EXPECT_TRUE(log.Contains("missing.json", LogLevel::Error));
}

}  // namespace physics_test
