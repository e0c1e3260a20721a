// The block builder: blocks land on whole units, one per cell; painting lays them along the
// finger over empty ground only; impacts hurt above the threshold and a broken block goes back
// to its pool; builder objects lose only z when thrown.
#include <set>

#include <gtest/gtest.h>

#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIPlay.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PlayController.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/BuildBlockTouch.h"
#include "sandbox/objects/BodyDrag.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/BuilderBlock.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Drives the block painter against a booted sandbox and reads the outcome back from the pool.
// SetUp builds the camera, the play singletons and a selected "blocks" item; a test then either
// calls SpawnBlock with a world point or queues pointer events and forwards them through OnTouch,
// OnDrag and OnRelease. Screen turns world points into the pixels those events need, and Laid
// lists the blocks that are standing. Queued input and new blocks are given a frame before they
// are checked.
struct Blocks : sandbox_test::Sandbox {
  BuildBlockTouch* painter = nullptr;
  UIButtonSpawnObject* item = nullptr;
  engine::Camera* cam = nullptr;

  void SetUp() override {
    Boot();
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 2, -12});
    cam = camObj->AddComponent<engine::Camera>();
    auto* play = SceneObject::Create("PlayController")->AddComponent<PlayController>();
    play->characterLayer = engine::Layers::kDefaultRaycastLayers;
    PlayController::instance = play;
    auto* ui = SceneObject::Create("UIPlay")->AddComponent<UIPlay>();
    UIPlay::instance = ui;
    item = SceneObject::Create("Item")->AddComponent<UIButtonSpawnObject>();
    // The item data and the s and index pair below name the same config entry, builder "blocks" 0,
    // so the button is consistent whichever of them is read.
    item->itemData = config->GetItem(TypeObject::builder, "blocks", 0);
    item->s = "blocks";
    item->index = 0;
    ui->selectedSpawnBtn = item;
    auto* category = SceneObject::Create("Category")->AddComponent<UIButtonTypeObject>();
    category->type = TypeObject::builder;
    ui->selectedBtn = category;
    painter = SceneObject::Create("BuildBlockTouch")->AddComponent<BuildBlockTouch>();
    t.Frames(1);
  }

  // Walks the pool's spawned containers and keeps the objects that really are blocks, since other
  // kinds come from the same pool. The activeInHierarchy test also drops a block whose container
  // was switched off, which is how a broken block leaves the count.
  std::vector<BuilderBlock*> Laid() {
    std::vector<BuilderBlock*> out;
    for (ObjectorParent* c : pool->Spawned())
      if (auto* b = dynamic_cast<BuilderBlock*>(c->objector()); b && b->gameObject()->activeInHierarchy())
        out.push_back(b);
    return out;
  }

  engine::Input& input() { return t.rt().GetSystem<engine::Input>(); }
  engine::Vec2 Screen(const Vec3& world) {
    Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

TEST_F(Blocks, ABlockLandsOnWholeUnitsAndNeverShareACell) {
  struct Case {
    // Halves go to the even neighbour: x 2.5 lands on 2, 3.5 on 4 and -2.5 on -2. The depth is
    // dropped rather than rounded, because z 0.7 would round to 1 and the expected cell has 0.
    Vec3 at, cell;
  } cases[] = {{{2.5f, 0.2f, 0.7f}, {2, 0, 0}},
               {{3.5f, 1.4f, 0}, {4, 1, 0}},
               {{-0.4f, 2.6f, -1}, {0, 3, 0}},
               {{-2.5f, 4.5f, 0}, {-2, 4, 0}}};
  for (const Case& c : cases) {
    size_t before = Laid().size();
    painter->SpawnBlock(c.at);
    t.Frames(1);
    ASSERT_EQ(Laid().size(), before + 1) << c.at.x;
    // The newest block is taken from the end of the list, so this relies on the pool listing
    // containers in spawn order.
    BuilderBlock* b = Laid().back();
    EXPECT_EQ(b->Position(), c.cell);
    EXPECT_TRUE(b->GetRigidbody()->isKinematic()) << "a new block hangs fixed";
    EXPECT_FALSE(b->CanDrag()) << "and is drag-locked";
  }
  // The same cell again, and a point that rounds into a taken cell.
  painter->SpawnBlock({2.2f, -0.3f, 0});
  painter->SpawnBlock({4, 1, 0});
  t.Frames(1);
  EXPECT_EQ(Laid().size(), std::size(cases));
  t.Seconds(1);
  EXPECT_EQ(Laid()[0]->Position(), Vec3(2, 0, 0)) << "a block does not fall";
}

TEST_F(Blocks, PaintingLaysOneBlockPerEmptyCellAlongTheFinger) {
  // Over the floor's top (y 0) from x -3 to 3, back and forth.
  input().QueuePointerDown(Screen({-3, 0.02f, 0}));
  t.Frames(1);
  painter->OnTouch();
  // Steps of 0.25 put several samples into one cell, for example -0.25, 0 and 0.25 in cell 0, and
  // the second pass runs from 3 back to -3 over cells already filled. Both must add nothing.
  for (int pass = 0; pass < 2; ++pass)
    for (float x = -3; x <= 3; x += 0.25f) {
      input().QueuePointerMove(Screen({pass ? -x : x, 0.02f, 0}));
      t.Frames(1);
      painter->OnDrag();
    }
  input().QueuePointerUp(Screen({-3, 0, 0}));
  t.Frames(1);
  painter->OnRelease();
  EXPECT_FALSE(painter->isDragging);

  std::set<float> xs;
  for (BuilderBlock* b : Laid()) {
    EXPECT_EQ(b->Position().y, 0);
    EXPECT_TRUE(xs.insert(b->Position().x).second) << "two blocks at x " << b->Position().x;
  }
  EXPECT_GE(xs.size(), 6u);
  // The whole cells from -3 to 3 number seven; one fewer is accepted.
  EXPECT_LE(xs.size(), 7u);
}

TEST_F(Blocks, NothingIsPaintedWithoutASelectedItem) {
  // Only the item is cleared; the builder category from SetUp stays selected, so the missing item
  // alone has to stop the painting.
  UIPlay::instance->selectedSpawnBtn = nullptr;
  input().QueuePointerDown(Screen({0, 0.02f, 0}));
  t.Frames(1);
  painter->OnTouch();
  painter->OnDrag();
  EXPECT_TRUE(Laid().empty());
}

TEST_F(Blocks, ImpactsHurtAboveTheThresholdAndABrokenBlockIsRecalled) {
  struct Case {
    float speed, forceToHit;
    // Damage is the full speed, not the excess: 25 against a threshold of 10 gives 25, not 15. A
    // speed equal to the threshold does nothing, 10.5 comes out as 10, and a threshold of 0 or
    // below gives no damage at all.
    int damage;
  } cases[] = {{10, 10, 0}, {25, 10, 25}, {10.5f, 10, 10}, {5, 0, 0}, {5, -1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(body_drag::ImpactDamage(c.speed, c.forceToHit), c.damage) << c.speed << " " << c.forceToHit;

  painter->SpawnBlock({0, 2, 0});
  t.Frames(1);
  BuilderBlock* b = Laid().at(0);
  // The container is fetched while the block is still whole, because the checks after the break
  // and the reuse check at the end compare against this pointer.
  ObjectorParent* container = b->op.Get();
  bool deleted = false;
  container->actionOnDelete.push_back([&] { deleted = true; });
  // With 30 points the first hit of 25 leaves 5 and the second goes past zero, so one test sees
  // both a surviving and a breaking hit.
  b->currentHp = 30;
  b->ApplyDamage(body_drag::ImpactDamage(25, 10), b->Position());
  EXPECT_EQ(b->currentHp, 5);
  EXPECT_TRUE(container->gameObject()->activeSelf());
  b->ApplyDamage(body_drag::ImpactDamage(25, 10), b->Position());
  EXPECT_FALSE(container->gameObject()->activeSelf()) << "broken: back in the pool";
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(Laid().empty());
  // The freed container is handed out again.
  painter->SpawnBlock({0, 2, 0});
  t.Frames(1);
  ASSERT_EQ(Laid().size(), 1u);
  EXPECT_EQ(Laid()[0]->op.Get(), container);
}

TEST_F(Blocks, AThrownBuilderKeepsItsXAndYVelocity) {
  ObjectorParent* op = pool->Get(0, TypeObject::builder, "objects");
  op->OnSpawn({0, 3, 0}, config->GetItem(TypeObject::builder, "objects", 0), 0);
  t.Frames(1);
  auto* builder = dynamic_cast<Builder*>(op->objector());
  ASSERT_NE(builder, nullptr);
  EXPECT_TRUE(builder->CanDrag());
  builder->StartDrag();
  // The velocity is set between StartDrag and EndDrag, so EndDrag is what must remove the z part:
  // (3, 4, 5) becomes (3, 4, 0).
  builder->GetRigidbody()->SetVelocity({3, 4, 5});
  builder->EndDrag();
  EXPECT_EQ(builder->GetRigidbody()->velocity(), Vec3(3, 4, 0));
  EXPECT_FALSE(builder->isDragging);
}

}  // namespace
