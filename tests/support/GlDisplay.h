#pragma once
// A display for tests that draw through the real GL backend: offscreen by default, or a
// window (which the offscreen video driver also gives). Null with `why` set when the machine
// has no GL context to offer; the test then skips.
#include <memory>
#include <string>

#include "engine/render/Display.h"

namespace testing_support {

inline std::unique_ptr<engine::Display> OpenDisplay(int width, int height, std::string& why, bool window = false) {
  engine::DisplayOptions o;
  o.width = width;
  o.height = height;
  o.offscreen = !window;
  return engine::Display::Create(o, &why);
}

}  // namespace testing_support
