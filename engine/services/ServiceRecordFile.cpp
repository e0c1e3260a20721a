/*
 * Appends JSON lines to the file given to Open, and drops them while no file is open. The mutex
 * covers both reopening and writing, so lines from several threads don't mix.
 */
#include "engine/services/ServiceRecordFile.h"

#include "engine/core/Log.h"

namespace engine {

void ServiceRecordFile::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  out_.close();
  // Error flags from the previous file, or from closing a stream that wasn't open, must not carry
  // over.
  out_.clear();
  path_ = file;
  reported_ = false;
  if (file.empty()) return;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::app | std::ios::binary);
  if (!out_) {
    Log::Error(file.string(), ": cannot open the analytics record for appending");
    reported_ = true;
  }
}

void ServiceRecordFile::Append(const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a caller's text is replaced rather than throwing from a logging call.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  if (!out_.is_open()) return;
  out_ << text << '\n';
  out_.flush();
  // One error is logged per opened file, not one per line.
  if (!out_ && !reported_) {
    Log::Error(path_.string(), ": writing the analytics record failed");
    reported_ = true;
  }
}

}  // namespace engine
