// Transform hierarchy and pose: re-parenting, Euler angles, look rotations, sibling order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation: q and -q are one rotation.
void ExpectSameRotation(const Quat& a, const Quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 0.9999
  // lets about 1.6 degrees pass; normalizing first keeps lengths out of it.
  EXPECT_GT(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 0.9999f);
}

// t comes first because SceneObject::Create needs a live runtime when the next members are
// initialised. The parent's offset, quarter turn and scale of 2 make the child's local and world
// values differ once it is attached.
struct Rig {
  TestRuntime t;
  SceneObject* parent = SceneObject::Create("Parent");
  SceneObject* child = SceneObject::Create("Child");
  Rig() {
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale(Vec3(2));
    child->transform().SetPosition({1, 2, 3});
    child->transform().SetLocalEulerAngles({0, 30, 0});
  }
};

TEST(Transform, SetParentKeepingTheWorldPose) {
  Rig r;
  Transform& c = r.child->transform();
  c.SetParent(&r.parent->transform(), true);
  ExpectNear(c.position(), {1, 2, 3});
  ExpectSameRotation(c.rotation(), Math::Euler(0, 30, 0));
  ExpectNear(c.lossyScale(), Vec3(1));
  // The local scale is halved to cancel the parent's 2, since 2 * 0.5 = 1 in the world.
  ExpectNear(c.localScale(), Vec3(0.5f));
  // And back to the root, still in place.
  c.SetParent(nullptr, true);
  ExpectNear(c.position(), {1, 2, 3});
  ExpectSameRotation(c.rotation(), Math::Euler(0, 30, 0));
}

TEST(Transform, SetParentKeepingTheLocalPose) {
  Rig r;
  Transform& c = r.child->transform();
  Transform& p = r.parent->transform();
  c.SetParent(&p, false);
  ExpectNear(c.localPosition(), {1, 2, 3});
  ExpectNear(c.localEulerAngles(), {0, 30, 0});
  ExpectNear(c.position(), p.TransformPoint({1, 2, 3}));
  // 90 about y sends +x to -z; scale 2 doubles the offset.
  ExpectNear(c.position(), Vec3(10, 0, 0) + Vec3(3, 2, -1) * 2.0f);
  // Both turns are about y, so they simply add: 90 + 30 = 120.
  ExpectSameRotation(c.rotation(), Math::Euler(0, 120, 0));
  // Moving the parent moves the child.
  p.SetPosition({0, 0, 0});
  ExpectNear(c.position(), Vec3(3, 2, -1) * 2.0f);
}

TEST(Transform, RefusesToBecomeItsOwnDescendant) {
  Rig r;
  r.child->transform().SetParent(&r.parent->transform());
  engine::LogCapture log;
  // Parent already has Child below it, so this would close a loop. The call must leave the parent
  // unset and log an error.
  r.parent->transform().SetParent(&r.child->transform());
  EXPECT_EQ(r.parent->transform().parent(), nullptr);
  EXPECT_TRUE(log.Contains("descendant", LogLevel::Error));
}

TEST(Transform, EulerAnglesReadBackAsSet) {
  TestRuntime t;
  Transform& tr = SceneObject::Create("A")->transform();
  // Angles outside 0 to 360, such as 720 or -45, must come back unchanged, so the transform has to
  // keep the triple it was given; the rotation alone cannot tell 720 from 0. The object is a root,
  // so its world angles equal the local ones.
  for (Vec3 e : {Vec3(10, 200, -30), Vec3(-90, 0, 0), Vec3(0, 720, 0), Vec3(370, -45, 190)}) {
    tr.SetLocalEulerAngles(e);
    EXPECT_EQ(tr.localEulerAngles(), e);
    EXPECT_EQ(tr.eulerAngles(), e);
    ExpectSameRotation(tr.localRotation(), Math::Euler(e));
  }
  // Set as a rotation, they are derived from it.
  tr.SetLocalRotation(Math::Euler(20, 40, 60));
  ExpectNear(tr.localEulerAngles(), {20, 40, 60}, 1e-3f);
}

TEST(Math, EulerOfToEulerIsTheSameRotation) {
  TestRuntime t;
  for (int i = 0; i < 200; ++i) {
    Quat q = glm::normalize(Quat(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f),
                                 Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)));
    Vec3 e = Math::ToEuler(q);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(e[k], 0.0f);
      EXPECT_LT(e[k], 360.0f);
    }
    // Rotations are compared, not angles, because different Euler triples can describe one
    // rotation.
    ExpectSameRotation(Math::Euler(e), q);
  }
  // Gimbal lock.
  ExpectSameRotation(Math::Euler(Math::ToEuler(Math::Euler(90, 30, 10))), Math::Euler(90, 30, 10));
}

TEST(Math, LookRotationIsNeverNaN) {
  const Vec3 up(0, 1, 0);
  // The pairs cover a zero or tiny forward, a zero up, forward parallel or opposite to up, and a
  // NaN component; a plain cross product and normalize would divide by zero on several of them.
  const Vec3 cases[][2] = {
      {{0, 0, 0}, up},          {{0, 1, 0}, up},          {{0, -5, 0}, up},
      {{1e-9f, 0, 0}, up},      {{1, 0, 0}, {0, 0, 0}},   {{0, 0, 1}, {0, 0, 1}},
      {{3, 4, 0}, {3, 4, 0}},   {{0, 0, -1}, up},         {{NAN, 0, 1}, up},
  };
  for (auto& c : cases) {
    Quat q = Math::LookRotation(c[0], c[1]);
    SCOPED_TRACE(testing::Message() << c[0].x << "," << c[0].y << "," << c[0].z);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(q[k]));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    Vec3 dir = Math::SafeNormalize(c[0]);
    // Where SafeNormalize gives zero there is no direction to check, and a finite unit quaternion
    // is enough.
    if (dir != Vec3(0)) ExpectNear(q * Vec3(0, 0, 1), dir);
  }
  // A usable up hint is honoured.
  ExpectNear(Math::LookRotation({1, 0, 0}, up) * Vec3(0, 1, 0), up);
}

TEST(Transform, TransformVectorRoundTrips) {
  Rig r;
  Transform& c = r.child->transform();
  c.SetParent(&r.parent->transform(), false);
  const Vec3 v(1, -2, 0.5f);
  ExpectNear(c.InverseTransformVector(c.TransformVector(v)), v);
  ExpectNear(c.InverseTransformPoint(c.TransformPoint(v)), v);
  ExpectNear(c.InverseTransformDirection(c.TransformDirection(v)), v);
  // Vectors scale, directions do not.
  EXPECT_NEAR(glm::length(c.TransformVector({1, 0, 0})), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::length(c.TransformDirection({1, 0, 0})), 1.0f, 1e-5f);
}

TEST(Transform, SiblingOrder) {
  TestRuntime t;
  auto* p = SceneObject::Create("P");
  Transform& pt = p->transform();
  auto* a = SceneObject::Create("A", &pt);
  auto* b = SceneObject::Create("B", &pt);
  auto* c = SceneObject::Create("C", &pt);
  auto names = [&] {
    std::string s;
    for (int i = 0; i < pt.childCount(); ++i) s += pt.GetChild(i)->gameObject()->name;
    return s;
  };
  EXPECT_EQ(names(), "ABC");
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(names(), "CAB");
  c->transform().SetAsLastSibling();
  EXPECT_EQ(names(), "ABC");
  // A is taken out before the index counts: that leaves BC, and A at 1 gives BAC.
  a->transform().SetSiblingIndex(1);
  EXPECT_EQ(names(), "BAC");
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place instead of failing.
  b->transform().SetSiblingIndex(99);
  EXPECT_EQ(names(), "ACB");
  EXPECT_EQ(pt.Find("C"), &c->transform());
  {
    LogCapture log;
    // Three children occupy 0 to 2, so 3 is the first bad index; it gives null and an error, not a
    // clamp.
    EXPECT_EQ(pt.GetChild(3), nullptr);
    EXPECT_TRUE(log.Contains("out of range", LogLevel::Error));
  }
  // Re-parenting appends; a root keeps its place among the scene's roots.
  auto* d = SceneObject::Create("D");
  d->transform().SetParent(&pt);
  EXPECT_EQ(names(), "ACBD");
  a->transform().SetParent(nullptr);
  // roots is a reference to the scene's own list, so it shows the new order after
  // SetAsFirstSibling without being fetched again.
  auto& roots = p->scene()->GetRootGameObjects();
  EXPECT_EQ(roots.back(), a);
  a->transform().SetAsFirstSibling();
  EXPECT_EQ(roots.front(), a);
}

TEST(Transform, ReparentingUnderInactiveParentDeactivates) {
  TestRuntime t;
  auto* off = SceneObject::Create("Off");
  off->SetActive(false);
  auto* o = SceneObject::Create("O");
  o->transform().SetParent(&off->transform());
  // The object's own switch stays on and the ancestor alone makes it inactive, so returning to the
  // root revives it without SetActive.
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(o->activeInHierarchy());
  o->transform().SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}

}  // namespace
