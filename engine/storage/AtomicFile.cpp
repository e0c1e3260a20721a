#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/FileOps.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

bool WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ops.Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::string> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

// Writes and syncs a whole file, then reads it back: a write that reported success but landed
// only partly (a full disk on some file systems, a failing card) must not become the save.
// Nothing is left behind on failure.
bool WriteSynced(FileOps& ops, const fs::path& path, std::string_view bytes, std::string& error) {
  int fd = ops.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create '" + path.string() + "': " + Reason();
    return false;
  }
  bool ok = WriteAll(ops, fd, bytes) && ops.Fsync(fd) == 0;
  if (!ok) error = "cannot write '" + path.string() + "': " + Reason();
  if (ops.Close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close '" + path.string() + "': " + Reason();
  }
  if (ok) {
    auto landed = ReadAll(path);
    if (!landed || *landed != bytes) {
      ok = false;
      // Appended, not concatenated: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + string.
      error.assign("'").append(path.string()).append("' does not hold what was written");
    }
  }
  if (!ok) ops.Unlink(path.c_str());
  return ok;
}

// A rename is only durable once the directory that holds it is synced.
void SyncDirectory(FileOps& ops, const fs::path& dir) {
  int fd = ops.Open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  ops.Fsync(fd);
  ops.Close(fd);
}

bool HoldsObject(const std::string& bytes) {
  try {
    return nlohmann::json::parse(bytes).is_object();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// Keeps the previous file as the backup, without ever leaving the primary missing: the backup
// becomes a second name of the same file, which the coming rename then leaves alone. Only a
// good file replaces the backup: a damaged primary (never read since it broke) must not push
// out the last good copy.
void KeepBackup(FileOps& ops, const fs::path& path) {
  auto current = ReadAll(path);
  if (!current) return;
  if (!HoldsObject(*current)) {
    Log::Warning("storage: replacing damaged '", path.string(), "'; the backup stays as it was");
    return;
  }
  fs::path bak = AtomicFile::BackupOf(path);
  fs::path bakTmp = bak;
  bakTmp += ".tmp";
  ops.Unlink(bakTmp.c_str());
  bool made = ops.Link(path.c_str(), bakTmp.c_str()) == 0;
  if (!made) {
    // File systems without hard links: copy.
    std::string error;
    made = WriteSynced(ops, bakTmp, *current, error);
  }
  if (!made || ops.Rename(bakTmp.c_str(), bak.c_str()) != 0) {
    Log::Warning("storage: could not keep a backup of '", path.string(), "': ", Reason());
    ops.Unlink(bakTmp.c_str());
  }
}

std::string Timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool MoveAsideNow(FileOps& ops, const fs::path& path) {
  fs::path aside = path;
  aside += ".corrupt-" + Timestamp();
  std::error_code ec;
  for (int i = 1; fs::exists(aside, ec); ++i) {
    aside = path;
    aside += ".corrupt-" + Timestamp() + "-" + std::to_string(i);
  }
  if (ops.Rename(path.c_str(), aside.c_str()) != 0) {
    Log::Error("storage: could not move damaged '", path.string(), "' aside: ", Reason());
    return false;
  }
  Log::Error("storage: kept the damaged file as '", aside.string(), "'");
  return true;
}

enum class Outcome { Missing, Good, Damaged };

Outcome TryRead(const fs::path& path, nlohmann::ordered_json& out) {
  auto bytes = ReadAll(path);
  if (!bytes) return Outcome::Missing;
  try {
    out = nlohmann::ordered_json::parse(*bytes);
  } catch (const nlohmann::ordered_json::exception& e) {
    Log::Error("storage: '", path.string(), "' is damaged (", e.what(), ")");
    return Outcome::Damaged;
  }
  if (!out.is_object()) {
    Log::Error("storage: '", path.string(), "' holds ", out.type_name(), ", not an object");
    return Outcome::Damaged;
  }
  return Outcome::Good;
}

}  // namespace

bool AtomicFile::MoveAside(const fs::path& path, FileOps& ops) { return MoveAsideNow(ops, path); }

fs::path AtomicFile::BackupOf(const fs::path& path) {
  fs::path p = path;
  p += ".bak";
  return p;
}

fs::path AtomicFile::TempOf(const fs::path& path) {
  fs::path p = path;
  p += ".tmp";
  return p;
}

bool AtomicFile::Write(const fs::path& path, std::string_view bytes, FileOps& ops) {
  std::string error;
  fs::path tmp = TempOf(path);
  if (!WriteSynced(ops, tmp, bytes, error)) {
    Log::Error("storage: saving '", path.string(), "' failed, the previous file stays: ", error);
    return false;
  }
  KeepBackup(ops, path);
  if (ops.Rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("storage: saving '", path.string(), "' failed, the previous file stays: rename: ",
               Reason());
    ops.Unlink(tmp.c_str());
    return false;
  }
  SyncDirectory(ops, path.parent_path());
  return true;
}

std::optional<nlohmann::ordered_json> AtomicFile::ReadObject(const fs::path& path, FileOps& ops) {
  nlohmann::ordered_json value;
  Outcome primary = TryRead(path, value);
  if (primary == Outcome::Good) return value;
  if (primary == Outcome::Damaged) MoveAsideNow(ops, path);
  fs::path bak = BackupOf(path);
  Outcome backup = TryRead(bak, value);
  if (backup == Outcome::Good) {
    Log::Warning("storage: using the backup '", bak.string(), "'");
    return value;
  }
  if (backup == Outcome::Damaged) MoveAsideNow(ops, bak);
  if (primary == Outcome::Damaged || backup == Outcome::Damaged)
    Log::Error("storage: nothing usable in '", path.string(), "'; starting from defaults");
  return std::nullopt;
}

}  // namespace engine
