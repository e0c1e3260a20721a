/*
 * Hands each line to the innermost LogCapture, which forwards it outward through the enclosing
 * captures, then to SDL_Log if the level and quiet settings allow. Captures push themselves onto a
 * global stack when built and pop when destroyed, so they must end in reverse order of creation.
 * gCaptureMutex guards that stack, and each capture's own mutex guards its lines.
 */
#include "engine/core/Log.h"

#include <SDL2/SDL_log.h>

#include <atomic>

namespace engine {

namespace {
std::mutex gCaptureMutex;
LogCapture* gCapture = nullptr;
std::atomic<int> gMinLevel{static_cast<int>(LogLevel::Info)};
std::atomic<bool> gQuiet{false};
}  // namespace

void Log::SetMinLevel(LogLevel level) { gMinLevel = static_cast<int>(level); }
void Log::SetQuiet(bool quiet) { gQuiet = quiet; }

void Log::Write(LogLevel level, std::string_view text) {
  bool toSdl = !gQuiet;
  {
    std::lock_guard lock(gCaptureMutex);
    // Capturing comes before the level test, so a Debug line is recorded even when the minimum is
    // Info. Only the innermost capture's passThrough_ counts.
    if (gCapture) {
      gCapture->Add(level, text);
      toSdl = toSdl && gCapture->passThrough_;
    }
  }
  if (static_cast<int>(level) < gMinLevel || !toSdl) return;
  std::string s(text);
  // The text is passed as a "%s" argument so that percent signs in it are not read as format
  // specifiers.
  switch (level) {
    case LogLevel::Debug: SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", s.c_str()); break;
    case LogLevel::Info: SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", s.c_str()); break;
    case LogLevel::Warning: SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", s.c_str()); break;
    case LogLevel::Error: SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", s.c_str()); break;
  }
}

LogCapture::LogCapture(bool passThrough) : passThrough_(passThrough) {
  std::lock_guard lock(gCaptureMutex);
  outer_ = gCapture;
  gCapture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(gCaptureMutex);
  gCapture = outer_;
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  }
  // Called after this capture's lock is released, so locks of two captures are not held together
  // here.
  if (outer_) outer_->Add(level, text);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
