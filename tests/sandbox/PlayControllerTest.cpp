/*
 * Plays the part of a finger: queues presses, moves and releases at screen points, runs frames so
 * that the controller takes them in, and checks what was spawned, held or let go. Targets are
 * world positions turned into screen points through the camera. The selected item decides what a
 * tap spawns, so a test selects before it taps. Two tests at the end call the controller directly,
 * for the rating prompt and the tutorial pages.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UI/UIButtonSpawnObject.h"
#include "content/scenes/UiBuild.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/PrefInfo.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PlayController.h"
#include "sandbox/PlayFixture.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/ObjectorParent.h"

namespace sandbox_test {
namespace {

using engine::Vec2;
using engine::Vec3;

size_t SpawnedCount(ObjectorPooling* pool) { return pool->Spawned().size(); }

// Where the pointer's ray at `screen` meets the scene.
Vec3 RayPoint(Vec2 screen) {
  engine::Ray ray = engine::Camera::main()->ScreenPointToRay(Vec3(screen, 0));
  engine::RaycastHit hit;
  // A function that returns a value cannot use ASSERT, so a miss is reported here and the caller
  // goes on with the untouched hit.
  EXPECT_TRUE(engine::Physics::Raycast(ray.origin, ray.direction, hit, 1000));
  return hit.point;
}

// Gives null for an object that is not a Builder; the tests pass it crates only, and use the
// result unchecked.
Builder* BuilderOf(ObjectorParent* op) { return dynamic_cast<Builder*>(op->objector()); }

TEST_F(PlayScene, TapSpawnsOnlyWhenQuickStillAndAnItemThatIsNoToolIsSelected) {
  // Held here for the whole test because the button keeps only a plain pointer to it.
  auto tool = std::make_shared<ItemData>();
  tool->type = TypeObject::tool;
  struct Case {
    const char* name;
    Vec2 move;
    float held;
    int selection;  // 0 none, 1 the crate, 2 a tool
    bool spawns;
  };
  // The cases sit on both sides of each limit: 3 px passes and 4 does not, 0.29 s passes and 0.31
  // does not. Moving 2 px each way is a distance of about 2.83 px and passes, where adding the
  // axes would give 4 and fail.
  const Case cases[] = {
      {"still, quick", {0, 0}, 0.1f, 1, true},   {"3 px", {3, 0}, 0.1f, 1, true},
      {"2 px each way", {2, 2}, 0.1f, 1, true},  {"4 px", {4, 0}, 0.1f, 1, false},
      {"0.29 s", {0, 0}, 0.29f, 1, true},        {"0.31 s", {0, 0}, 0.31f, 1, false},
      {"nothing selected", {0, 0}, 0.1f, 0, false}, {"a tool selected", {0, 0}, 0.1f, 2, false},
  };
  Vec2 at = Screen({6, 2, 0});
  Vec3 expected = RayPoint(at);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the selection left by the case before.
    Deselect();
    if (c.selection == 1) Select(TypeObject::builder, "objects", 0);
    if (c.selection == 2) {
      Select(TypeObject::builder, "objects", 0);
      item->itemData = tool.get();
    }
    size_t before = SpawnedCount(pool);
    Tap(at, c.move, c.held);
    // Fatal on a mismatch, because the lines below read the last spawned container.
    ASSERT_EQ(SpawnedCount(pool), before + (c.spawns ? 1 : 0));
    if (!c.spawns) continue;
    ObjectorParent* op = pool->Spawned().back();
    Vec3 p = op->transform().position();
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, 1e-3f);
    // The ray meets a surface at some depth; x and y are taken from that point, but z is set to
    // exactly 0 to put the object in the plane of play.
    EXPECT_EQ(p.z, 0.0f);
    ASSERT_TRUE(op->PoolIdentity());
    EXPECT_EQ(op->PoolIdentity()->ToString(), "builder_objects_0");
    t.Frames(40);  // past the double-press time before the next case
  }
}

TEST_F(PlayScene, BlockItemsAreFiledUnderTheBlockCategory) {
  Select(TypeObject::builder, "blocks", 0);
  // The button sits under builder, yet the identity says blockBuilder, so looking up the pool by
  // the button's own category would miss it.
  EXPECT_EQ(PlayController::IdentityOf(*item).ToString(), "blockBuilder_blocks_0");
}

TEST_F(PlayScene, DragHangsTheBodyOnThePointAndReleaseLetsGo) {
  Select(TypeObject::builder, "objects", 0);
  ObjectorParent* op = Crate(0);
  Builder* crate = BuilderOf(op);
  size_t spawned = SpawnedCount(pool);
  Vec2 from = Screen(crate->rb->position());
  Vec2 to = Screen(crate->rb->position() + Vec3(4, 1.5f, 0));

  input().QueuePointerDown(from);
  t.Frames(1);
  EXPECT_TRUE(crate->isDragging);
  EXPECT_EQ(pc->pointJoint->connectedBody(), crate->rb.Get());
  for (int i = 1; i <= 30; ++i) {
    // Thirty small steps, one a frame, pull the body along instead of jerking it to the end.
    input().QueuePointerMove(from + (to - from) * (i / 30.0f));
    t.Frames(1);
  }
  // The body hangs on a joint and trails the pointer, so it gets time to catch up; the bound of 3
  // below is short of the full 4 for the same reason.
  t.Frames(30);
  EXPECT_GT(crate->rb->position().x, 3.0f) << "the body followed the point";
  input().QueuePointerUp(to);
  t.Frames(1);
  EXPECT_FALSE(crate->isDragging);
  EXPECT_EQ(pc->pointJoint->connectedBody(), nullptr);
  EXPECT_EQ(pc->currentDrag, nullptr);
  // Letting go removes any speed in depth, which would carry the body out of the plane of play.
  EXPECT_EQ(crate->rb->velocity().z, 0.0f);
  EXPECT_EQ(SpawnedCount(pool), spawned) << "a release after a drag spawns nothing";
}

TEST_F(PlayScene, ASecondPressWithinTheDoublePressTimeStartsNoDrag) {
  Builder* crate = BuilderOf(Crate(0));
  Vec2 at = Screen(crate->rb->position());
  // Serves as the first press. No wait follows, so the next press falls within the double-press
  // time.
  Tap(at, {0, 0}, 0.05f);
  Vec3 rest = crate->rb->position();
  input().QueuePointerDown(at);
  t.Frames(1);
  EXPECT_FALSE(crate->isDragging);
  EXPECT_EQ(pc->pointJoint->connectedBody(), nullptr);
  // Moves 200 px in all, far beyond what a tap allows, so a live hold would show.
  for (int i = 1; i <= 20; ++i) {
    input().QueuePointerMove(at + Vec2(10.0f * i, 0));
    t.Frames(1);
  }
  EXPECT_NEAR(crate->rb->position().x, rest.x, 0.05f) << "the hold moves nothing";
  input().QueuePointerUp(at + Vec2(200, 0));
  t.Frames(1);
  EXPECT_EQ(pc->currentDrag, nullptr);
}

TEST_F(PlayScene, OnlyThePressIsRefusedOverTheInterface) {
  auto* canvas = content::ui::MakeCanvas("Canvas");
  content::ui::Panel("Panel", canvas, {0, 0}, {4000, 300}, engine::Color(0, 0, 0, 1));
  t.Frames(1);
  // A screen point over the panel and one above it.
  engine::EventSystem& events = engine::EventSystem::current();
  Vec2 over{-1, -1};
  // Searches upwards for the first point the panel covers, which spares the test from knowing how
  // the canvas is scaled. Finding one sets x to 480 and ends the loop; otherwise x stays -1 and
  // the assertion fails.
  for (float y = 0; y < 540 && over.x < 0; y += 5)
    if (events.IsPointerOverUI({480, y})) over = {480, y};
  ASSERT_GE(over.x, 0) << "the panel is on screen";

  Select(TypeObject::builder, "objects", 0);
  size_t spawned = SpawnedCount(pool);
  Tap(over);
  EXPECT_EQ(SpawnedCount(pool), spawned) << "a tap on the interface spawns nothing";
  // Lets the double-press time pass, so that the press on the crate can start a drag.
  t.Frames(40);

  Builder* crate = BuilderOf(Crate(0));
  Vec2 from = Screen(crate->rb->position());
  // If the panel covered the crate, the press would be refused and the test would say nothing
  // about holding.
  ASSERT_FALSE(events.IsPointerOverUI(from));
  input().QueuePointerDown(from);
  t.Frames(1);
  ASSERT_TRUE(crate->isDragging);
  for (int i = 1; i <= 10; ++i) {
    input().QueuePointerMove(from + (over - from) * (i / 10.0f));
    t.Frames(1);
  }
  EXPECT_TRUE(crate->isDragging) << "the hold goes on over the interface";
  input().QueuePointerUp(over);
  t.Frames(1);
  EXPECT_FALSE(crate->isDragging) << "the release over the interface ends the gesture";
  EXPECT_EQ(pc->pointJoint->connectedBody(), nullptr);
  EXPECT_EQ(pc->currentDrag, nullptr);
}

TEST_F(PlayScene, WhilePausedTheHeldBodyIsPlacedAndThePointVelocityUsesAFixedStep) {
  Builder* crate = BuilderOf(Crate(0));
  Vec2 from = Screen(crate->rb->position());
  GameController::instance->isPausing = true;
  // The flag tells the game it is paused; the zero time scale is what makes deltaTime 0.
  engine::Time::SetTimeScale(0);
  input().QueuePointerDown(from);
  t.Frames(1);
  for (int i = 1; i <= 10; ++i) {
    input().QueuePointerMove(from + Vec2(30.0f * i, 0));
    t.Frames(1);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
  }
  // Dividing by a deltaTime of 0 would give no usable speed, so 0.02 s stands in: a move of 0.1 in
  // one frame reads as 5 per second.
  Vec3 expectedVelocity = (pc->MPos() - pc->pointLastPosition) / 0.02f;
  EXPECT_NEAR(pc->pointVelocity.x, expectedVelocity.x, 1e-3f);
  EXPECT_GT(pc->pointVelocity.x, 0.0f);
  // With time stopped a joint could not pull the body, so it is put right at the point, and the
  // tolerance is far tighter than for a normal drag.
  EXPECT_NEAR(crate->rb->position().x, pc->MPos().x, 1e-4f);
  EXPECT_NEAR(crate->rb->position().y, pc->MPos().y, 1e-4f);
  EXPECT_GT(pc->MPos().x, 1.0f) << "the finger left the dead zone round the press";
  input().QueuePointerUp(from + Vec2(300, 0));
  t.Frames(1);
  // The time scale is global and would otherwise stay 0 for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST_F(PlayScene, TheRatingPromptWaitsForTheFirstShowTimeThenTheInterval) {
  // timerRate holds the moment the prompt is next due. Taking off the first delay gives the zero
  // point from which the steps below are counted.
  float start = pc->timerRate - pc->timeFirstShow;
  struct Step {
    float at;
    bool shows;
  };
  // Showing at 181 moves the due time to 271, which is why 200 stays quiet and 272 shows again.
  for (Step s : {Step{179, false}, Step{181, true}, Step{200, false}, Step{272, true}}) {
    SCOPED_TRACE(s.at);
    // The steps are absolute times, so only the remaining difference is run.
    t.Seconds(start + s.at - engine::Time::timeSinceLevelLoad(), 0.1f);
    float before = pc->timerRate;
    pc->CheckRate();
    // Whether the prompt appeared is read from the timer: showing sets it to now plus 90, and
    // otherwise it stays as it was.
    if (s.shows)
      EXPECT_NEAR(pc->timerRate, engine::Time::timeSinceLevelLoad() + 90, 1e-3f);
    else
      EXPECT_EQ(pc->timerRate, before);
  }
  PrefInfo::SetRated();
  // Longer than the 90 s interval, so only the rated flag can hold the prompt back.
  t.Seconds(200, 0.1f);
  float before = pc->timerRate;
  pc->CheckRate();
  EXPECT_EQ(pc->timerRate, before) << "a player who rated is not asked again";
}

TEST_F(PlayScene, TheFirstHumanAndTheFirstGunOpenTheirTutorialPagesOnce) {
  // A crate serves as the human's template, since the page depends on the category of the button
  // and not on what is spawned.
  pool->temps[TypeObject::human]["red"] = {CrateTemplate()};
  Select(TypeObject::builder, "objects", 0);
  EXPECT_FALSE(PrefInfo::IsControlTut());
  pc->Spawn(item, {0, 1, 0});
  EXPECT_FALSE(PrefInfo::IsControlTut()) << "a builder object opens no page";
  Select(TypeObject::human, "red", 0);
  pc->Spawn(item, {2, 1, 0});
  EXPECT_TRUE(PrefInfo::IsControlTut());
  // The human's page leaves the gun's flag alone, so each page is still due on its own first
  // spawn.
  EXPECT_FALSE(PrefInfo::IsControlGun());
  // The gun's page: a gun-category button over a catalogue entry.
  category->type = TypeObject::gun;
  pool->temps[TypeObject::gun]["red"] = {CrateTemplate()};
  pc->Spawn(item, {4, 1, 0});
  EXPECT_TRUE(PrefInfo::IsControlGun());
}

}  // namespace
}  // namespace sandbox_test
