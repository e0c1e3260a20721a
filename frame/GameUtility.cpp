/*
 * Collects helpers for angles, grid cells, interception, random numbers and number texts, together
 * with a cached lookup of the test-build switch. Angles are in degrees, and the grid and
 * interception methods work in the xz plane. The switch is loaded on first use, and
 * ResetSettingsCache forces the next read to load it again.
 */
#include "frame/GameUtility.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Random.h"
#include "engine/ui/EventSystem.h"
#include "frame/BuildSettingsAsset.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Cached once found (it empties with the registry that owns it); a missing resource is looked
// up again on every read.
std::weak_ptr<Tovak::Zeph::BuildSettingsAsset>& Settings() {
  static std::weak_ptr<Tovak::Zeph::BuildSettingsAsset> settings;
  return settings;
}
}  // namespace

bool GameUtility::ISTEST() {
  auto s = Settings().lock();
  if (!s) {
    s = Tovak::Zeph::BuildSettingsAsset::Load();
    Settings() = s;
  }
  // A missing resource means no test build, although a newly created asset defaults to true.
  return s && s->isTestBuild;
}

void GameUtility::ResetSettingsCache() { Settings().reset(); }

Vec3 GameUtility::GetVectorFromAngle(float angle) {
  float a = angle * engine::Math::kDeg2Rad;
  return Vec3(std::cos(a), std::sin(a), 0);
}

// atan2 yields -180 to 180, and negative results are moved up by a full turn: (0, -1) gives -90
// and so 270. A vector too short to have a direction gives 0.
static float AngleOf(float x, float y) {
  if (std::sqrt(x * x + y * y) < 1e-5f) return 0;
  float n = std::atan2(y, x) * engine::Math::kRad2Deg;
  if (n < 0) n += 360.0f;
  return n;
}

float GameUtility::GetAngleFromVector(const Vec3& dir) {
  if (glm::length(dir) < 1e-5f) return 0;
  return AngleOf(dir.x, dir.y);
}

// Measured from +x towards +z, so (0, 5, 1) gives 90. A vector straight up passes the length check
// here, but AngleOf sees (0, 0) and returns 0.
float GameUtility::GetAngleFromVectorZ(const Vec3& dir) {
  if (glm::length(dir) < 1e-5f) return 0;
  return AngleOf(dir.x, dir.z);
}

bool GameUtility::IsPointerOverUIObject() { return engine::EventSystem::current().IsPointerOverUI(); }

// Corrects by one turn at most before clamping. With limits of -80 and 80, 370 becomes 10, while
// 800 becomes 440 and ends at 80.
float GameUtility::ClampAngle(float lfAngle, float lfMin, float lfMax) {
  if (lfAngle < -360.0f) lfAngle += 360.0f;
  if (lfAngle > 360.0f) lfAngle -= 360.0f;
  return engine::Math::Clamp(lfAngle, lfMin, lfMax);
}

std::string GameUtility::GetRankText(int rank) {
  // Ranks below 1 have no ordinal of their own; "TH" reads least wrong.
  if (rank >= 1 && rank <= 3) return ranks[static_cast<size_t>(rank - 1)];
  return ranks[3];
}

int GameUtility::randomIntExcept(int min, int max, int except) {
  int r = engine::Random::Range(min, max - 1);
  if (r != except) return r;
  // When the draw hits `except`, the result moves ten away from it, limited to the range: with 0
  // to 100 and except 5, the candidates are 15 and 0.
  int up = std::min(std::max(except + 10, min), max);
  int down = std::min(std::max(except - 10, min), max);
  int first = engine::Random::Range(0, 2) == 0 ? up : down;
  int second = first == up ? down : up;
  if (first != except) return first;
  if (second != except) return second;
  // Clamping folded both back onto `except`: take the nearest other value in range.
  for (int d = 1; d <= max - min; ++d) {
    if (except + d <= max) return except + d;
    if (except - d >= min) return except - d;
  }
  return except;  // the range holds nothing else
}

// A quadratic Bezier curve from a to o with b as its control point; t = 0.5 gives a/4 + b/2 + o/4.
Vec3 GameUtility::CalculatePoint(float t, const Vec3& a, const Vec3& b, const Vec3& o) {
  float u = 1 - t;
  return u * u * a + 2 * u * t * b + t * t * o;
}

void GameUtility::GetCoordinateByPosition(const Vec3& pos, const Vec3& startPos, const Vec2& size,
                                          int rows, int cols, int& row, int& col) {
  // Set first so that each early return below reports -1 for both.
  row = -1;
  col = -1;
  if (size.x == 0 || size.y == 0 || !std::isfinite(size.x) || !std::isfinite(size.y)) return;
  // Has to precede the casts: they truncate towards zero, so an offset of -0.5 cells would
  // otherwise land in cell 0.
  if (pos.x < startPos.x || pos.z < startPos.z) return;
  // Rows run along z and use size.y, columns along x and use size.x. With the start at 0 and size
  // (2, 3), x = 5 and z = 7 give row 2, column 2.
  int r = static_cast<int>((pos.z - startPos.z) / size.y);
  int c = static_cast<int>((pos.x - startPos.x) / size.x);
  if (r > rows - 1 || c > cols - 1) return;
  row = r;
  col = c;
}

void GameUtility::GetPositionByCoordinate(const Vec3& startPos, const Vec2& size, int row, int col,
                                          Vec3& pos) {
  // Gives the corner of the cell nearest startPos, not its centre, at height 0.
  pos = Vec3(startPos.x + size.x * static_cast<float>(col), 0, startPos.z + size.y * static_cast<float>(row));
}

Vec3 GameUtility::GetCatchPoint(const Vec3& targetPosition, const Vec3& targetSpeed,
                                const Vec3& catcherPosition, float catcherSpeed) {
  Vec3 d = targetPosition - catcherPosition;
  d.y = 0;
  Vec3 v = targetSpeed;
  v.y = 0;
  // Solves |d + v*t| = catcherSpeed*t as a*t*t + b*t + c = 0. A resting target 10 away and a speed
  // of 5 give a = -25, b = 0, c = 100, hence roots -2 and 2, and t = 2.
  float a = glm::dot(v, v) - catcherSpeed * catcherSpeed;
  float b = 2 * glm::dot(v, d);
  float c = glm::dot(d, d);
  float t;
  if (std::fabs(a) < 1e-6f) {
    // At equal speeds the quadratic term vanishes and b*t + c = 0 remains. A target moving away
    // gives a negative t, which the check below turns into its current position.
    t = std::fabs(b) > 1e-6f ? -c / b : 0;
  } else {
    float disc = b * b - 4 * a * c;
    // No real interception: aim at where the target is now.
    if (disc < 0) return targetPosition;
    float s = std::sqrt(disc);
    // Against a slower target the roots have opposite signs, so the larger one is the time that
    // lies ahead.
    t = std::max((-b + s) / (2 * a), (-b - s) / (2 * a));
  }
  if (!std::isfinite(t) || t < 0) return targetPosition;
  return Vec3(targetPosition.x + v.x * t, targetPosition.y, targetPosition.z + v.z * t);
}

// Pads to three digits: 7 becomes 007, 42 becomes 042, and 1000 stays as it is.
std::string GameUtility::ToLevel(int level) {
  // Appending (not prepending) also keeps GCC 12's -O3 restrict warning quiet.
  std::string text = level < 10 ? "00" : level < 100 ? "0" : "";
  text += std::to_string(level);
  return text;
}

// Keeps one decimal, cut off instead of rounded, and drops it when it is zero: 12345 gives 12.3k,
// 10001 gives 10k and 2560000 gives 2.5M. The limits belong to the lower range, so 10000 is
// written in full and 1000000 as 1000k.
std::string GameUtility::NumberToText(int number) {
  if (number <= 10000) return std::to_string(number);
  if (number <= 1000000) {
    int whole = number / 1000, rest = number % 1000;
    if (rest >= 100) return std::to_string(whole) + "." + std::to_string(rest / 100) + "k";
    return std::to_string(whole) + "k";
  }
  int whole = number / 1000000, rest = number % 1000000;
  if (rest >= 100000) return std::to_string(whole) + "." + std::to_string(rest / 100000) + "M";
  return std::to_string(whole) + "M";
}

engine::Transform* GameUtility::FindChild(const std::string& childName, engine::Transform* t) {
  return t ? t->FindInDescendants(childName) : nullptr;
}
