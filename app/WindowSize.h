#pragma once
// The size of the game's screen: what `--size WxH` asks for, the landscape defaults, and a
// window's size fitted inside the part of the display that windows may use.
#include <optional>
#include <string>

namespace app {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// A window opens at this size unless told otherwise (a landscape phone at two thirds).
inline constexpr WindowSize kDefaultWindowSize{1280, 720};
// A headless run renders at this size unless told otherwise.
inline constexpr WindowSize kDefaultHeadlessSize{960, 540};

// "1280x720" (an 'x' or 'X' between two whole numbers, each 1 to 16384); nullopt otherwise.
std::optional<WindowSize> ParseWindowSize(const std::string& text);

// `wanted` scaled down, keeping its shape, until it fits inside `usable` (unchanged when it
// already fits or when `usable` is empty).
WindowSize FitInside(WindowSize wanted, WindowSize usable);

}  // namespace app
