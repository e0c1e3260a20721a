#pragma once
// Files that survive a crash at any point: a write goes to a temporary file that is synced and
// renamed over the old one, which stays behind as the backup; a read that finds a damaged file
// keeps it aside and falls back to the backup.
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/FileOps.h"

namespace engine {

class AtomicFile {
 public:
  // Replaces `path` with `bytes`. The previous file is kept as `<path>.bak`. On failure the
  // error is logged, false is returned and the previous file is untouched.
  static bool Write(const std::filesystem::path& path, std::string_view bytes,
                    FileOps& ops = FileOps::Real());

  // The JSON object in `path`, else in its backup. A file that is not a JSON object (corrupt,
  // truncated) is logged and renamed to `<path>.corrupt-<time>`. Empty when neither holds an
  // object; a missing file is not an error. Members keep the order the file gives them.
  static std::optional<nlohmann::ordered_json> ReadObject(const std::filesystem::path& path,
                                                          FileOps& ops = FileOps::Real());

  // Renames `path` to `<path>.corrupt-<time>` (logged); false if that fails.
  static bool MoveAside(const std::filesystem::path& path, FileOps& ops = FileOps::Real());

  static std::filesystem::path BackupOf(const std::filesystem::path& path);
  static std::filesystem::path TempOf(const std::filesystem::path& path);
};

}  // namespace engine
