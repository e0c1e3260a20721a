// Progress survives the process being killed at any moment: a child unlocks things and says
// so once each save has returned; it is killed with SIGKILL at random points, a thousand
// times, and after every kill whatever it said is on disk and loads cleanly. The child is a
// fork of this process rather than a new program: under the sanitizers, loading a program and
// its libraries took half of every life, and it is the saves that the kills are for.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveStore.h"
#include "sandbox/GameData/KillTestChild.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/GameData/UserData.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestRuntime;

namespace {

struct Said {
  std::set<std::tuple<int, std::string, int>> items;
  std::set<int> maps;
  int pref = -1;

  void Take(const std::string& line) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "item") {
      int category = 0, index = 0;
      std::string group;
      in >> category >> group >> index;
      items.emplace(category, group, index);
    } else if (what == "map") {
      int id = 0;
      in >> id;
      maps.insert(id);
    } else if (what == "pref") {
      in >> pref;
    } else {
      ADD_FAILURE() << "the child said '" << line << "'";
    }
  }
};

// One life of the child: started, killed after it has said `lines` lines and `extra` more
// microseconds have passed (or when it ends by itself). True when it was killed.
bool Live(const fs::path& dir, int lines, int extraMicros, Said& said) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return false;
  }
  std::fflush(nullptr);  // nothing buffered here is written twice by the child
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    // _exit: the child leaves without this process's exit handlers (the test's report).
    ::_exit(kill_test::RunChild(dir, out[1]));
  }
  if (pid < 0) {
    ADD_FAILURE() << "fork";
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }
  ::close(out[1]);
  std::string pending;
  int seen = 0;
  bool ended = false;
  auto drain = [&](int timeoutMs) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) {
      ended = true;
      return;
    }
    pending.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      said.Take(pending.substr(0, nl));
      ++seen;
    }
  };
  // The guard only matters when the child hangs; it never waits on a healthy one.
  auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ended && seen < lines && std::chrono::steady_clock::now() < guard) drain(100);
  auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(extraMicros);
  while (!ended && std::chrono::steady_clock::now() < at) drain(0);
  bool killed = !ended && ::kill(pid, SIGKILL) == 0;
  while (!ended) drain(-1);  // what it said before it died is still in the pipe
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!killed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed by itself";
  }
  return killed && WIFSIGNALED(status);
}

// What a restart finds: everything said, loaded from the files themselves without a word of
// complaint (no backup used, nothing set aside).
void ExpectEverythingSaidIsThere(const fs::path& dir, const Said& said, int life) {
  TestRuntime t;
  engine::LogCapture log;
  ASSERT_TRUE(engine::Prefs::SetDataDir(dir));
  auto saved = engine::SaveStore::Load(SaveManager::kUserDataKey);
  if (said.items.empty() && said.maps.empty()) return;
  ASSERT_TRUE(saved) << "life " << life << ": no record";
  std::vector<std::string> errors;
  auto record = UserData::FromJson(*saved, errors);
  ASSERT_TRUE(record) << "life " << life << ": " << (errors.empty() ? "" : errors[0]);
  for (auto& [category, group, index] : said.items)
    ASSERT_TRUE(record->ItemUnlock(static_cast<TypeObject>(category), group, index))
        << "life " << life << ": lost " << group << " " << index;
  for (int id : said.maps) {
    auto it = record->maps.find(id);
    ASSERT_TRUE(it != record->maps.end() && it->second.isUnlock) << "life " << life << ": lost map " << id;
  }
  EXPECT_GE(engine::Prefs::GetInt("unlocks", -1), said.pref) << "life " << life;
  for (auto& line : log.Lines())
    ASSERT_LT(line.level, engine::LogLevel::Warning) << "life " << life << ": " << line.text;
  for (auto& e : fs::recursive_directory_iterator(dir))
    ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

}  // namespace

TEST(KillTest, EveryUnlockSaidSurvivesAThousandKills) {
  TempDir dir;
  std::mt19937 random(20261227);
  std::uniform_int_distribution<int> lines(0, 3), micros(0, 2000);
  Said said;
  int kills = 0;
  for (int life = 0; life < 1000; ++life) {
    int l = lines(random), m = micros(random);
    if (Live(dir.path(), l, m, said)) ++kills;
    ExpectEverythingSaidIsThere(dir.path(), said, life);
    if (HasFatalFailure()) return;
  }
  std::printf("kill test: %d kills, %zu items and %zu maps said\n", kills, said.items.size(), said.maps.size());
  EXPECT_GT(kills, 900);
}
