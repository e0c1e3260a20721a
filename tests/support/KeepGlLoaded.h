#pragma once
// Mesa keeps a few allocations for the life of its driver; unloading the driver between tests
// (each display is the last GL user) would turn them into leaks with no module to blame. A test
// executable that opens displays includes this to keep the GL library loaded for the whole
// process, as the game keeps it for its whole run.
#include <SDL.h>
#include <gtest/gtest.h>

namespace testing_support {

class KeepGlLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};

inline const auto* const kKeepGlLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

}  // namespace testing_support
