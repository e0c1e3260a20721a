#pragma once
// A headless runtime for tests: manual clock, fixed seed, quiet log.
#include <filesystem>

#include "engine/core/Runtime.h"

namespace testing_support {

class TestRuntime {
 public:
  explicit TestRuntime(uint64_t seed = 1234);
  ~TestRuntime();
  engine::Runtime& rt() { return runtime_; }
  // Runs n frames of `dt` seconds each.
  void Frames(int n, float dt = 1.0f / 60.0f);
  // Runs frames until `seconds` of unscaled time have passed.
  void Seconds(float seconds, float dt = 1.0f / 60.0f);

 private:
  engine::Runtime runtime_;
};

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
