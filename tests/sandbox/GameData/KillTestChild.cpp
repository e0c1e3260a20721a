/*
 * Starts a save manager on the given directory, unlocks whatever the loaded record still has
 * locked, then keeps adding new items to one group. The record decides where each life begins, so
 * repeated runs on one directory carry on from each other instead of repeating the same unlocks. A
 * line goes out only after the matching save has left nothing pending, which lets the parent treat
 * it as a promise about the disk.
 */
#include "sandbox/GameData/KillTestChild.h"

#include <unistd.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/SandboxFixture.h"

namespace kill_test {

namespace {

// Straight to the descriptor: a line written is a line the parent gets, even if killed next.
void Say(int out, const std::string& line) {
  std::string text = line + "\n";
  const char* p = text.data();
  size_t left = text.size();
  // A write may take only part of the text, so the rest is sent from where it stopped; an error
  // drops the line.
  while (left > 0) {
    ssize_t n = ::write(out, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

int RunChild(const std::filesystem::path& dataDir, int out) {
  engine::Log::SetQuiet(true);
  testing_support::TestRuntime t;
  if (!engine::Prefs::SetDataDir(dataDir)) return 3;
  t.rt().BeginBuild();
  auto* save = engine::SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
  save->config = sandbox_test::MakeConfig();
  t.rt().EndBuild();
  t.Frames(1);
  UserData& data = save->userData;
  auto unlock = [&](TypeObject category, const std::string& group, int32_t index) {
    data.OnBuy(category, group, index);
    // When the save failed the unlock lives only in memory, so nothing is promised about it.
    if (!save->HasUnsavedChanges())
      Say(out, "item " + std::to_string(static_cast<int>(category)) + " " + group + " " + std::to_string(index));
  };

  // Gathered first, so the walk over the tables is over before OnBuy changes them.
  std::vector<std::tuple<TypeObject, std::string, int32_t>> locked;
  for (auto& [category, groups] : data.items)
    for (auto& [group, table] : groups)
      for (auto& [index, state] : table)
        if (state == 0) locked.emplace_back(category, group, index);
  for (auto& [category, group, index] : locked) unlock(category, group, index);
  for (auto& [id, map] : data.maps) {
    if (map.isUnlock) continue;
    data.OnUnlockMap(id);
    if (!save->HasUnsavedChanges()) Say(out, "map " + std::to_string(id));
  }
  // Then more of them than any catalogue holds, with a preference written alongside.
  auto& extra = data.GroupFor(TypeObject::builder, "unlocks");
  // One past the last saved index: a table ending at 41 continues at 42.
  int32_t next = extra.empty() ? 0 : extra.rbegin()->first + 1;
  for (int i = 0; i < 100000; ++i, ++next) {
    unlock(TypeObject::builder, "unlocks", next);
    // A kill between this call and the line below leaves a number stored but unsaid, so the parent
    // accepts any value not lower than the last one said.
    engine::Prefs::SetInt("unlocks", next);
    Say(out, "pref " + std::to_string(next));
  }
  return 0;
}

}  // namespace kill_test
