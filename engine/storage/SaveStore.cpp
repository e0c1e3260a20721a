/*
 * Maps a key to a JSON file in the current Storage's saves folder and reads or writes it through
 * AtomicFile. Save, Load, KeepAside and Delete get their path from FileFor, where an empty path
 * means the request was refused and already logged. Has makes the same checks itself, so a mere
 * question logs nothing.
 */
#include "engine/storage/SaveStore.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

// The file for `key`, or empty (logged) when there is none to be had.
std::filesystem::path FileFor(const std::string& key, const char* action) {
  if (!SaveStore::IsValidKey(key)) {
    std::string shown;
    // Control characters would garble the log line, so "a", newline, "b" is shown as "a?b". The
    // unsigned type keeps bytes from 0x80 up from counting as below 0x20.
    for (unsigned char c : key) shown += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    Log::Error("save store: refused to ", action, " key '", shown, "': not a plain name");
    return {};
  }
  Storage& s = Storage::Current();
  if (!s.HasDataDir()) {
    Log::Error("save store: cannot ", action, " '", key, "': no data directory set");
    return {};
  }
  return s.SaveDir() / (key + ".json");
}

}  // namespace

bool SaveStore::IsValidKey(const std::string& key) {
  // Refusing a leading dot rules out ".." and hidden names; the character set below rules out path
  // separators, so a key cannot leave the saves folder.
  if (key.empty() || key.size() > 100 || key[0] == '.') return false;
  for (unsigned char c : key) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || c == '.' || c == ' ';
    if (!plain) return false;
  }
  return true;
}

bool SaveStore::Save(const std::string& key, const nlohmann::ordered_json& object) {
  auto file = FileFor(key, "save");
  if (file.empty()) return false;
  if (!object.is_object()) {
    Log::Error("save store: '", key, "': refused to save ", object.type_name(), ", not an object");
    return false;
  }
  std::error_code ec;
  // SetDataDir creates only the data directory, so the saves folder is made here when first
  // needed.
  std::filesystem::create_directories(file.parent_path(), ec);
  return AtomicFile::Write(file, object.dump(2) + "\n", Storage::Current().files());
}

std::optional<nlohmann::ordered_json> SaveStore::Load(const std::string& key) {
  auto file = FileFor(key, "load");
  if (file.empty()) return std::nullopt;
  return AtomicFile::ReadObject(file, Storage::Current().files());
}

bool SaveStore::Has(const std::string& key) {
  if (!IsValidKey(key) || !Storage::Current().HasDataDir()) return false;
  std::error_code ec;
  auto file = Storage::Current().SaveDir() / (key + ".json");
  // The backup counts because Load falls back to it. Contents are not parsed, so Load may still
  // come back empty after a true here.
  return std::filesystem::exists(file, ec) || std::filesystem::exists(AtomicFile::BackupOf(file), ec);
}

bool SaveStore::KeepAside(const std::string& key) {
  auto file = FileFor(key, "set aside");
  if (file.empty()) return false;
  std::error_code ec;
  // The main file goes first, so a second call without a save in between sets the backup aside.
  if (std::filesystem::exists(file, ec)) return AtomicFile::MoveAside(file, Storage::Current().files());
  auto backup = AtomicFile::BackupOf(file);
  if (std::filesystem::exists(backup, ec)) return AtomicFile::MoveAside(backup, Storage::Current().files());
  return false;
}

bool SaveStore::Delete(const std::string& key) {
  auto file = FileFor(key, "delete");
  if (file.empty()) return false;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::remove(AtomicFile::BackupOf(file), ec);
  return !ec;
}

}  // namespace engine
