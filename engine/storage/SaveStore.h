#pragma once
// Saved game state: a JSON object under a key, one file per key in the data directory's
// saves folder, written crash-safe at once (what is reported saved is on disk). Keys are plain
// names, never paths. Members keep the order they were given in, both ways: a table keyed by
// level number stays in number order ("2" before "10") when it was written that way.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SaveStore {
 public:
  // False (logged) for a refused key, a value that is not an object, no data directory, or a
  // failed write (the previous save then stays).
  static bool Save(const std::string& key, const nlohmann::ordered_json& object);
  // The object saved under `key` (or its backup); empty when there is none or it is unusable.
  static std::optional<nlohmann::ordered_json> Load(const std::string& key);
  static bool Has(const std::string& key);
  // Sets the save under `key` aside (kept as `.corrupt-<time>`) for a caller that found it
  // unusable, so the next Load falls back to the backup; with only the backup left, sets the
  // backup aside. False when there was nothing to set aside or the rename failed.
  static bool KeepAside(const std::string& key);
  // Removes the save and its backup.
  static bool Delete(const std::string& key);

  // Letters, digits, space and . _ - only, not starting with a dot, at most 100 characters.
  static bool IsValidKey(const std::string& key);
};

}  // namespace engine
