/*
 * Draws icons, tiles and flags from signed distances: a shape function gives a point's distance to
 * the outline, negative inside, and simple shapes are joined with U and trimmed with Cut. ShapeOf
 * picks the function for a name, MakeIcon scales its result to pixels, Cover turns that into
 * alpha, and Paint runs a per-pixel callback and wraps the texture in a sprite. Icons and flags
 * work in 0..1 units, tiles directly in pixels. RegisterControlSprites ties these makers to asset
 * keys through factories.
 */
#include "content/art/ControlIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/art/UiSprites.h"
#include "engine/assets/AssetRegistry.h"

namespace content::art {

namespace {

using engine::Sprite;
using engine::Texture2D;

float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distances in icon units (0..1, y up).
float Box(float x, float y, float cx, float cy, float hx, float hy, float r = 0) {
  // hx and hy are half sizes that include the rounding: the core shrinks by r here and the final -
  // r grows it back. With hx 0.24 and r 0.05, a point 0.24 out sideways gives qx 0.05 and a
  // distance of 0. r must not exceed the smaller half size.
  float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Ring(float x, float y, float cx, float cy, float r, float w) { return std::abs(Disc(x, y, cx, cy, r)) - w; }
float Segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  float ex = bx - ax, ey = by - ay, px = x - ax, py = y - ay;
  // Clamping the projection to 0..1 keeps the nearest point on the segment and gives round ends of
  // radius w. The two ends must differ, since their squared distance is the divisor.
  float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  return std::hypot(px - ex * t, py - ey * t) - w;
}
float Tri(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  float d = std::min({Segment(x, y, ax, ay, bx, by, 0), Segment(x, y, bx, by, cx, cy, 0), Segment(x, y, cx, cy, ax, ay, 0)});
  auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
  float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
  // All three cross products share a sign inside the triangle; accepting both signs lets callers
  // list the corners clockwise or counter-clockwise.
  bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  return inside ? -d : d;
}
float U(float a, float b) { return std::min(a, b); }
// Removes b from a. Order matters when nesting: whatever is joined with U after a Cut isn't cut,
// and several icons below rely on that.
float Cut(float a, float b) { return std::max(a, -b); }
// An arc of the ring from angle a0 to a1 (radians, counter-clockwise).
float Arc(float x, float y, float cx, float cy, float r, float w, float a0, float a1) {
  // atan2 gives -pi to pi and the loop only lifts the angle, so a0 should be at least -pi. With a0
  // -1.2 and a1 3.3, a point at -3.0 becomes 3.28 and counts as on the arc.
  float a = std::atan2(y - cy, x - cx);
  while (a < a0) a += 6.2831853f;
  if (a <= a1) return Ring(x, y, cx, cy, r, w);
  // Past the ends, the nearest part is one of two discs of radius w centred on the arc's ends,
  // which makes round caps.
  float e0 = Disc(x, y, cx + r * std::cos(a0), cy + r * std::sin(a0), w);
  float e1 = Disc(x, y, cx + r * std::cos(a1), cy + r * std::sin(a1), w);
  return std::min(e0, e1);
}

using Shape = std::function<float(float x, float y)>;

float Trash(float x, float y) {
  float can = Cut(Box(x, y, 0.5f, 0.4f, 0.24f, 0.3f, 0.05f), U(Box(x, y, 0.42f, 0.4f, 0.025f, 0.2f), Box(x, y, 0.58f, 0.4f, 0.025f, 0.2f)));
  return U(U(can, Box(x, y, 0.5f, 0.76f, 0.32f, 0.04f, 0.02f)), Box(x, y, 0.5f, 0.83f, 0.09f, 0.05f, 0.02f));
}

// A fist seen from the front: four knuckles over a closed palm and a thumb across it.
float Fist(float x, float y) {
  float palm = Box(x, y, 0.5f, 0.42f, 0.24f, 0.2f, 0.08f);
  float knuckles = 1e9f;
  // Knuckles sit 0.12 apart and are 0.11 wide, so neighbours keep a 0.01 gap; their lower ends at
  // 0.56 overlap the palm's top at 0.62.
  for (int i = 0; i < 4; ++i) knuckles = U(knuckles, Box(x, y, 0.32f + i * 0.12f, 0.66f, 0.055f, 0.1f, 0.05f));
  float fist = U(palm, knuckles);
  fist = Cut(fist, Segment(x, y, 0.3f, 0.52f, 0.62f, 0.52f, 0.02f));
  return U(fist, Segment(x, y, 0.24f, 0.38f, 0.56f, 0.38f, 0.055f));
}
// The flag icon's pole and cloth, shared by the team icon and the team flags.
float FlagPole(float x, float y) { return U(Box(x, y, 0.24f, 0.5f, 0.035f, 0.4f, 0.02f), Disc(x, y, 0.24f, 0.9f, 0.06f)); }
float FlagCloth(float x, float y) {
  // Shifting the sampled y bends the box. The sine is zero at x 0.26, the cloth's left edge, so
  // the cloth stays put at the pole. MakeFlag's fold shade uses the same 0.26 and 9 to follow the
  // wave.
  float wave = 0.04f * std::sin((x - 0.26f) * 9.0f);
  return Box(x, y - wave, 0.52f, 0.66f, 0.26f, 0.17f, 0.02f);
}

Shape ShapeOf(const std::string& n) {
  if (n == "Pause") return [](float x, float y) { return U(Box(x, y, 0.36f, 0.5f, 0.09f, 0.3f, 0.03f), Box(x, y, 0.64f, 0.5f, 0.09f, 0.3f, 0.03f)); };
  if (n == "Play") return [](float x, float y) { return Tri(x, y, 0.32f, 0.2f, 0.32f, 0.8f, 0.8f, 0.5f) - 0.02f; };
  if (n == "Time") return [](float x, float y) {
    return U(Ring(x, y, 0.5f, 0.5f, 0.33f, 0.05f), U(Segment(x, y, 0.5f, 0.5f, 0.5f, 0.72f, 0.045f), Segment(x, y, 0.5f, 0.5f, 0.66f, 0.42f, 0.045f)));
  };
  if (n == "BuilderMode") return [](float x, float y) {
    float d = 1e9f;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // Odd rows shift by about half the 0.25 pitch to stagger the bricks: centres start at 0.2
        // in the outer rows and 0.32 in the middle one.
        float off = row % 2 ? 0.12f : 0.0f;
        float cx = 0.2f + off + col * 0.25f, cy = 0.25f + row * 0.25f;
        if (cx > 0.85f) continue;
        d = U(d, Box(x, y, cx, cy, 0.11f, 0.1f, 0.02f));
      }
    return d;
  };
  if (n == "DeleteOne") return [](float x, float y) { return Trash(x, y); };
  if (n == "DeleteAll") return [](float x, float y) {
    float s = 0.78f;
    // Shrinking divides the coordinates by s and multiplies the distance by s again; without the
    // second step distances would come out too large and the edge harder than Cover's one pixel.
    float a = Trash((x - 0.02f) / s, (y - 0.0f) / s) * s;
    float b = Cut(Trash((x - 0.2f) / s, (y - 0.2f) / s) * s, Box(x, y, 0.3f, 0.4f, 0.26f, 0.4f));
    return U(a, b);
  };
  if (n == "Setting") return [](float x, float y) {  // home
    float roof = Tri(x, y, 0.14f, 0.5f, 0.86f, 0.5f, 0.5f, 0.86f) - 0.02f;
    float body = Cut(Box(x, y, 0.5f, 0.33f, 0.26f, 0.2f, 0.02f), Box(x, y, 0.5f, 0.24f, 0.07f, 0.12f, 0.02f));
    return U(roof, body);
  };
  if (n == "HideUI") return [](float x, float y) {  // an eye
    // max keeps the overlap of two large discs, a lens between y 0.37 and 0.63. The pupil is
    // joined after the hole is cut, or the hole would remove it.
    float eye = std::max(Disc(x, y, 0.5f, 0.18f, 0.45f), Disc(x, y, 0.5f, 0.82f, 0.45f));
    return U(Cut(eye, Disc(x, y, 0.5f, 0.5f, 0.16f)), Disc(x, y, 0.5f, 0.5f, 0.09f));
  };
  if (n == "Tutorial") return [](float x, float y) {  // a question mark
    float hook = Arc(x, y, 0.5f, 0.62f, 0.17f, 0.055f, -1.2f, 3.3f);
    return U(U(hook, Segment(x, y, 0.56f, 0.47f, 0.5f, 0.36f, 0.055f)), Disc(x, y, 0.5f, 0.2f, 0.065f));
  };
  if (n == "CamFollow") return [](float x, float y) {  // a camera with a cross through it
    float cam = U(Box(x, y, 0.46f, 0.5f, 0.24f, 0.17f, 0.04f), Tri(x, y, 0.68f, 0.5f, 0.88f, 0.68f, 0.88f, 0.32f));
    // A bar of half width 0.08 is cut out and one of 0.04 drawn in it, which leaves a clear margin
    // of 0.04 on both sides; in a single colour the bar would otherwise vanish into the camera.
    cam = Cut(cam, Segment(x, y, 0.15f, 0.15f, 0.85f, 0.85f, 0.08f));
    return U(cam, Segment(x, y, 0.15f, 0.15f, 0.85f, 0.85f, 0.04f));
  };
  if (n == "AttackAll") return [](float x, float y) {  // crossed swords
    float a = U(Segment(x, y, 0.2f, 0.2f, 0.8f, 0.8f, 0.05f), Segment(x, y, 0.22f, 0.4f, 0.4f, 0.22f, 0.045f));
    float b = U(Segment(x, y, 0.8f, 0.2f, 0.2f, 0.8f, 0.05f), Segment(x, y, 0.78f, 0.4f, 0.6f, 0.22f, 0.045f));
    return U(a, b);
  };
  if (n == "Tool") return [](float x, float y) {  // a wrench
    float head = Cut(Disc(x, y, 0.66f, 0.66f, 0.2f), U(Box(x, y, 0.76f, 0.76f, 0.08f, 0.08f), Disc(x, y, 0.66f, 0.66f, 0.08f)));
    return U(head, Segment(x, y, 0.22f, 0.22f, 0.58f, 0.58f, 0.08f));
  };
  if (n == "LockDrag") return [](float x, float y) {
    float body = Cut(Box(x, y, 0.5f, 0.36f, 0.27f, 0.21f, 0.05f), Box(x, y, 0.5f, 0.36f, 0.035f, 0.08f, 0.03f));
    float shackle = std::max(Arc(x, y, 0.5f, 0.6f, 0.17f, 0.05f, 0.0f, 3.1416f), -Box(x, y, 0.5f, 0.45f, 0.5f, 0.1f));
    return U(U(body, shackle), U(Segment(x, y, 0.33f, 0.56f, 0.33f, 0.6f, 0.05f), Segment(x, y, 0.67f, 0.56f, 0.67f, 0.6f, 0.05f)));
  };
  if (n == "Rotate") return [](float x, float y) {  // arrows left and right
    float top = U(Segment(x, y, 0.22f, 0.64f, 0.7f, 0.64f, 0.05f), Tri(x, y, 0.66f, 0.8f, 0.66f, 0.48f, 0.88f, 0.64f));
    // The top arrow turned half a circle about the centre: (x, y) becomes (1 - x, 1 - y), as
    // (0.22, 0.64) becomes (0.78, 0.36). Change both together.
    float bottom = U(Segment(x, y, 0.3f, 0.36f, 0.78f, 0.36f, 0.05f), Tri(x, y, 0.34f, 0.52f, 0.34f, 0.2f, 0.12f, 0.36f));
    return U(top, bottom);
  };
  if (n == "Attack") return [](float x, float y) { return Fist(x, y); };
  if (n == "AutoAttack") return [](float x, float y) {  // a fist inside a looping arrow
    float loop = U(Arc(x, y, 0.5f, 0.5f, 0.38f, 0.045f, 0.5f, 5.6f), Tri(x, y, 0.78f, 0.52f, 0.98f, 0.52f, 0.88f, 0.3f));
    return U(loop, Fist((x - 0.5f) / 0.55f + 0.5f, (y - 0.5f) / 0.55f + 0.5f) * 0.55f);
  };
  if (n == "Sit") return [](float x, float y) {  // a chair
    float back = Box(x, y, 0.32f, 0.62f, 0.05f, 0.26f, 0.03f);
    float seat = Box(x, y, 0.5f, 0.44f, 0.23f, 0.05f, 0.03f);
    float legs = U(Box(x, y, 0.32f, 0.26f, 0.045f, 0.16f, 0.02f), Box(x, y, 0.68f, 0.26f, 0.045f, 0.16f, 0.02f));
    return U(U(back, seat), legs);
  };
  if (n == "Dance") return [](float x, float y) {  // two beamed notes
    float heads = U(Disc(x, y, 0.3f, 0.26f, 0.1f), Disc(x, y, 0.66f, 0.34f, 0.1f));
    float stems = U(Segment(x, y, 0.38f, 0.27f, 0.38f, 0.78f, 0.035f), Segment(x, y, 0.74f, 0.35f, 0.74f, 0.86f, 0.035f));
    float beams = U(Segment(x, y, 0.38f, 0.76f, 0.74f, 0.84f, 0.06f), Segment(x, y, 0.38f, 0.62f, 0.74f, 0.7f, 0.04f));
    return U(U(heads, stems), beams);
  };
  if (n == "WalkStraight") return [](float x, float y) {  // an arrow on with speed lines behind
    float arrow = U(Segment(x, y, 0.4f, 0.5f, 0.7f, 0.5f, 0.07f), Tri(x, y, 0.62f, 0.74f, 0.62f, 0.26f, 0.9f, 0.5f));
    float lines = U(U(Segment(x, y, 0.12f, 0.68f, 0.3f, 0.68f, 0.035f), Segment(x, y, 0.06f, 0.5f, 0.3f, 0.5f, 0.035f)),
                    Segment(x, y, 0.12f, 0.32f, 0.3f, 0.32f, 0.035f));
    return U(arrow, lines);
  };
  if (n == "Team") return [](float x, float y) { return U(FlagPole(x, y), FlagCloth(x, y)); };
  if (n == "LockCamera") return [](float x, float y) {  // a camera with a target mark over it
    float cam = U(Box(x, y, 0.44f, 0.42f, 0.26f, 0.18f, 0.04f), Tri(x, y, 0.68f, 0.42f, 0.9f, 0.6f, 0.9f, 0.24f));
    cam = Cut(cam, Disc(x, y, 0.4f, 0.42f, 0.08f));
    return U(cam, U(Disc(x, y, 0.28f, 0.74f, 0.08f), Disc(x, y, 0.54f, 0.74f, 0.08f)));
  };
  if (n == "Claim") return [](float x, float y) {  // an open hand reaching down
    float palm = Box(x, y, 0.5f, 0.6f, 0.2f, 0.16f, 0.06f);
    float fingers = 1e9f;
    for (int i = 0; i < 4; ++i) {
      float fx = 0.35f + i * 0.1f;
      fingers = U(fingers, Segment(x, y, fx, 0.5f, fx, 0.2f + (i == 0 || i == 3 ? 0.06f : 0.0f), 0.04f));
    }
    return U(U(palm, fingers), Segment(x, y, 0.28f, 0.62f, 0.16f, 0.42f, 0.045f));
  };
  if (n == "Shoot") return [](float x, float y) {  // a crosshair
    float ring = Ring(x, y, 0.5f, 0.5f, 0.28f, 0.045f);
    float ticks = U(U(Segment(x, y, 0.5f, 0.06f, 0.5f, 0.3f, 0.04f), Segment(x, y, 0.5f, 0.7f, 0.5f, 0.94f, 0.04f)),
                    U(Segment(x, y, 0.06f, 0.5f, 0.3f, 0.5f, 0.04f), Segment(x, y, 0.7f, 0.5f, 0.94f, 0.5f, 0.04f)));
    return U(U(ring, ticks), Disc(x, y, 0.5f, 0.5f, 0.06f));
  };
  if (n == "DropWeapon") return [](float x, float y) {  // an arrow down onto the ground
    float arrow = U(Segment(x, y, 0.5f, 0.86f, 0.5f, 0.44f, 0.07f), Tri(x, y, 0.28f, 0.5f, 0.72f, 0.5f, 0.5f, 0.24f));
    return U(arrow, Box(x, y, 0.5f, 0.12f, 0.34f, 0.04f, 0.02f));
  };
  if (n == "ActiveToggle") return [](float x, float y) {  // a power sign
    return U(Arc(x, y, 0.5f, 0.46f, 0.3f, 0.055f, -0.9f, 4.04f), Segment(x, y, 0.5f, 0.5f, 0.5f, 0.88f, 0.055f));
  };
  if (n == "ActiveWeapon") return [](float x, float y) {  // a sword with a spark
    float sword = U(Segment(x, y, 0.26f, 0.26f, 0.78f, 0.78f, 0.055f), Segment(x, y, 0.18f, 0.38f, 0.38f, 0.18f, 0.045f));
    sword = U(sword, Segment(x, y, 0.12f, 0.12f, 0.26f, 0.26f, 0.05f));
    float spark = U(Segment(x, y, 0.8f, 0.2f, 0.8f, 0.44f, 0.03f), Segment(x, y, 0.68f, 0.32f, 0.92f, 0.32f, 0.03f));
    return U(sword, spark);
  };
  if (n == "AutoShooting") return [](float x, float y) {  // three rounds side by side
    float d = 1e9f;
    for (int i = 0; i < 3; ++i) {
      float cx = 0.28f + i * 0.22f;
      d = U(d, U(Box(x, y, cx, 0.36f, 0.075f, 0.2f, 0.02f), Disc(x, y, cx, 0.6f, 0.075f)));
      // The groove reaches 0.1 to each side of cx while the next round's edge is 0.145 away, so
      // cutting the running total marks only this round.
      d = Cut(d, Box(x, y, cx, 0.24f, 0.1f, 0.012f));
    }
    return d;
  };
  if (n == "Close") return [](float x, float y) {
    return U(Segment(x, y, 0.25f, 0.25f, 0.75f, 0.75f, 0.07f), Segment(x, y, 0.75f, 0.25f, 0.25f, 0.75f, 0.07f));
  };
  return [](float x, float y) { return Disc(x, y, 0.5f, 0.5f, 0.35f); };
}

// Calls shade once per pixel, at the pixel's centre, from y 0 upwards. The colour starts as white
// with zero alpha, so a shade that sets only alpha gives a white icon, and one that returns early
// leaves the pixel clear.
std::shared_ptr<Sprite> Paint(int w, int h, const std::function<void(float, float, float*)>& shade, const std::string& name) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c[4] = {1, 1, 1, 0};
      shade(x + 0.5f, y + 0.5f, c);
      uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
    }
  auto tex = Texture2D::Create(w, h, px.data());
  tex->name = name;
  auto sprite = Sprite::Create(tex);
  sprite->name = name;
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> MakeIcon(const std::string& name, int size) {
  Shape shape = ShapeOf(name);
  float s = static_cast<float>(size);
  // The shape is sampled in 0..1 units and its distance multiplied by s to get the pixels Cover
  // expects, so edges are equally sharp at every size.
  return Paint(size, size, [&](float x, float y, float* c) { c[3] = Cover(shape(x / s, y / s) * s); }, "Icon_" + name);
}

std::shared_ptr<Sprite> MakeColouredTile(const engine::Color& face, int size) {
  // Half a pixel is held back, so the outermost pixel centres lie on the edge with coverage 0.5:
  // at size 132 they are 65.5 from the centre, and half is 65.5.
  const float r = size * 0.2f, c = size / 2.0f, half = size / 2.0f - 0.5f;
  auto sprite = Paint(size, size, [&](float x, float y, float* out) {
    float d = Box(x, y, c, c, half, half, r);
    // Coverage of the same tile shrunk by 2 pixels: 1 deeper than 2.5 pixels, 0 in the rim, where
    // the face drops to 0.65 of its brightness.
    float inner = Cover(d + 2);
    float shade = 0.65f + 0.35f * inner;
    out[0] = face.r * shade;
    out[1] = face.g * shade;
    out[2] = face.b * shade;
    out[3] = Cover(d) * face.a;
  }, "Tile");
  // The slice border takes in the rounded corner and the rim, so stretching the middle distorts
  // neither: size 150 gives r 30 and b 32.
  float b = r + 2;
  sprite->border = engine::Vec4(b, b, b, b);
  return sprite;
}

const std::vector<std::pair<const char*, uint32_t>>& TeamFlagColours() {
  static const std::vector<std::pair<const char*, uint32_t>> teams = {
      {"none", 0xd9dce1}, {"red", 0xe5484d}, {"yellow", 0xf5c542}, {"green", 0x46a758}, {"zombie", 0x7f8f6a}};
  return teams;
}

std::shared_ptr<Sprite> MakeFlag(const engine::Color& cloth, int size) {
  float s = static_cast<float>(size);
  const engine::Color pole = engine::Math::ColorFromHex(0xc8ccd4);
  return Paint(size, size, [&](float x, float y, float* c) {
    float u = x / s, v = y / s;
    float dCloth = FlagCloth(u, v) * s, dPole = FlagPole(u, v) * s;
    float onCloth = Cover(dCloth), onPole = Cover(dPole);
    // A darker rim and a fold shade, so a light flag still reads on a light tile.
    float shade = (0.62f + 0.38f * Cover(dCloth + 3)) * (0.9f + 0.1f * std::cos((u - 0.26f) * 9.0f));
    float a = onCloth + onPole * (1 - onCloth);
    if (a <= 0) return;
    for (int i = 0; i < 3; ++i) {
      float clothC = cloth[i] * shade, poleC = pole[i];
      // Dividing by the alpha gives straight colour. With cloth 0.5 and no pole, a is 0.5 and the
      // shaded cloth colour comes back whole instead of half dark. The cloth's own alpha isn't
      // used.
      c[i] = (clothC * onCloth + poleC * onPole * (1 - onCloth)) / std::max(a, 1e-3f);
    }
    c[3] = a;
  }, "Flag");
}

void RegisterControlSprites() {
  auto& assets = engine::AssetRegistry::Current();
  // Names here must match those in ShapeOf exactly, or the key is registered with the plain disc.
  for (const char* n : {"Pause", "Play", "Time", "BuilderMode", "DeleteAll", "DeleteOne", "Setting", "HideUI", "Tutorial",
                        "CamFollow", "AttackAll", "Tool", "LockDrag", "Rotate", "Close", "Attack", "AutoAttack", "Sit",
                        "Dance", "WalkStraight", "Team", "LockCamera", "Claim", "Shoot", "DropWeapon", "ActiveToggle",
                        "ActiveWeapon", "AutoShooting"}) {
    std::string name = n;
    // The factory holds its own copy of the name, which it needs if it runs after this loop step
    // has ended.
    assets.RegisterObject("Sprites/Icons/" + name, [name] { return MakeIcon(name); });
  }
  for (auto& [team, colour] : TeamFlagColours()) {
    engine::Color c = engine::Math::ColorFromHex(colour);
    assets.RegisterObject(std::string("Sprites/Flags/") + team, [c] { return MakeFlag(c); });
  }
  assets.RegisterObject("Sprites/Control/Off", [] { return MakeColouredTile(engine::Math::ColorFromHex(0x3a4150), 150); });
  assets.RegisterObject("Sprites/Control/On", [] { return MakeColouredTile(engine::Math::ColorFromHex(0xf0a030), 150); });
}

}  // namespace content::art
