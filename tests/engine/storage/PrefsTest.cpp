// Preferences: typed values by key, written through at once, and never lost to a crash or a
// damaged file.
#include <gtest/gtest.h>

#include "StorageFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/Storage.h"
#include "support/TestRuntime.h"

using namespace engine;
using namespace testing_support;

namespace {

struct PrefsFiles : testing::Test {
  TempDir dir;
  std::filesystem::path file = dir.path() / "prefs.json";
  PrefsStore Reopen() { return PrefsStore(file); }
};

TEST_F(PrefsFiles, RoundTripThroughTheStaticAccessors) {
  {
    TestRuntime t;
    ASSERT_TRUE(Prefs::SetDataDir(dir.path()));
    EXPECT_EQ(Prefs::GetInt("SoundOn", 1), 1);
    Prefs::SetInt("SoundOn", 0);
    Prefs::SetFloat("Volume", 0.35f);
    Prefs::SetFloat("Whole", 2.0f);
    Prefs::SetString("Name", "K\xc3\xa4the \"quoted\"");
    Prefs::SetInt("Gone", 5);
    Prefs::DeleteKey("Gone");
  }
  // Written through: a fresh runtime finds it all without any explicit save.
  TestRuntime t;
  Prefs::SetDataDir(dir.path());
  EXPECT_EQ(Prefs::GetInt("SoundOn", 1), 0);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.35f);
  EXPECT_EQ(Prefs::GetFloat("Whole"), 2.0f);
  EXPECT_EQ(Prefs::GetString("Name"), "K\xc3\xa4the \"quoted\"");
  EXPECT_FALSE(Prefs::HasKey("Gone"));
  // Another type under the key reads as the default.
  EXPECT_EQ(Prefs::GetInt("Volume", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("SoundOn", -1), -1);
  EXPECT_EQ(Prefs::GetString("SoundOn", "d"), "d");
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("SoundOn"));
  EXPECT_TRUE(Reopen().All().empty());
}

TEST_F(PrefsFiles, WithoutADataDirectoryTheyLiveInMemory) {
  TestRuntime t;
  Prefs::SetInt("A", 3);
  EXPECT_EQ(Prefs::GetInt("A"), 3);
  EXPECT_TRUE(Prefs::DataDir().empty());
}

TEST_F(PrefsFiles, DamagedPrimaryFallsBackToTheBackup) {
  {
    PrefsStore p(file);
    p.SetInt("Level", 1);
    p.SetInt("Level", 2);  // the file with Level 1 is now the backup
  }
  WriteText(file, "{\"Level\": 2, \"Coi");  // torn
  LogCapture log;
  PrefsStore p = Reopen();
  EXPECT_EQ(p.GetInt("Level"), 1);
  EXPECT_TRUE(log.Contains("prefs.json", LogLevel::Error));
  auto aside = FilesStartingWith(dir.path(), "prefs.json.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(dir.path() / aside[0]), "{\"Level\": 2, \"Coi");
  // The next write makes a good primary again.
  p.SetInt("Level", 3);
  EXPECT_EQ(Reopen().GetInt("Level"), 3);
}

TEST_F(PrefsFiles, DamageWithoutBackupGivesDefaults) {
  // Each way a file can go bad; none is fatal, each is reported and kept aside.
  for (std::string bad : {std::string("{\"a\": 1"), std::string(""), std::string("[1, 2]"),
                          std::string("\x00\x01\x02garbage", 10)}) {
    SCOPED_TRACE(bad);
    std::filesystem::remove(dir.path() / "prefs.json.bak");
    WriteText(file, bad);
    LogCapture log;
    EXPECT_TRUE(Reopen().All().empty());
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.json.corrupt-").size(), 4u);
}

TEST_F(PrefsFiles, ValuesOfTheWrongTypeAreReportedAndSkipped) {
  WriteText(file, R"({"Good": 4, "Bad": [1], "AlsoBad": true})");
  LogCapture log;
  PrefsStore p = Reopen();
  EXPECT_EQ(p.GetInt("Good"), 4);
  EXPECT_FALSE(p.HasKey("Bad"));
  EXPECT_TRUE(log.Contains("'Bad'", LogLevel::Error));
  EXPECT_TRUE(log.Contains("'AlsoBad'", LogLevel::Error));
}

TEST_F(PrefsFiles, KillBetweenWriteAndRenameLosesNothingCommitted) {
  {
    PrefsStore p(file);
    p.SetInt("Coins", 120);
  }
  // A crash after the new file was written but before it replaced the old one.
  WriteText(dir.path() / "prefs.json.tmp", "{\"Coins\": 999, \"Half");
  PrefsStore p = Reopen();
  EXPECT_EQ(p.GetInt("Coins"), 120);
  p.SetInt("Coins", 130);
  EXPECT_EQ(Reopen().GetInt("Coins"), 130);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
}

TEST_F(PrefsFiles, FailedWriteKeepsThePreviousFile) {
  PrefsStore p(file);
  p.SetInt("Coins", 10);
  std::string before = ReadText(file);
  // The temporary file cannot be created (a directory sits in its place; root ignores modes).
  std::filesystem::create_directory(dir.path() / "prefs.json.tmp");
  LogCapture log;
  p.SetInt("Coins", 20);
  EXPECT_TRUE(log.Contains("prefs.json", LogLevel::Error));
  EXPECT_FALSE(p.Save());
  EXPECT_EQ(ReadText(file), before);
  EXPECT_EQ(p.GetInt("Coins"), 20);  // still in memory; written once writing works again
  std::filesystem::remove(dir.path() / "prefs.json.tmp");
  EXPECT_TRUE(p.Save());
  EXPECT_EQ(Reopen().GetInt("Coins"), 20);
}

}  // namespace
