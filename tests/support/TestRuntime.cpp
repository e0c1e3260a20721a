/*
 * Steps an engine runtime in equal frames and gives tests scratch directories named by process id
 * and counter.
 */
#include "support/TestRuntime.h"

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <unistd.h>

namespace testing_support {

TestRuntime::TestRuntime(uint64_t seed) : runtime_(seed) {}
TestRuntime::~TestRuntime() = default;

void TestRuntime::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) runtime_.RunFrame(dt);
}

void TestRuntime::Seconds(float seconds, float dt) {
  // The small slack stops a quotient such as 30.000002 from rounding up to an extra frame.
  int n = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  Frames(n, dt);
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("zeph-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids get reused, so an earlier run may have left this directory behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
