/*
 * Reads a screen size from text and shrinks a size to fit given bounds. Parsing is all or nothing:
 * one bad side rejects the whole text.
 */
#include "app/WindowSize.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

constexpr int kMaxSide = 16384;

bool ParseSide(const char* begin, const char* end, int& out) {
  if (begin == end || *begin == '+' || *begin == '-') return false;
  auto [at, ec] = std::from_chars(begin, end, out);
  // Leftover text fails, so "720p" and the second 'x' of "1x2x3" are refused.
  return ec == std::errc() && at == end && out >= 1 && out <= kMaxSide;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  WindowSize s;
  const char* p = text.data();
  if (!ParseSide(p, p + x, s.width) || !ParseSide(p + x + 1, p + text.size(), s.height)) return std::nullopt;
  return s;
}

WindowSize FitInside(WindowSize wanted, WindowSize usable) {
  if (usable.width <= 0 || usable.height <= 0) return wanted;
  if (wanted.width <= usable.width && wanted.height <= usable.height) return wanted;
  // The tighter side sets the scale: 1280x720 into 1000x700 takes 0.78125 and gives 1000x562. The
  // lower limit of 1 keeps a very thin shape from losing a side.
  double scale = std::min(static_cast<double>(usable.width) / wanted.width,
                          static_cast<double>(usable.height) / wanted.height);
  // Rounded down, so the result never spills over the bounds.
  return {std::max(1, std::min(usable.width, static_cast<int>(std::floor(wanted.width * scale)))),
          std::max(1, std::min(usable.height, static_cast<int>(std::floor(wanted.height * scale))))};
}

}  // namespace app
