#pragma once
// Small settings by key (ints, floats, strings), kept in memory and written through to one
// JSON file at every change. Without a file it only keeps them in memory.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/FileOps.h"

namespace engine {

class PrefsStore {
 public:
  PrefsStore() = default;
  // Loads `file` (or its backup) if there is one.
  explicit PrefsStore(std::filesystem::path file, FileOps& ops = FileOps::Real());

  // A key holding another type reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file now. False when it could not be written (logged; the old file stays).
  bool Save();
  const std::filesystem::path& file() const { return file_; }
  // Every key and value, for state dumps.
  const nlohmann::json& All() const { return values_; }

 private:
  void Set(const std::string& key, nlohmann::json value);
  std::filesystem::path file_;
  FileOps* ops_ = &FileOps::Real();
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
