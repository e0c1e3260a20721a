#pragma once
// The run's record of what was sent to analytics and attribution: one JSON object per line in
// `<data>/analytics.jsonl`, appended whole (safe from any thread), so a run can be read back.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine {

class ServiceRecordFile {
 public:
  // Where lines go from now on; an empty path keeps them off disk.
  void Open(const std::filesystem::path& file);
  void Append(const nlohmann::ordered_json& line);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::mutex mutex_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool reported_ = false;
};

}  // namespace engine
