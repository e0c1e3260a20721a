#pragma once
// The engine log: information, warning and error lines over SDL_Log, capturable in tests.
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <class... A> static void Debug(const A&... a) { Write(LogLevel::Debug, Join(a...)); }
  template <class... A> static void Info(const A&... a) { Write(LogLevel::Info, Join(a...)); }
  template <class... A> static void Warning(const A&... a) { Write(LogLevel::Warning, Join(a...)); }
  template <class... A> static void Error(const A&... a) { Write(LogLevel::Error, Join(a...)); }

  // Lines below this level are dropped (debug lines are off unless asked for).
  static void SetMinLevel(LogLevel level);
  // Sends no line to SDL_Log (tests that expect errors keep their output readable).
  static void SetQuiet(bool quiet);

  template <class... A> static std::string Join(const A&... a) {
    std::ostringstream s;
    ((s << a), ...);
    return s.str();
  }
};

// Collects every log line written while it lives (thread-safe; nests).
class LogCapture {
 public:
  explicit LogCapture(bool passThrough = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  LogCapture* outer_;
  bool passThrough_;
};

}  // namespace engine
