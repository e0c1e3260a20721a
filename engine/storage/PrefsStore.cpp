/*
 * Keeps preferences in one JSON object that is filled once at construction and then serves every
 * read. Changes go through Set or the delete methods, which alter memory first and then rewrite
 * the whole file through Save. A failed write therefore leaves the new value readable in memory.
 */
#include "engine/storage/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

PrefsStore::PrefsStore(std::filesystem::path file, FileOps& ops) : file_(std::move(file)), ops_(&ops) {
  auto loaded = AtomicFile::ReadObject(file_, *ops_);
  if (!loaded) return;
  // Entries skipped here stay in the file until the next Save rewrites it from values_.
  for (auto& [key, value] : loaded->items()) {
    if (value.is_number() || value.is_string())
      values_[key] = value;
    else
      Log::Error("prefs: '", file_.string(), "': key '", key, "' holds ", value.type_name(),
                 ", not a number or a string; ignored");
  }
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  // The type must match, not just the key: a stored 1.0 is a float, so GetInt returns the default
  // for it.
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void PrefsStore::Set(const std::string& key, nlohmann::json value) {
  if (key.empty()) {
    Log::Error("prefs: refused an empty key");
    return;
  }
  auto it = values_.find(key);
  // JSON numbers compare by value, so 1 equals 1.0; the type check lets SetFloat(1) still replace
  // an integer 1. An unchanged value costs no write.
  if (it != values_.end() && *it == value && it->type() == value.type()) return;
  values_[key] = std::move(value);
  Save();
}

void PrefsStore::SetInt(const std::string& key, int value) { Set(key, value); }
// Stored as a double so the file keeps it a float even when it is whole (1.0, not 1).
void PrefsStore::SetFloat(const std::string& key, float value) { Set(key, static_cast<double>(value)); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) Save();
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_ = nlohmann::json::object();
  Save();
}

bool PrefsStore::Save() {
  // A store without a file has nothing to write, which counts as success.
  if (file_.empty()) return true;
  return AtomicFile::Write(file_, values_.dump(2) + "\n", *ops_);
}

}  // namespace engine
