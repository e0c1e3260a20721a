// Asynchronous loads: spread over frames, with completion, results, failure, release and labels.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"

using namespace assets_test;

namespace {

// Fills the registry with one label's worth of mixed content: five weapons, one plan and the Rack
// template, all under Armoury. The label tests depend on these numbers, so an added asset changes
// the expected frames and key lists.
struct AsyncLoads : DataFixture {
  void SetUp() override {
    DataFixture::SetUp();
    Write("Items/Sword", kSword);
    Write("Items/Bow", kBow);
    for (int i = 0; i < 3; ++i)
      Write("Items/Dagger" + std::to_string(i),
            R"({"$type": "Weapon", "$labels": ["Armoury"], "title": "D", "damage": )" + std::to_string(i) + "}");
    Write("Plans/P", R"({"$type": "Plan", "$labels": ["Armoury"], "steps": [], "costs": {}, "weapon": "Items/Bow"})");
    assets.RegisterPrefab("Rack", [](Transform* p) { return SceneObject::Create("Rack", p); }, {"Armoury"});
  }
};

TEST_F(AsyncLoads, OneKeyCompletesOnTheFrameLoopWithItsResult) {
  auto h = assets.LoadAsync<Weapon>("Items/Sword");
  EXPECT_TRUE(h.IsValid());
  // Nothing is finished inside the call, even for a small asset: the result stays null and the
  // callback waits until a frame has run.
  EXPECT_FALSE(h.IsDone());
  EXPECT_EQ(h.Result(), nullptr);
  int calls = 0;
  h.Completed([&](const AssetHandle<Weapon>& done) {
    ++calls;
    EXPECT_EQ(done.Result()->title, "Sword");
  });
  t.Frames(1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_FALSE(h.Failed());
  EXPECT_FLOAT_EQ(h.PercentComplete(), 1.0f);
  ASSERT_NE(h.Result(), nullptr);
  EXPECT_EQ(h.Result()->damage, 12);
  EXPECT_EQ(calls, 1);
  // Already done: a late callback runs at once; a second load gives the same cached object.
  h.Completed([&](const AssetHandle<Weapon>&) { ++calls; });
  EXPECT_EQ(calls, 2);
  auto again = assets.LoadAsync<Weapon>("Items/Sword");
  t.Frames(1);
  EXPECT_EQ(again.Result(), h.Result());
}

TEST_F(AsyncLoads, TemplatesLoadByKeyToo) {
  auto h = assets.LoadAsync<Prefab>("Rack");
  t.Frames(1);
  ASSERT_TRUE(h.Result());
  EXPECT_EQ(Instantiate(h.Result())->name, "Rack");
}

TEST_F(AsyncLoads, FailuresCarryTheirError) {
  LogCapture log;
  auto unknown = assets.LoadAsync<Weapon>("Items/Axe");
  // An unknown key, like an unknown label below, fails within the call itself, so no frame is
  // needed before reading the error.
  EXPECT_TRUE(unknown.IsDone());
  EXPECT_TRUE(unknown.Failed());
  EXPECT_NE(unknown.Error().find("Items/Axe"), std::string::npos);

  // These keys exist but hold another kind of asset, so their failure is only checked after a
  // frame has run.
  auto wrongType = assets.LoadAsync<Plan>("Items/Sword");
  auto templateAsData = assets.LoadAsync<Weapon>("Rack");
  auto noLabel = assets.LoadAllAsync<Weapon>("Nothing");
  EXPECT_TRUE(noLabel.Failed());
  EXPECT_NE(noLabel.Error().find("Nothing"), std::string::npos);
  t.Frames(1);
  EXPECT_TRUE(wrongType.Failed());
  EXPECT_EQ(wrongType.Result(), nullptr);
  EXPECT_TRUE(templateAsData.Failed());
  // One error for each of the four failed loads at least; a failure is logged as well as carried
  // by its handle.
  EXPECT_GE(log.Count(LogLevel::Error), 4);
}

TEST_F(AsyncLoads, LabelLoadIsTimeSlicedAndKeepsKeyOrder) {
  assets.SetLoadsPerFrame(2);
  auto h = assets.LoadAllAsync<Weapon>("Armoury");
  std::vector<float> progress;
  // The cap of ten frames turns a load that never finishes into a failed assertion below instead
  // of an endless loop.
  while (!h.IsDone() && progress.size() < 10) {
    t.Frames(1);
    progress.push_back(h.PercentComplete());
  }
  ASSERT_TRUE(h.IsDone());
  EXPECT_FALSE(h.Failed());
  // Six data assets at two a frame take three frames; the template costs nothing.
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  std::vector<std::string> titles;
  // The keys are collected here, since the daggers all share one title. They come back sorted
  // although Sword was written first, and the plan is left out of a Weapon request without failing
  // it, while still counting towards the frames used.
  for (auto& w : h.Results()) titles.push_back(w->key());
  EXPECT_EQ(titles, (std::vector<std::string>{"Items/Bow", "Items/Dagger0", "Items/Dagger1", "Items/Dagger2",
                                              "Items/Sword"}));
  auto plans = assets.LoadAllAsync<Plan>("Armoury");
  auto racks = assets.LoadAllAsync<Prefab>("Armoury");
  // Finishes the load on the spot, with no call to Frames.
  assets.WaitForCompletion(plans);
  assets.WaitForCompletion(racks);
  EXPECT_EQ(plans.Results().size(), 1u);
  ASSERT_EQ(racks.Results().size(), 1u);
  EXPECT_EQ(racks.Result().key(), "Rack");
}

TEST_F(AsyncLoads, ReleaseEndsTheHandleAndSilencesItsCallback) {
  auto h = assets.LoadAsync<Weapon>("Items/Bow");
  bool called = false;
  h.Completed([&](const AssetHandle<Weapon>&) { called = true; });
  // Released before a frame has run, so the load is still pending and its callback must never
  // come, not even in the frames that follow.
  h.Release();
  EXPECT_FALSE(h.IsValid());
  t.Frames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(h.Result(), nullptr);
  // Releasing a finished handle empties it; the asset itself stays cached.
  auto done = assets.LoadAsync<Weapon>("Items/Bow");
  assets.WaitForCompletion(done);
  auto bow = done.Result();
  ASSERT_NE(bow, nullptr);
  done.Release();
  EXPECT_EQ(done.Result(), nullptr);
  // The same pointer comes back, so releasing a handle gives up only that handle's hold and does
  // not evict the asset.
  EXPECT_EQ(assets.Load<Weapon>("Items/Bow"), bow);
}

TEST_F(AsyncLoads, CallbackMayStartAnotherLoad) {
  AssetHandle<Weapon> second;
  auto first = assets.LoadAsync<Weapon>("Items/Sword");
  first.Completed([&](const AssetHandle<Weapon>&) { second = assets.LoadAsync<Weapon>("Items/Bow"); });
  t.Frames(1);
  // A non-null state shows that the callback ran in the first frame. Whether the second load is
  // done is not checked until another frame has passed, because it was started in the middle of
  // the first.
  ASSERT_TRUE(second.State() != nullptr);
  t.Frames(1);
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(second.Result()->title, "Bow");
}

}  // namespace

namespace {

// Both parameters are references used again after the wait, so the registry and the string must
// outlive the task. The await hands back the finished handle, and a failed load shows as a null
// result, giving "nothing".
Task<> EquipWhenLoaded(AssetRegistry& assets, std::string& equipped) {
  auto h = co_await assets.LoadAsync<Weapon>("Items/Bow");
  equipped = h.Result() ? h.Result()->title : "nothing";
}

TEST_F(AsyncLoads, ATaskCanAwaitAHandle) {
  std::string equipped;
  Task<> task = EquipWhenLoaded(assets, equipped);
  // Still empty: the task is waiting for the load, which needs the frame loop to move on.
  EXPECT_EQ(equipped, "");
  t.Frames(2);
  EXPECT_EQ(equipped, "Bow");
  EXPECT_TRUE(task.IsDone());
}

}  // namespace
