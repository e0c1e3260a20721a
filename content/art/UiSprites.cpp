/*
 * Draws interface sprites from signed distances, which are negative inside a shape. Each maker
 * passes Draw a function that gets a pixel's position and sets its brightness and alpha; Draw runs
 * it over the picture and packs the bytes into a sprite. Cover turns a distance into a soft edge
 * one pixel wide, so distances must be in pixels, and shapes given as fractions are first
 * multiplied by the size. Brightness is grey, leaving the colour to whoever tints the sprite.
 */
#include "content/art/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace content::art {

namespace {

using engine::Sprite;
using engine::Texture2D;

// Coverage of a shape given by its signed distance (negative inside), over one pixel.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A size x size sprite whose pixel (x, y) has brightness and alpha from `shade`.
std::shared_ptr<Sprite> Draw(int w, int h, const std::function<void(float x, float y, float& v, float& a)>& shade,
                             const char* name) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A pixel the function leaves alone stays white and fully transparent.
      float v = 1, a = 0;
      // The half offsets sample the middle of the pixel, which is what Cover's half-pixel ramp
      // assumes.
      shade(x + 0.5f, y + 0.5f, v, a);
      uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  auto tex = Texture2D::Create(w, h, px.data());
  tex->name = name;
  auto sprite = Sprite::Create(tex);
  sprite->name = name;
  return sprite;
}

// Signed distance to a rounded box centred at (cx, cy) with half size (hx, hy) and radius r.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
  // Measures to a box shrunk by r on each side, then takes r off again, which rounds the corners.
  // Outside, ox and oy give the distance; inside, both are zero and the nearer side counts. The
  // radius should not exceed either half size.
  float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Signed distance to the triangle a-b-c (any winding).
float Triangle(float px, float py, const float a[2], const float b[2], const float c[2]) {
  const float* v[3] = {a, b, c};
  float best = 1e9f, sign = 1;
  int inside = 0;
  for (int i = 0; i < 3; ++i) {
    const float* p0 = v[i];
    const float* p1 = v[(i + 1) % 3];
    float ex = p1[0] - p0[0], ey = p1[1] - p0[1], wx = px - p0[0], wy = py - p0[1];
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
    // The cross product tells which side of the edge the point is on. Three equal signs mean
    // inside, whichever way the corners run. No two corners may coincide, as the projection
    // divides by the edge's squared length.
    inside += (ex * wy - ey * wx) > 0 ? 1 : -1;
  }
  if (inside == 3 || inside == -3) sign = -1;
  return sign * best;
}

}  // namespace

std::shared_ptr<Sprite> MakeRoundedTile(int radius, int rim, float rimShade) {
  // Radius 16 gives a 36 pixel tile with borders of 18, so each corner's curve lies wholly within
  // its own slice. The half size stops half a pixel short of the picture's edge, leaving room for
  // the soft edge.
  const int size = radius * 2 + 4;
  const float c = size / 2.0f, half = size / 2.0f - 0.5f;
  auto s = Draw(size, size, [&](float x, float y, float& v, float& a) {
    float d = RoundedBox(x, y, c, c, half, half, static_cast<float>(radius));
    a = Cover(d);
    // The rim is the outermost `rim` pixels inside the edge, blended into the face.
    float face = Cover(d + static_cast<float>(rim));
    // Brightness runs from rimShade at the edge to 1 on the face, passing the midpoint `rim`
    // pixels in.
    v = rimShade + (1 - rimShade) * face;
  }, "RoundedTile");
  float b = static_cast<float>(radius + 2);
  s->border = engine::Vec4(b, b, b, b);
  return s;
}

std::shared_ptr<Sprite> MakeDisc(int size) {
  // One pixel is kept free all round so the soft edge is not cut off by the picture's border.
  const float c = size / 2.0f, r = size / 2.0f - 1;
  return Draw(size, size, [&](float x, float y, float& v, float& a) {
    v = 1;
    a = Cover(Disc(x, y, c, c, r));
  }, "Disc");
}

std::shared_ptr<Sprite> MakeAdBadge(int size) {
  const float c = size / 2.0f, r = size / 2.0f - 1;
  const float k = static_cast<float>(size);
  // The triangle points right. Its tip is farther from the centre than its flat side, which puts
  // the centroid at 0.51 of the width and makes it look centred.
  const float a0[2] = {0.40f * k, 0.28f * k}, a1[2] = {0.40f * k, 0.72f * k}, a2[2] = {0.74f * k, 0.5f * k};
  return Draw(size, size, [&](float x, float y, float& v, float& a) {
    float disc = Cover(Disc(x, y, c, c, r));
    float tri = Cover(Triangle(x, y, a0, a1, a2));
    a = disc;
    v = 1 - 0.85f * tri;  // a dark triangle on the tinted disc
  }, "AdBadge");
}

std::shared_ptr<Sprite> MakeStar(bool filled, int size) {
  const float c = size / 2.0f, outer = size / 2.0f - 2, inner = outer * 0.45f;
  float pts[10][2];
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps 36 degrees, even points on the outer radius and odd ones on the
    // inner. At size 64 these are 30 and 13.5.
    float ang = static_cast<float>(M_PI) / 2 + i * static_cast<float>(M_PI) / 5;
    float rr = (i % 2 == 0) ? outer : inner;
    pts[i][0] = c + rr * std::cos(ang);
    pts[i][1] = c + rr * std::sin(ang);
  }
  const float centre[2] = {c, c};
  return Draw(size, size, [&](float x, float y, float& v, float& a) {
    float d = 1e9f;
    for (int i = 0; i < 10; ++i) d = std::min(d, Triangle(x, y, centre, pts[i], pts[(i + 1) % 10]));
    v = 1;
    a = filled ? Cover(d) : Cover(std::abs(d + 2.5f) - 2.5f);
  }, filled ? "StarFilled" : "StarEmpty");
}

std::shared_ptr<Sprite> MakeChevron(int size) {
  const float k = static_cast<float>(size);
  return Draw(size, size, [&](float x, float y, float& v, float& a) {
    // Two thick strokes meeting at the left point.
    auto seg = [&](float x0, float y0, float x1, float y1) {
      float ex = x1 - x0, ey = y1 - y0, wx = x - x0, wy = y - y0;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      // Taking off 0.09 of the size makes each stroke 0.18 wide with round ends, and these ends
      // close the joint where the strokes meet.
      return std::hypot(wx - ex * t, wy - ey * t) - 0.09f * k;
    };
    float d = std::min(seg(0.34f * k, 0.5f * k, 0.64f * k, 0.8f * k), seg(0.34f * k, 0.5f * k, 0.64f * k, 0.2f * k));
    v = 1;
    a = Cover(d);
  }, "Chevron");
}

std::shared_ptr<Sprite> MakePadlock(int size) {
  const float k = static_cast<float>(size);
  return Draw(size, size, [&](float x, float y, float& v, float& a) {
    // The body reaches from 0.12 to 0.6 of the height, and the shackle's ring is centred on that
    // top edge, so the two parts touch.
    float body = RoundedBox(x, y, 0.5f * k, 0.36f * k, 0.3f * k, 0.24f * k, 0.06f * k);
    float ring = std::abs(Disc(x, y, 0.5f * k, 0.6f * k, 0.17f * k)) - 0.055f * k;
    // The larger of two distances keeps only what lies in both shapes, here the ring and
    // everything above 0.6.
    ring = std::max(ring, 0.6f * k - y);  // only the upper half of the shackle
    float hole = Disc(x, y, 0.5f * k, 0.38f * k, 0.06f * k);
    a = Cover(std::min(body, ring));
    // The keyhole is darkened to 0.2 rather than cut out, so alpha stays full there and the tint
    // still shows.
    v = 1 - 0.8f * Cover(hole) * Cover(body);
  }, "Padlock");
}

}  // namespace content::art
