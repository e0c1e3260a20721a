// The saved record across runs: round trip, damaged files and failed writes, and the flags.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "sandbox/GameData/PrefInfo.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/SandboxFixture.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestRuntime;

namespace {

// Each test gets its own directory and catalogue. Every Run builds a new runtime on them, so
// progress passes from one run to the next only through the files, while a change to config stands
// for a new release of the catalogue.
struct Saves : testing::Test {
  TempDir dir;
  std::shared_ptr<ConfigSO> config = sandbox_test::MakeConfig();

  fs::path File() const { return dir.path() / "saves" / "UserData.json"; }
  fs::path Backup() const { return dir.path() / "saves" / "UserData.json.bak"; }
  // Counts the damaged files that were set aside. The iterator throws if the saves directory does
  // not exist, so a save or WriteFile has to come first.
  int Aside() const {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir.path() / "saves"))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
  }
  // One run of the game: a save manager comes up, `play` runs on it, the run ends.
  template <class F> void Run(F play) {
    TestRuntime t;
    // A failed assertion leaves only Run, without calling play; the test that called it goes on.
    ASSERT_TRUE(engine::Prefs::SetDataDir(dir.path()));
    t.rt().BeginBuild();  // the configuration is set before the manager wakes, as a scene does
    auto* save = engine::SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
    save->config = config;
    t.rt().EndBuild();
    t.Frames(1);
    ASSERT_EQ(SaveManager::instance.Get(), save);
    play(*save);
  }
  void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is closed and complete before the next line runs.
    std::ofstream(p) << text;
  }
};

}  // namespace

TEST_F(Saves, AnUnlockSurvivesARestartEvenIfTheCatalogueLaterLocksIt) {
  Run([](SaveManager& s) {
    EXPECT_FALSE(s.userData.ItemUnlock(TypeObject::builder, "objects", 1));
    s.userData.OnBuy(TypeObject::builder, "objects", 1);
    s.userData.OnUnlockMap(1);
  });
  config->itemDatas[1].groups[0].items[1]->isLock = true;
  Run([](SaveManager& s) {
    EXPECT_TRUE(s.userData.ItemUnlock(TypeObject::builder, "objects", 1));
    EXPECT_TRUE(s.userData.maps.at(1).isUnlock);
    // Loading a complete record and merging the catalogue into it leaves nothing to write.
    EXPECT_FALSE(s.HasUnsavedChanges());
  });
}

TEST_F(Saves, ADamagedSaveIsKeptAsideAndTheBackupUsed) {
  Run([](SaveManager& s) { s.userData.OnBuy(TypeObject::builder, "objects", 1); });  // first save
  // The backup is older than the file, so the checks below ask for the item bought in the first
  // run and not for the map unlocked in this one.
  Run([](SaveManager& s) { s.userData.OnUnlockMap(1); });                           // second: a backup exists
  // The first text breaks off and does not parse; the second parses but has a word where a number
  // belongs. Both have to lead to the backup.
  for (const char* damage : {"{\"items\": ", R"({"items": {"4": {"objects": {"1": "unlocked"}}}})"}) {
    WriteFile(File(), damage);
    int asideBefore = Aside();
    // Opened before the run, so that it catches what is logged while the manager loads.
    engine::LogCapture log;
    Run([](SaveManager& s) {
      EXPECT_TRUE(s.userData.ItemUnlock(TypeObject::builder, "objects", 1)) << "the backup's progress";
    });
    EXPECT_EQ(Aside(), asideBefore + 1) << damage;
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0) << "never silent";
    // Put a good primary back for the next case.
    Run([](SaveManager& s) { s.SaveUserData(); });
  }
}

TEST_F(Saves, WithFileAndBackupUnusableTheRunStartsFreshAndKeepsBoth) {
  // The file is valid JSON of the wrong shape and the backup is no JSON at all, so each fails at a
  // different stage and both are set aside, which makes the count 2.
  WriteFile(File(), R"({"items": 3})");
  WriteFile(Backup(), "not json");
  engine::LogCapture log;
  Run([](SaveManager& s) {
    EXPECT_FALSE(s.userData.ItemUnlock(TypeObject::builder, "objects", 1));
    // The crate is unlocked in the catalogue, so even a fresh record has it.
    EXPECT_TRUE(s.userData.ItemUnlock(TypeObject::builder, "objects", 0));
  });
  EXPECT_EQ(Aside(), 2);
  EXPECT_TRUE(log.Contains("starting a fresh one", engine::LogLevel::Error));
}

TEST_F(Saves, AFailedWriteKeepsTheUnlockAndIsRetriedAtTheNextSave) {
  // A directory where the store writes its temporary file makes every write fail, even as root.
  fs::path blocker = dir.path() / "saves" / "UserData.json.tmp";
  Run([&](SaveManager& s) {
    s.SaveUserData();
    // The entry inside keeps the directory from being removed or replaced as an empty one could
    // be.
    fs::create_directories(blocker / "x");
    engine::LogCapture log;
    s.userData.OnBuy(TypeObject::builder, "objects", 1);
    EXPECT_TRUE(log.Contains("next save writes it again", engine::LogLevel::Error));
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_TRUE(s.userData.ItemUnlock(TypeObject::builder, "objects", 1)) << "kept in memory";
    fs::remove_all(blocker);
    // Unlocking a map saves the whole record, so the item whose write failed goes to disk with it;
    // the next run proves that from the file.
    s.userData.OnUnlockMap(1);
    EXPECT_FALSE(s.HasUnsavedChanges());
  });
  Run([](SaveManager& s) { EXPECT_TRUE(s.userData.ItemUnlock(TypeObject::builder, "objects", 1)); });
}

TEST_F(Saves, ASecondSaveManagerRemovesOnlyItself) {
  Run([](SaveManager& s) {
    auto* other = engine::SceneObject::Create("Other");
    auto* second = other->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::instance.Get(), &s);
    // The extra component is gone once a frame has run, while its object stays alive because it
    // may carry other components.
    engine::Runtime::Current().RunFrame(1.0f / 60);
    EXPECT_TRUE(other->IsAlive());
    EXPECT_EQ(other->GetComponent<SaveManager>(), nullptr);
    (void)second;
  });
}

TEST_F(Saves, FirstTimeFlagsAreSetOnceAndSurviveARestart) {
  Run([](SaveManager&) {
    EXPECT_FALSE(PrefInfo::IsSpawnTut());
    EXPECT_FALSE(PrefInfo::IsRated());
    PrefInfo::SetSpawnTut();
    PrefInfo::SetRated();
    EXPECT_TRUE(PrefInfo::IsSpawnTut());
    engine::Runtime::Current().RunFrame(1.0f / 60);  // prefs reach the disk at the end of a frame
    engine::Prefs::Save();
  });
  Run([](SaveManager&) {
    EXPECT_TRUE(PrefInfo::IsSpawnTut());
    EXPECT_TRUE(PrefInfo::IsRated());
    // A flag that was not set still reads false, so the flags do not share one stored value.
    EXPECT_FALSE(PrefInfo::IsControlGun());
  });
}
