/*
 * Paints small RGBA pictures pixel by pixel on the CPU and wraps each buffer in a texture and a
 * sprite. The thumbnail picks a palette from the map id, then lays sky, sun or moon, far hills,
 * near hills and ground over one another, each later layer overwriting the colour before it. The
 * hand is instead one distance field turned into alpha. Nothing depends on the clock or a random
 * generator, so the same arguments give the same pixels.
 */
#include "content/art/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace content::art {

namespace {

using engine::Color;
using engine::Sprite;
using engine::Texture2D;

// The flags come last and default to false, so the grass entry can stop after its six colours.
struct Palette {
  Color skyTop, skyBottom, farHills, nearHills, ground, lip;
  bool night = false;
  bool dunes = false;
};

Palette PaletteFor(int mapId) {
  using engine::Math::ColorFromHex;
  // Adding 3 and taking the remainder again keeps negative ids in range: -1 gives -1, then 2, the
  // night palette.
  switch (((mapId % 3) + 3) % 3) {
    case 0:  // grass day
      return {ColorFromHex(0x5FA8E8), ColorFromHex(0xCDEBFA), ColorFromHex(0x9CC7A4), ColorFromHex(0x6FAE6A),
              ColorFromHex(0x6B4A2E), ColorFromHex(0x58B947)};
    case 1:  // desert
      return {ColorFromHex(0xF2A25C), ColorFromHex(0xFBE3B0), ColorFromHex(0xE3B57F), ColorFromHex(0xD89A5B),
              ColorFromHex(0xA8683A), ColorFromHex(0xE8C07A), false, true};
    default:  // night city
      return {ColorFromHex(0x0E1630), ColorFromHex(0x34406E), ColorFromHex(0x2A3358), ColorFromHex(0x1C2342),
              ColorFromHex(0x3A3D48), ColorFromHex(0x6C7282), true};
  }
}

// Alpha is set to 1 whatever the inputs hold, and t is not clamped here, so callers keep it within
// 0 to 1.
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A repeatable scatter value from 0 to 1 inclusive, made from the low 16 bits. The arithmetic is
// unsigned so that its overflow wraps.
float Hash(int x) {
  uint32_t h = static_cast<uint32_t>(x) * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Expects w * h * 4 bytes in RGBA order, bottom row first.
std::shared_ptr<Sprite> Finish(int w, int h, std::vector<uint8_t>& px, const std::string& name) {
  auto tex = Texture2D::Create(w, h, px.data());
  tex->name = name;
  auto sprite = Sprite::Create(tex);
  sprite->name = name;
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> MakeMapThumbnail(int mapId, int w, int h) {
  const Palette p = PaletteFor(mapId);
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  const float groundTop = h * 0.26f;  // y grows upwards: row 0 is the bottom
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = (x + 0.5f) / w, fy = (y + 0.5f) / h;
      // The lowest quarter stays the plain bottom colour and the blend fills the rest: fy 0.625
      // gives t 0.5.
      Color c = Mix(p.skyBottom, p.skyTop, std::clamp((fy - 0.25f) / 0.75f, 0.0f, 1.0f));
      // Sun or moon, upper right.
      const float d = std::hypot(fx * w - w * 0.78f, fy * h - h * 0.74f);
      // The distance above is measured in pixels rather than fractions, which keeps the disc round
      // when width and height differ.
      const float sunR = h * (p.night ? 0.08f : 0.11f);
      if (d < sunR) c = p.night ? Color{0.93f, 0.93f, 0.85f, 1} : Color{1.0f, 0.95f, 0.7f, 1};
      // About 0.15 percent of the pixels pass the threshold and become stars. The hills are
      // painted afterwards and cover those that fall behind them.
      if (p.night && Hash(x * 7919 + y * 104729) > 0.9985f && fy > 0.45f) c = {0.9f, 0.9f, 1.0f, 1};
      float farLine, nearLine;
      if (p.night) {
        // A skyline: blocks of varying height, with lit windows on the nearer row.
        const int farBlock = static_cast<int>(fx * 11), nearBlock = static_cast<int>(fx * 7 + 0.4f);
        // Truncation gives every pixel column of a block the same number, hence flat roofs. The
        // offsets 17 and 91 keep the two rows on different hash inputs. Far roofs stand 0.22 to
        // 0.5 of the height above the ground, near ones 0.1 to 0.32.
        farLine = groundTop + h * (0.22f + 0.28f * Hash(farBlock + 17));
        nearLine = groundTop + h * (0.1f + 0.22f * Hash(nearBlock + 91));
      } else {
        const float amp = p.dunes ? 0.06f : 0.09f;
        farLine = groundTop + h * (0.24f + amp * std::sin(fx * 7.0f + 1.3f) + 0.04f * std::sin(fx * 17.0f));
        nearLine = groundTop + h * (0.1f + amp * std::sin(fx * 4.3f + 0.4f) + 0.02f * std::sin(fx * 23.0f));
      }
      if (y < farLine) c = p.farHills;
      if (y < nearLine) {
        c = p.nearHills;
        if (p.night) {
          // Windows sit in cells of 10 by 12 pixels, filling columns 5 to 9 and rows 6 to 11.
          // Hashing the cell rather than the pixel lights a window as a whole.
          const int wx = static_cast<int>(fx * w) / 10, wy = y / 12;
          const bool window = (static_cast<int>(fx * w) % 10) > 4 && (y % 12) > 5;
          if (window && Hash(wx * 131 + wy * 71) > 0.55f) c = {0.98f, 0.85f, 0.45f, 1};
        }
      }
      // Ground darkens downwards, to three quarters of its colour at row 0. At height 270 it ends
      // at 70.2 and the lip then overwrites rows 59 to 70.
      if (y < groundTop) c = Mix(p.ground, p.ground * 0.75f, 1 - y / groundTop);
      if (y < groundTop && y >= groundTop - h * 0.045f) c = p.lip;
      uint8_t* o = &px[static_cast<size_t>((y * w + x) * 4)];
      o[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      o[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      o[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      o[3] = 255;
    }
  return Finish(w, h, px, "MapThumbnail_" + std::to_string(mapId));
}

std::shared_ptr<Sprite> MakeHand(int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
  const float s = static_cast<float>(size);
  // Signed distance to a capsule from (ax, ay) to (bx, by) of radius r, in unit coordinates.
  auto capsule = [](float x, float y, float ax, float ay, float bx, float by, float r) {
    // Projects the point onto the segment and clamps to its ends, which rounds them. The two ends
    // must differ, or the division is by zero.
    const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(wx - ex * t, wy - ey * t) - r;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / s, v = (y + 0.5f) / s;  // v grows upwards
      float d = capsule(u, v, 0.42f, 0.52f, 0.42f, 0.9f, 0.075f);         // index finger
      // The smaller of two distances joins the shapes, so finger, palm and thumb share one
      // outline.
      d = std::min(d, capsule(u, v, 0.5f, 0.22f, 0.58f, 0.42f, 0.2f));    // palm and fist
      d = std::min(d, capsule(u, v, 0.3f, 0.38f, 0.2f, 0.5f, 0.065f));    // thumb
      const float edge = 1.5f / s;
      // Alpha fades over 1.5 pixels centred on the edge, where it is one half.
      const float alpha = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
      // A darker outline keeps the white hand readable on a bright picture.
      const float shade = d > -0.022f ? 0.35f : 1.0f;
      uint8_t* o = &px[static_cast<size_t>((y * size + x) * 4)];
      o[0] = o[1] = o[2] = static_cast<uint8_t>(std::lround(shade * 255));
      o[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  return Finish(size, size, px, "Hand");
}

}  // namespace content::art
