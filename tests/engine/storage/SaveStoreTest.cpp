// Saved objects under keys: round trip, damage, crashes, refused keys and failed writes.
#include <gtest/gtest.h>

#include "StorageFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "support/TestRuntime.h"

using namespace engine;
using namespace testing_support;
using json = nlohmann::ordered_json;

namespace {

// Members are built in declaration order, so the directory and the runtime exist before SetUp
// names the data directory, and the runtime is torn down before the directory object.
// Prefs::SetDataDir also decides where SaveStore writes: its files land in `saves` below that
// directory.
struct Saves : testing::Test {
  TempDir dir;
  TestRuntime t;
  std::filesystem::path saves = dir.path() / "saves";
  void SetUp() override { ASSERT_TRUE(Prefs::SetDataDir(dir.path())); }
};

TEST_F(Saves, RoundTripOneFilePerKey) {
  // A braced list whose items are all pairs starting with a string becomes an object; "items"
  // holds two plain strings, so it becomes an array.
  json progress = {{"level", 3}, {"items", {"sword", "bow"}}, {"hp", 0.5}};
  ASSERT_TRUE(SaveStore::Save("progress", progress));
  ASSERT_TRUE(SaveStore::Save("Map 0", {{"tiles", json::array()}}));
  EXPECT_EQ(SaveStore::Load("progress"), progress);
  EXPECT_TRUE(SaveStore::Has("Map 0"));
  EXPECT_TRUE(std::filesystem::exists(saves / "progress.json"));
  EXPECT_FALSE(SaveStore::Load("never").has_value());
  EXPECT_TRUE(SaveStore::Delete("progress"));
  EXPECT_FALSE(SaveStore::Has("progress"));
  EXPECT_FALSE(SaveStore::Load("progress").has_value());
}

TEST_F(Saves, MembersKeepTheOrderTheyWereWrittenIn) {
  // An unlock table keyed by level number, written in number order, inside a save whose own
  // members are not alphabetical either.
  json unlocks = json::object();
  // Sorted as strings, these keys would come out as 1, 10, 11, 2, 20, 3, so a store that sorts its
  // members fails the check below.
  for (int level : {1, 2, 3, 10, 11, 20}) unlocks[std::to_string(level)] = level % 2 == 0;
  json progress = {{"version", 2}, {"unlocks", unlocks}, {"coins", 40}};
  ASSERT_TRUE(SaveStore::Save("progress", progress));

  auto keysOf = [](const json& o) {
    std::vector<std::string> out;
    for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
    return out;
  };
  auto loaded = SaveStore::Load("progress");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(keysOf(*loaded), (std::vector<std::string>{"version", "unlocks", "coins"}));
  EXPECT_EQ(keysOf((*loaded)["unlocks"]), (std::vector<std::string>{"1", "2", "3", "10", "11", "20"}));
  std::string text = ReadText(saves / "progress.json");
  // The quotes are part of the search: "2" cannot match inside "20", nor the bare number 2 stored
  // under "version".
  EXPECT_LT(text.find("\"2\""), text.find("\"10\""));
  // Read and written back unchanged, it stays byte for byte the same.
  ASSERT_TRUE(SaveStore::Save("progress", *loaded));
  EXPECT_EQ(ReadText(saves / "progress.json"), text);
}

TEST_F(Saves, OnlyObjectsAreSaved) {
  LogCapture log;
  EXPECT_FALSE(SaveStore::Save("n", json(3)));
  EXPECT_FALSE(SaveStore::Save("a", json::array({1})));
  // One error for each refused value, the number and the array.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Saves, DamagedOrTruncatedSaveFallsBackToTheBackup) {
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 1}}));
  // The second save turns the wave 1 file into the backup, so a fallback is recognised by wave 1,
  // where the damaged file held wave 2.
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 2}, {"score", 12345}}));
  std::string full = ReadText(saves / "run.json");
  // Half of the text lacks its closing brace, and an empty file counts as damage too. Each round
  // has its own LogCapture, so an error from an earlier round cannot satisfy the check.
  for (std::string damaged : {full.substr(0, full.size() / 2), std::string("not json"), std::string()}) {
    SCOPED_TRACE(damaged);
    WriteText(saves / "run.json", damaged);
    LogCapture log;
    auto loaded = SaveStore::Load("run");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ((*loaded)["wave"], 1);
    EXPECT_TRUE(log.Contains("run.json", LogLevel::Error));
  }
  // Three rounds leave three files, so setting one aside must not overwrite an earlier one.
  EXPECT_EQ(FilesStartingWith(saves, "run.json.corrupt-").size(), 3u);
  // Backup damaged too: nothing, reported, never a crash.
  WriteText(saves / "run.json.bak", "{");
  LogCapture log;
  EXPECT_FALSE(SaveStore::Load("run").has_value());
  EXPECT_TRUE(log.Contains("defaults", LogLevel::Error));
}

TEST_F(Saves, WritingOverADamagedFileKeepsTheGoodBackup) {
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 1}}));
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 2}}));
  WriteText(saves / "run.json", "{\"wave\": 2");  // broke, and nobody has read it since
  // This save has to check the current file before making it the backup. Rotating it blindly would
  // replace the good wave 1 with the torn wave 2 and leave no readable older copy.
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 3}}));
  EXPECT_EQ(json::parse(ReadText(saves / "run.json.bak"))["wave"], 1);
  EXPECT_EQ((*SaveStore::Load("run"))["wave"], 3);
}

TEST_F(Saves, LeftoverTempFileFromAKillLosesNothing) {
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 4}}));
  // The temporary file is never taken for a save: loading still gives 4. The next save gets past
  // the leftover and moves 4 to the backup.
  WriteText(saves / "run.json.tmp", "{\"wave\": 5");
  EXPECT_EQ((*SaveStore::Load("run"))["wave"], 4);
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 5}}));
  EXPECT_EQ((*SaveStore::Load("run"))["wave"], 5);
  EXPECT_EQ(json::parse(ReadText(saves / "run.json.bak"))["wave"], 4);
}

TEST_F(Saves, KeysThatWouldNameAPathAreRefused) {
  // The vector type is spelled out because literals and strings are mixed. The key with an
  // embedded NUL needs its length of 5, or the string would end at "nul".
  for (std::string key : std::vector<std::string>{"", ".", "..", "../escape", "a/b", "/abs", "a\\b", ".hidden",
                          std::string("nul\0x", 5), "tab\there", "new\nline", std::string(101, 'k')}) {
    SCOPED_TRACE(key);
    LogCapture log;
    EXPECT_FALSE(SaveStore::Save(key, {{"x", 1}}));
    EXPECT_FALSE(SaveStore::Load(key).has_value());
    EXPECT_TRUE(log.Contains("refused", LogLevel::Error));
  }
  // "../escape" taken from `saves` would land in the data directory; the second check looks one
  // level higher.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.json"));
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.json"));
}

TEST_F(Saves, FailedWriteKeepsThePreviousSave) {
  ASSERT_TRUE(SaveStore::Save("run", {{"wave", 7}}));
  // A directory in the temporary file's place blocks the write. The first save must come before
  // this, since it creates `saves`.
  std::filesystem::create_directory(saves / "run.json.tmp");
  LogCapture log;
  EXPECT_FALSE(SaveStore::Save("run", {{"wave", 8}}));
  EXPECT_TRUE(log.Contains("previous file stays", LogLevel::Error));
  EXPECT_EQ((*SaveStore::Load("run"))["wave"], 7);
}

// Plain TEST, because the fixture would set a data directory. Unlike preferences, which then live
// in memory, a save without one fails.
TEST(SavesWithoutDataDir, AreRefusedWithAnError) {
  TestRuntime t;
  LogCapture log;
  EXPECT_FALSE(SaveStore::Save("run", {{"a", 1}}));
  EXPECT_TRUE(log.Contains("no data directory", LogLevel::Error));
}

}  // namespace
