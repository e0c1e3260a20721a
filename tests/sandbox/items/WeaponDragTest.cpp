// A weapon lying on the map is held and thrown by the finger through the play controller, like
// any other body.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/PlayController.h"
#include "sandbox/PlayFixture.h"
#include "sandbox/items/Weapon.h"

namespace sandbox_test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Plays one whole drag from press to release against running physics. The press lands on the
// knife's projected position, which must start a drag and tie the controller's point joint to its
// body. Twenty moves then pull it along, and the release must undo both links and leave no speed
// along z. A queued pointer event takes effect in the frame run after it, so each check comes
// after t.Frames.
TEST_F(PlayScene, AWeaponOnTheMapIsDraggedAndThrownByTouch) {
  WeaponData data;
  auto* o = SceneObject::Create("Knife");
  o->transform().SetPosition({0, 0.2f, 0});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 0.3f, 0.6f});
  auto* rb = o->AddComponent<engine::RigidBody>();
  auto* weapon = o->AddComponent<Weapon>();
  weapon->cols = {box};
  weapon->SetUp(&data);
  t.Frames(30);
  ASSERT_EQ(weapon->GetRigidbody(), rb);

  engine::Vec2 from = Screen(rb->position());
  engine::Vec2 to = Screen(rb->position() + Vec3(3, 2, 0));
  input().QueuePointerDown(from);
  t.Frames(1);
  ASSERT_TRUE(weapon->isDragging);
  EXPECT_EQ(pc->pointJoint->connectedBody(), rb);
  // Twenty equal steps, one a frame: i = 10 aims at the offset (1.5, 1).
  for (int i = 1; i <= 20; ++i) {
    input().QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 20));
    t.Frames(1);
  }
  EXPECT_GT(rb->position().x, 1.5f) << "the weapon follows the finger";
  EXPECT_GT(rb->position().y, 1.0f);
  input().QueuePointerUp(to);
  t.Frames(1);
  EXPECT_FALSE(weapon->isDragging);
  EXPECT_EQ(pc->pointJoint->connectedBody(), nullptr);
  EXPECT_EQ(rb->velocity().z, 0.0f) << "thrown in the play plane";
  EXPECT_EQ(pc->currentDrag, nullptr);
}

}  // namespace
}  // namespace sandbox_test
