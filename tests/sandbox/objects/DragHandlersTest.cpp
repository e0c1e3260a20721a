/*
 * Calls the drag handlers directly, without touch input, and checks the rigid body velocities and
 * positions they leave behind. The fixture keeps one crate's Builder as the owner that each body
 * made by Body is set up with. A drag goes StartDrag, then OnDrag or OnDragPausing, then EndDrag.
 * The block and builder tests pull through the play controller's shared point joint and point body
 * instead of moving the object directly.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PlayController.h"
#include "sandbox/PlayFixture.h"
#include "sandbox/objects/BuilderBlock.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/DragableHardBody.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/DragableObjSpecial.h"
#include "sandbox/objects/DragableRotateObj.h"
#include "sandbox/objects/ObjectorParent.h"

namespace sandbox_test {
namespace {

using engine::SceneObject;
using engine::Vec3;

struct Handlers : PlayScene {
  Builder* owner = nullptr;

  void SetUp() override {
    PlayScene::SetUp();
    owner = dynamic_cast<Builder*>(Crate(20)->objector());
  }
  // A free body without gravity at `at`, carrying handler H set up for the crate.
  template <class H> H* Body(const Vec3& at) {
    auto* o = SceneObject::Create("Part");
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    auto* h = o->AddComponent<H>();
    h->SetUp(owner);
    // The other two handler types have their rb filled without help from the fixture.
    if constexpr (std::is_same_v<H, DragableHardBody>) h->rb = rb;  // stands in for the giant's own body
    return h;
  }
};

// The body starts at x = -2 and is pulled to x = 0, so the speed is 2 x 5 = 10. The old -7 and 3
// must vanish, because the gap on those axes is 0.
template <class H> void PullReplacesVelocity(Handlers& f) {
  H* h = f.Body<H>({-2, 5, 0});
  h->GetRigidbody()->SetVelocity({0, -7, 3});
  h->OnDrag({0, 5, 0}, {});
  EXPECT_EQ(h->GetRigidbody()->velocity(), Vec3(0, -7, 3)) << "idle: no step moves it";
  h->StartDrag();
  h->OnDrag({0, 5, 0}, {});
  Vec3 v = h->GetRigidbody()->velocity();
  EXPECT_NEAR(v.x, 10, 1e-4f);
  EXPECT_NEAR(v.y, 0, 1e-4f);
  EXPECT_NEAR(v.z, 0, 1e-4f);
}

// The three bodies share one spot, but no frame runs, so they cannot push each other apart.
TEST_F(Handlers, VelocityPullCloses5TimesTheGapPerSecond) {
  PullReplacesVelocity<DragableObj>(*this);
  PullReplacesVelocity<DragableObjSpecial>(*this);
  PullReplacesVelocity<DragableHardBody>(*this);
}

TEST_F(Handlers, PausedStepsPlaceTheBodyAndReleasesKeepThePlayPlane) {
  auto* special = Body<DragableObjSpecial>({0, 5, 0});
  special->StartDrag();
  special->OnDragPausing({3, 6, 0}, {});
  // No frame runs after the paused step, so body and transform must both have been moved by the
  // call itself.
  EXPECT_EQ(special->rb->position(), Vec3(3, 6, 0));
  EXPECT_EQ(special->transform().position(), Vec3(3, 6, 0));
  special->rb->SetVelocity({1, 2, 3});
  special->EndDrag();
  EXPECT_EQ(special->rb->velocity(), Vec3(1, 2, 0));

  auto* ragdoll = Body<DragableObj>({0, 8, 0});
  ragdoll->StartDrag();
  ragdoll->OnDragPausing({-3, 7, 0}, {});
  EXPECT_EQ(ragdoll->transform().position(), Vec3(-3, 7, 0)) << "no puppet: the body itself moves";
  ragdoll->rb->SetVelocity({4, -1, 2});
  ragdoll->EndDrag();
  EXPECT_EQ(ragdoll->rb->velocity(), Vec3(4, -1, 0));

  auto* giant = Body<DragableHardBody>({0, 11, 0});
  // Set before StartDrag, so the z of 2 has to survive both the start and the release.
  giant->rb->SetVelocity({4, -1, 2});
  giant->StartDrag();
  giant->EndDrag();
  EXPECT_EQ(giant->rb->velocity(), Vec3(4, -1, 2)) << "a giant keeps its velocity";
}

TEST_F(Handlers, ADragLockedOwnerCannotBeDragged) {
  auto* h = Body<DragableObjSpecial>({0, 5, 0});
  EXPECT_TRUE(h->CanDrag());
  owner->SetIsLockDrag(true);
  EXPECT_FALSE(h->CanDrag());
  EXPECT_FALSE(owner->CanDrag());
}

TEST_F(Handlers, ABlockIsThrownWithTheFingersLastVelocity) {
  ObjectorParent* op = pool->Get(0, TypeObject::blockBuilder, "blocks");
  op->OnSpawn({0, 4, 0}, config->GetItem(TypeObject::builder, "blocks", 0), 0);
  auto* block = dynamic_cast<BuilderBlock*>(op->objector());
  // Blocks spawn drag-locked with a kinematic body, so this one is unlocked before it is thrown.
  block->SetIsLockDrag(false);
  auto* h = block->modelObj->AddComponent<DragableRotateObj>();
  h->rb = block->rb;
  EXPECT_EQ(h->GetObjector(), block);
  h->StartDrag();
  EXPECT_EQ(pc->pointJoint->connectedBody(), block->rb.Get());
  pc->pointVelocity = {6, 2, 0};
  // CacheVel takes the point's velocity during the drag, and EndDrag hands that stored value to
  // the block.
  h->CacheVel();
  pc->pointJoint->SetConnectedBody(nullptr);
  h->EndDrag();
  EXPECT_EQ(block->rb->velocity(), Vec3(6, 2, 0));

  h->StartDrag();
  // The first throw left the block at (6, 2, 0); a cached zero must replace that, not be skipped
  // as empty.
  pc->pointVelocity = {0, 0, 0};
  h->CacheVel();
  h->EndDrag();
  EXPECT_EQ(block->rb->velocity(), Vec3(0, 0, 0)) << "a finger that stood still drops it";

  h->AddForce({0, 1, 0});
  EXPECT_EQ(block->rb->velocity(), Vec3(0, 1, 0)) << "a push sets the block's velocity";
}

// A push given once is applied in exactly one physics step, however many frames or steps follow.
float VelocityAfterOnePush(Handlers& f, float fps) {
  auto* h = f.Body<DragableObjSpecial>({0, 30, 0});
  h->rb->SetMass(2);
  f.t.Frames(1, 1 / fps);
  h->AddForce({0, 1, 0});
  f.t.Seconds(0.5f, 1 / fps);
  return h->rb->velocity().y;
}

// At 30 fps a frame can hold two physics steps, and at 120 fps it may hold none. A push cleared
// per frame would therefore count twice (20) or get lost (0).
TEST_F(Handlers, APushIsAppliedOncePerPhysicsStepAtAnyFrameRate) {
  // 1000 x (0, 1, 0) newtons on 2 kg for one 0.02 s step.
  float at30 = VelocityAfterOnePush(*this, 30);
  // The first body has risen about 5 units by now, clear of the second one's start.
  float at120 = VelocityAfterOnePush(*this, 120);
  EXPECT_NEAR(at30, 10, 0.05f);
  EXPECT_NEAR(at120, 10, 0.05f);
}

TEST_F(Handlers, BuilderObjectsDriveThePointBodyAndKeepTheirXYOnRelease) {
  owner->StartDrag();
  EXPECT_EQ(pc->pointJoint->connectedBody(), owner->rb.Get());
  Vec3 p = owner->rb->position();
  owner->OnDrag(p + Vec3(1, 0, 0), {});
  EXPECT_NEAR(pc->pointRb->velocity().x, 5, 1e-3f) << "the point body, not the object, is driven";
  EXPECT_NEAR(owner->cacheVel.x, 5, 1e-3f);
  // Differs from the cached (5, 0, 0), so the check below shows that release keeps the body's own
  // velocity and drops only z.
  owner->rb->SetVelocity({2, 3, 4});
  owner->EndDrag();
  EXPECT_EQ(owner->rb->velocity(), Vec3(2, 3, 0));
}

}  // namespace
}  // namespace sandbox_test
