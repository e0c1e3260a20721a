// A write of the preferences or of a save that fails or stops at any step, from any state the
// files can be left in, loads the last committed state afterwards and never leaves a damaged
// backup behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "support/TestRuntime.h"
#include "tests/engine/storage/StorageFiles.h"

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::TestRuntime;
using testing_support::WriteText;

namespace {

// Thrown to stop a write where it stands, as a killed process would.
struct Stopped {};

enum class Fault { Fail, DiskFull, Stop, ShortWrite };
const char* NameOf(Fault f) {
  switch (f) {
    case Fault::Fail: return "an I/O error";
    case Fault::DiskFull: return "a full disk";
    case Fault::Stop: return "a stop";
    case Fault::ShortWrite: return "a short write reported as whole";
  }
  return "?";
}

// The real file calls, with one of them (the `at`-th) going wrong. It notes when the new file
// was renamed over the primary: from that point on the write is the committed state.
class FaultyFiles : public engine::FileOps {
 public:
  void Arm(Fault f, int at, fs::path primary) {
    fault_ = f;
    at_ = at;
    calls_ = 0;
    primary_ = std::move(primary);
    committed = false;
  }
  int calls() const { return calls_; }
  bool committed = false;

  int Open(const char* p, int flags, int mode) override { return FailsNow() ? Fail() : FileOps::Open(p, flags, mode); }
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (!Hit()) return FileOps::Write(fd, data, size);
    if (fault_ == Fault::Fail || fault_ == Fault::DiskFull) return Fail();
    // Half of it lands; then the process stops, or the call claims the whole.
    FileOps::Write(fd, data, size / 2);
    if (fault_ == Fault::Stop) throw Stopped{};
    return static_cast<ssize_t>(size);
  }
  int Fsync(int fd) override { return FailsNow() ? Fail() : FileOps::Fsync(fd); }
  int Close(int fd) override {
    if (FailsNow()) {
      FileOps::Close(fd);  // a failed close still releases the descriptor
      return Fail();
    }
    return FileOps::Close(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (FailsNow()) return Fail();
    int r = FileOps::Rename(from, to);
    if (r == 0 && fs::path(to) == primary_) committed = true;
    return r;
  }
  int Link(const char* from, const char* to) override { return FailsNow() ? Fail() : FileOps::Link(from, to); }
  int Unlink(const char* p) override { return FailsNow() ? Fail() : FileOps::Unlink(p); }

 private:
  bool Hit() { return calls_++ == at_; }
  // A short write only lies about writes; any other call goes through.
  bool FailsNow() { return Hit() && fault_ != Fault::ShortWrite; }
  int Fail() {
    if (fault_ == Fault::Stop) throw Stopped{};
    errno = fault_ == Fault::DiskFull ? ENOSPC : EIO;
    return -1;
  }

  Fault fault_ = Fault::Fail;
  int at_ = -1;
  int calls_ = 0;
  fs::path primary_;
};

// The two stores the game writes through, seen the same way: a value under one key.
struct Store {
  virtual ~Store() = default;
  virtual fs::path Primary() const = 0;
  // Writes `value` through `ops`; the result when the store reports one.
  virtual std::optional<bool> Write(int value, engine::FileOps& ops) = 0;
  // What a fresh start finds; -1 for nothing.
  virtual int Load() = 0;
};

struct PrefsFile : Store {
  fs::path dir;
  explicit PrefsFile(fs::path d) : dir(std::move(d)) {}
  fs::path Primary() const override { return dir / "prefs.json"; }
  std::optional<bool> Write(int value, engine::FileOps& ops) override {
    engine::PrefsStore prefs(Primary(), ops);
    prefs.SetInt("step", value);
    return std::nullopt;  // SetInt writes through and keeps the outcome to itself
  }
  int Load() override { return engine::PrefsStore(Primary()).GetInt("step", -1); }
};

struct SaveFile : Store {
  TestRuntime runtime;
  fs::path dir;
  explicit SaveFile(fs::path d) : dir(std::move(d)) { engine::Storage::Current().SetDataDir(dir); }
  fs::path Primary() const override { return dir / "saves" / "Progress.json"; }
  std::optional<bool> Write(int value, engine::FileOps& ops) override {
    auto& storage = engine::Storage::Current();
    storage.SetFileOps(ops);
    struct Restore {
      ~Restore() { engine::Storage::Current().SetFileOps(engine::FileOps::Real()); }
    } restore;
    return engine::SaveStore::Save("Progress", {{"step", value}});
  }
  int Load() override {
    auto saved = engine::SaveStore::Load("Progress");
    return saved && (*saved)["step"].is_number_integer() ? (*saved)["step"].get<int>() : -1;
  }
};

// States a crash of an earlier run can leave. Each ends with 2 as the last committed value.
struct Start {
  const char* name;
  std::function<void(Store&, const fs::path& primary)> make;
};

void Commit(Store& s, int value) {
  engine::FileOps real;
  s.Write(value, real);
}

const std::vector<Start>& Starts() {
  static const std::vector<Start> starts = {
      {"a primary and its backup", [](Store& s, const fs::path&) {
         Commit(s, 1);
         Commit(s, 2);
       }},
      {"a leftover temporary file",
       [](Store& s, const fs::path& p) {
         Commit(s, 1);
         Commit(s, 2);
         WriteText(engine::AtomicFile::TempOf(p), "{\"step\": 9");
       }},
      {"only the backup",
       [](Store& s, const fs::path& p) {
         Commit(s, 2);
         Commit(s, 3);
         fs::remove(p);
       }},
      {"a damaged primary with a good backup",
       [](Store& s, const fs::path& p) {
         Commit(s, 1);
         Commit(s, 2);
         fs::copy_file(p, engine::AtomicFile::BackupOf(p), fs::copy_options::overwrite_existing);
         WriteText(p, "{\"step\": 3, \"tr");
       }},
  };
  return starts;
}

bool HoldsObjectOrIsMissing(const fs::path& p) {
  if (!fs::exists(p)) return true;
  auto doc = nlohmann::json::parse(ReadText(p), nullptr, false);
  return !doc.is_discarded() && doc.is_object();
}

template <class S> void EveryStepOfAWrite() {
  engine::LogCapture quiet;
  // How many file calls one write makes from each start state: every one of them is a step.
  for (const Start& start : Starts()) {
    int steps = 0;
    {
      TempDir dir;
      S store(dir.path());
      start.make(store, store.Primary());
      FaultyFiles counting;
      counting.Arm(Fault::Fail, -1, store.Primary());
      store.Write(3, counting);
      steps = counting.calls();
      ASSERT_GT(steps, 3) << start.name;
    }
    for (Fault fault : {Fault::Fail, Fault::DiskFull, Fault::Stop, Fault::ShortWrite}) {
      for (int at = 0; at < steps; ++at) {
        SCOPED_TRACE(std::string(start.name) + ", " + NameOf(fault) + " at file call " + std::to_string(at));
        TempDir dir;
        S store(dir.path());
        start.make(store, store.Primary());
        FaultyFiles ops;
        ops.Arm(fault, at, store.Primary());
        // Empty when the write stopped the process. Assigned from a named result: assigned straight
        // from the call, the optimised build was seen holding a value after the call threw.
        std::optional<bool> reported;
        try {
          const std::optional<bool> result = store.Write(3, ops);
          reported = result;
        } catch (const Stopped&) {
        }
        int expected = ops.committed ? 3 : 2;
        if (reported) {
          EXPECT_EQ(*reported, ops.committed) << "a write reported what did not happen";
        }

        EXPECT_TRUE(HoldsObjectOrIsMissing(engine::AtomicFile::BackupOf(store.Primary())))
            << "the backup was replaced by a damaged file";
        EXPECT_EQ(store.Load(), expected);
        // The next run's write goes through and the one after it finds it.
        Commit(store, 4);
        EXPECT_EQ(store.Load(), 4);
        EXPECT_TRUE(HoldsObjectOrIsMissing(engine::AtomicFile::BackupOf(store.Primary())));
      }
    }
  }
}

}  // namespace

TEST(CrashConsistency, PrefsLoadTheLastCommittedStateAfterAFaultAtAnyStep) { EveryStepOfAWrite<PrefsFile>(); }

TEST(CrashConsistency, SavesLoadTheLastCommittedStateAfterAFaultAtAnyStep) { EveryStepOfAWrite<SaveFile>(); }
