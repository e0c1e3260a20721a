/*
 * Paints the item and category icons in code, without image files. Shapes are signed distance
 * functions that a Canvas turns into anti-aliased pixels, one over another, so the order of calls
 * in a drawing decides what covers what. Defs pairs each item title with a tile colour and a
 * painter, and Emblems maps category names to single white shapes. MakeItemIcon and
 * MakeCategoryIcon look up an entry, paint it and return a sprite, while RegisterItemIcons gives
 * the asset registry a loader for each. Shapes combine by arithmetic: min joins two, max keeps
 * their overlap, max with a negated shape cuts it out, and subtracting a constant grows and
 * rounds.
 */
#include "content/art/ItemIcons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Texture2D.h"

namespace content::art {

namespace {

using engine::Color;

// Reads 0xRRGGBB with alpha given apart: 0xf2c29b becomes about (0.95, 0.76, 0.61).
Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Signed distances in the icon's unit square (y up, 0..1); negative inside.
using Sdf = std::function<float(float x, float y)>;

// The distance to the centre less the radius: with centre (0.5, 0.5) and r 0.25, the point (0.9,
// 0.5) gives 0.15, and the centre itself -0.25.
Sdf Disc(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// A rounded box centred at (cx, cy), half size (hx, hy), corner r, turned by `deg`.
Sdf Box(float cx, float cy, float hx, float hy, float r = 0, float deg = 0) {
  // Worked out once and captured, as the returned function runs for every pixel.
  const float c = std::cos(deg * 3.14159265f / 180), s = std::sin(deg * 3.14159265f / 180);
  return [=](float x, float y) {
    // Turns the point backwards into the box's own frame, so the rest can treat the box as
    // upright.
    float lx = (x - cx) * c + (y - cy) * s, ly = -(x - cx) * s + (y - cy) * c;
    // Measures against a box shrunk by r, and the final subtraction of r grows it back with round
    // corners, so r must not exceed either half size. For half size 0.3 and r 0.04, a point 0.4 to
    // the side gives qx 0.14 and a distance of 0.14 - 0.04 = 0.1.
    float qx = std::abs(lx) - (hx - r), qy = std::abs(ly) - (hy - r);
    // The hypot term counts only outside the shrunk box and the min term only inside it, where it
    // gives the negative depth to the nearest side.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

// A segment a-b with round ends of radius r.
Sdf Capsule(float ax, float ay, float bx, float by, float r) {
  // Projects the point on the segment and clamps to its ends, which makes the round caps. From (0,
  // 0) to (1, 0) with r 0.1, the point (2, 0) has t cut from 2 to 1 and a distance of 0.9. The
  // ends must differ, because the squared length is the divisor.
  return [=](float x, float y) {
    float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(wx - ex * t, wy - ey * t) - r;
  };
}

// Takes the distance to the nearest edge and makes it negative inside. The corners may be given in
// either winding, but no two may coincide, as each edge's squared length is a divisor.
Sdf Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  return [=](float x, float y) {
    const float v[3][2] = {{ax, ay}, {bx, by}, {cx, cy}};
    float best = 1e9f;
    int inside = 0;
    for (int i = 0; i < 3; ++i) {
      const float* p0 = v[i];
      const float* p1 = v[(i + 1) % 3];
      float ex = p1[0] - p0[0], ey = p1[1] - p0[1], wx = x - p0[0], wy = y - p0[1];
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
      // Each edge votes for the side the point lies on. Inside, the votes agree and sum to 3 or -3
      // depending on the winding; outside they are mixed. A point exactly on an edge has distance
      // 0, so its vote makes no difference.
      inside += (ex * wy - ey * wx) > 0 ? 1 : -1;
    }
    return (inside == 3 || inside == -3) ? -best : best;
  };
}

// `width` is half the stroke: r 0.06 with width 0.012 covers radii from 0.048 to 0.072.
Sdf Ring(float cx, float cy, float r, float width) {
  return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width; };
}

// An RGBA canvas painted shape over shape, with anti-aliased edges.
class Canvas {
 public:
  // Starts fully transparent, so whatever no shape covers stays see-through in the sprite.
  explicit Canvas(int size) : n_(size), px_(static_cast<size_t>(size * size), Color(0, 0, 0, 0)) {}

  // Evaluates the shape at every pixel centre and blends the colour over what is there. The cost
  // is size squared shape calls per Fill, so 16384 on a canvas of 128.
  void Fill(const Sdf& shape, const Color& c) {
    const float pixel = 1.0f / static_cast<float>(n_);
    for (int j = 0; j < n_; ++j)
      for (int i = 0; i < n_; ++i) {
        // Dividing by the pixel size gives the distance in pixels, so edges are equally soft at
        // every icon size.
        float d = shape((i + 0.5f) * pixel, (j + 0.5f) * pixel) / pixel;
        // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside, and is 0.5
        // right on the edge.
        float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
        // Also keeps the division by `out` below away from zero.
        if (a <= 0) continue;
        Color& p = px_[static_cast<size_t>(j * n_ + i)];
        float out = a + p.a * (1 - a);
        // Colours are stored without alpha multiplied in, hence the division. Half-transparent
        // white on an empty pixel gives 1 * 0.5 / 0.5 = 1, so edges do not darken towards the
        // black of the empty canvas. The old p.a is needed for all three channels and is replaced
        // only afterwards.
        for (int k = 0; k < 3; ++k) p[k] = (c[k] * a + p[k] * p.a * (1 - a)) / out;
        p.a = out;
      }
  }
  // The shape with a darker outline around it, so a silhouette reads on any tile.
  void Outlined(const Sdf& shape, const Color& c, float width = 0.022f) {
    // Subtracting `width` grows the shape, and the second Fill covers all but the rim: 0.022 is
    // about 2.8 pixels at size 128. With a translucent colour the outline's fill shows through.
    Fill([&](float x, float y) { return shape(x, y) - width; }, Hex(0x1b1e27, 0.9f));
    Fill(shape, c);
  }

  std::shared_ptr<engine::Sprite> Sprite(const std::string& name) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    // Rows are stored bottom first, like the canvas.
    for (int j = 0; j < n_; ++j)
      for (int i = 0; i < n_; ++i) {
        const Color& p = px_[static_cast<size_t>(j * n_ + i)];
        uint8_t* b = &bytes[static_cast<size_t>((j * n_ + i) * 4)];
        // The clamp matters because a drawing may pass channels above 1, as Block does with its
        // brightened face. Rounding, not truncating, sends 0.5 to 128.
        for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(std::lround(std::clamp(p[k], 0.0f, 1.0f) * 255));
      }
    auto tex = engine::Texture2D::Create(n_, n_, bytes.data());
    tex->name = name;
    auto sprite = engine::Sprite::Create(tex);
    sprite->name = name;
    return sprite;
  }

 private:
  int n_;
  std::vector<Color> px_;
};

const Color kWhite = Hex(0xffffff);
const Color kSkin = Hex(0xf2c29b);
const Color kSteel = Hex(0xd7dde6);
const Color kDark = Hex(0x2b2f3a);
const Color kWood = Hex(0xb9783c);

// --- Drawings -------------------------------------------------------------------------------

void Person(Canvas& c, const Color& body, const Color& head, float width = 1) {
  // `width` widens the torso and moves the limbs outwards while the head keeps its size. At 1.6, w
  // is 0.192 and the torso spans x 0.288 to 0.712. Legs and arms come first, so that the torso
  // covers where they join, and the head goes on top.
  const float w = 0.12f * width;
  c.Outlined(Capsule(0.5f - w * 0.6f, 0.36f, 0.5f - w * 0.7f, 0.14f, 0.045f), Hex(0x3a3f4d));
  c.Outlined(Capsule(0.5f + w * 0.6f, 0.36f, 0.5f + w * 0.7f, 0.14f, 0.045f), Hex(0x3a3f4d));
  c.Outlined(Capsule(0.5f - w - 0.02f, 0.58f, 0.5f - w - 0.07f, 0.36f, 0.04f), body);
  c.Outlined(Capsule(0.5f + w + 0.02f, 0.58f, 0.5f + w + 0.07f, 0.36f, 0.04f), body);
  c.Outlined(Box(0.5f, 0.47f, w + 0.02f, 0.15f, 0.05f), body);
  c.Outlined(Disc(0.5f, 0.74f, 0.11f), head);
}

void Bird(Canvas& c) {
  // The beak goes first so the round body hides its base.
  c.Outlined(Triangle(0.66f, 0.62f, 0.66f, 0.5f, 0.84f, 0.56f), Hex(0xf6b21b));
  c.Outlined(Disc(0.46f, 0.5f, 0.25f), Hex(0x4fc3f7));
  c.Fill(Disc(0.56f, 0.6f, 0.05f), kWhite);
  c.Fill(Disc(0.575f, 0.6f, 0.025f), kDark);
}

void Blade(Canvas& c, float length, float width, const Color& blade, bool curved = false) {
  const float deg = 45;
  // The blade runs from the guard at 45 degrees: a length of 0.52 puts the tip at 0.26 + 0.707 *
  // 0.52, about 0.63, on both axes.
  const float dx = std::cos(deg * 3.14159265f / 180), dy = std::sin(deg * 3.14159265f / 180);
  const float hx = 0.26f, hy = 0.26f;  // the guard
  const float tipX = hx + dx * length, tipY = hy + dy * length;
  // `curved` shifts the tip slightly right and down; the blade itself remains a single straight
  // capsule.
  if (curved)
    c.Outlined(Capsule(hx, hy, tipX + 0.03f, tipY - 0.05f, width), blade);
  else
    c.Outlined(Capsule(hx, hy, tipX, tipY, width), blade);
  // The guard lies at right angles to the blade and, with the grip, is painted later to cover the
  // blade's lower end.
  c.Outlined(Capsule(hx - 0.1f, hy + 0.1f, hx + 0.1f, hy - 0.1f, 0.035f), Hex(0xe3b341));
  c.Outlined(Capsule(hx - 0.02f, hy - 0.02f, hx - 0.13f, hy - 0.13f, 0.035f), Hex(0x6b4a2b));
}

// The muzzle points right. The short gun's barrel ends at x 0.8 and the rifle's at 0.88; the
// entries that add beams, flames or gusts place them by these values, so moving a barrel means
// moving those too.
void Gun(Canvas& c, bool rifle, const Color& body, const Color& barrel) {
  if (rifle) {
    c.Outlined(Box(0.22f, 0.46f, 0.1f, 0.07f, 0.03f, -10), Hex(0x7a4b26));
    c.Outlined(Box(0.62f, 0.53f, 0.26f, 0.035f, 0.01f), barrel);
    c.Outlined(Box(0.42f, 0.5f, 0.16f, 0.07f, 0.02f), body);
    c.Outlined(Box(0.42f, 0.38f, 0.04f, 0.07f, 0.02f, -15), body);
  } else {
    c.Outlined(Box(0.38f, 0.36f, 0.07f, 0.14f, 0.03f, -15), Hex(0x4a3524));
    c.Outlined(Box(0.52f, 0.56f, 0.24f, 0.08f, 0.03f), body);
    c.Outlined(Box(0.74f, 0.6f, 0.06f, 0.035f, 0.01f), barrel);
  }
}

// The fuse is drawn before the body, which then covers its lower end; the faint white disc is a
// highlight.
void Bomb(Canvas& c, const Color& body) {
  c.Outlined(Capsule(0.6f, 0.62f, 0.7f, 0.78f, 0.025f), Hex(0xc9a46b));
  c.Fill(Disc(0.72f, 0.8f, 0.06f), Hex(0xffc93c));
  c.Fill(Disc(0.72f, 0.8f, 0.03f), kWhite);
  c.Outlined(Disc(0.46f, 0.42f, 0.24f), body);
  c.Fill(Disc(0.38f, 0.5f, 0.06f), Hex(0xffffff, 0.35f));
}

void Crate(Canvas& c, const Color& wood, const Color& rim) {
  c.Outlined(Box(0.5f, 0.5f, 0.3f, 0.3f, 0.03f), rim);
  c.Fill(Box(0.5f, 0.5f, 0.23f, 0.23f, 0.01f), wood);
  // The brace reaches 0.3 along the diagonal, to about 0.71 on each axis, so it meets the frame
  // without passing the crate's edge and needs no outline.
  c.Fill(Box(0.5f, 0.5f, 0.3f, 0.045f, 0, 45), rim);
}

void Block(Canvas& c, const Color& face, bool bricks, bool shine) {
  c.Outlined(Box(0.5f, 0.5f, 0.3f, 0.3f, 0.04f), face);
  // The lighter face sits 0.03 higher than the block, leaving a strip of 0.08 below it and 0.02
  // above, which reads as shading. The factor 1.12 can push a channel past 1, and Sprite clamps
  // it.
  c.Fill(Box(0.5f, 0.53f, 0.26f, 0.25f, 0.03f), Color(face.r * 1.12f, face.g * 1.12f, face.b * 1.12f, 1));
  if (bricks) {
    const Color mortar = Hex(0xe8d9c8);
    for (float y : {0.36f, 0.5f, 0.64f}) c.Fill(Box(0.5f, y, 0.28f, 0.01f), mortar);
    // The upright joints of the lower course are at other x values than those of the course above,
    // giving the staggered brick pattern.
    for (float x : {0.42f, 0.64f}) c.Fill(Box(x, 0.43f, 0.01f, 0.07f), mortar);
    for (float x : {0.33f, 0.55f}) c.Fill(Box(x, 0.57f, 0.01f, 0.07f), mortar);
  }
  if (shine) c.Fill(Capsule(0.32f, 0.7f, 0.46f, 0.7f, 0.025f), Hex(0xffffff, 0.8f));
}

void Syringe(Canvas& c, const Color& fluid) {
  c.Outlined(Capsule(0.7f, 0.7f, 0.86f, 0.86f, 0.012f), kSteel);
  c.Outlined(Box(0.5f, 0.5f, 0.2f, 0.08f, 0.03f, 45), Hex(0xeef3f8));
  // The fluid lies along the barrel's 45 degree axis, a little towards the upper right, and its
  // half width of 0.055 against 0.08 leaves a clear wall.
  c.Fill(Box(0.54f, 0.54f, 0.13f, 0.055f, 0.02f, 45), fluid);
  c.Outlined(Capsule(0.35f, 0.35f, 0.22f, 0.22f, 0.025f), kSteel);
  c.Outlined(Capsule(0.14f, 0.3f, 0.3f, 0.14f, 0.025f), kSteel);
}

void Flask(Canvas& c, const Color& fluid) {
  // Neck and body are joined into one shape before outlining, so no outline runs between them.
  c.Outlined([](float x, float y) {
    return std::min(Box(0.5f, 0.74f, 0.07f, 0.12f, 0.02f)(x, y), Triangle(0.5f, 0.72f, 0.2f, 0.18f, 0.8f, 0.18f)(x, y) - 0.04f);
  }, Hex(0xeef3f8, 0.95f));
  // Keeps only the part of the body below y 0.42, a level surface. The triangle is grown by 0.02
  // here against 0.04 for the glass, which leaves a wall between fluid and outline.
  c.Fill([](float x, float y) { return std::max(Triangle(0.5f, 0.72f, 0.2f, 0.18f, 0.8f, 0.18f)(x, y) - 0.02f, y - 0.42f); },
         fluid);
  c.Fill(Disc(0.44f, 0.3f, 0.035f), Hex(0xffffff, 0.6f));
  c.Fill(Disc(0.56f, 0.36f, 0.025f), Hex(0xffffff, 0.6f));
}

// Only the triangle is grown by 0.03, to round its tip; the disc keeps its radius.
Sdf FlameShape() {
  return [](float x, float y) {
    return std::min(Disc(0.5f, 0.38f, 0.2f)(x, y), Triangle(0.32f, 0.42f, 0.68f, 0.42f, 0.52f, 0.86f)(x, y) - 0.03f);
  };
}

// All heights hang on cy, so it moves the whole drop: the triangle's tip is at 0.84 by default and
// at 0.76 for the glue's 0.32.
Sdf DropShape(float cy = 0.4f) {
  return [cy](float x, float y) {
    return std::min(Disc(0.5f, cy, 0.2f)(x, y), Triangle(0.31f, cy + 0.06f, 0.69f, cy + 0.06f, 0.5f, cy + 0.44f)(x, y) - 0.02f);
  };
}

// Two triangles pointing up and down overlap around the middle to form the zigzag. The 0.015 is
// taken off after the join and so rounds both. Shared by the Lightning icon and the power emblem.
Sdf BoltShape() {
  return [](float x, float y) {
    return std::min(Triangle(0.6f, 0.88f, 0.26f, 0.46f, 0.56f, 0.5f)(x, y), Triangle(0.44f, 0.54f, 0.74f, 0.54f, 0.4f, 0.1f)(x, y)) -
           0.015f;
  };
}

void Flame(Canvas& c) {
  c.Outlined(FlameShape(), Hex(0xff6a1a));
  c.Fill([](float x, float y) { return std::min(Disc(0.5f, 0.34f, 0.1f)(x, y), Triangle(0.41f, 0.36f, 0.59f, 0.36f, 0.51f, 0.6f)(x, y)); },
         Hex(0xffd54a));
}

Sdf GearShape() {
  return [](float x, float y) {
    float d = Disc(0.5f, 0.5f, 0.23f)(x, y);
    // Each bar passes through the centre and makes two teeth, so eight bars, 22.5 degrees apart,
    // make sixteen.
    for (int i = 0; i < 8; ++i) d = std::min(d, Box(0.5f, 0.5f, 0.33f, 0.05f, 0.015f, i * 22.5f)(x, y));
    // The hole is cut after the bars are joined; cut earlier, the bars would fill it again.
    return std::max(d, -Disc(0.5f, 0.5f, 0.09f)(x, y));
  };
}

void Rope(Canvas& c) {
  for (int i = 0; i < 7; ++i) {
    // Seven straight pieces follow one sine wave: t 0 is at (0.18, 0.5) and t 0.25 at the crest, y
    // 0.66. Each piece starts where the last one ended, and two alternating browns suggest the
    // twist.
    float t0 = i / 7.0f, t1 = (i + 1) / 7.0f;
    auto at = [](float t, float& x, float& y) {
      x = 0.18f + 0.64f * t;
      y = 0.5f + 0.16f * std::sin(t * 6.2831853f);
    };
    float ax, ay, bx, by;
    at(t0, ax, ay);
    at(t1, bx, by);
    c.Outlined(Capsule(ax, ay, bx, by, 0.04f), i % 2 ? Hex(0xd8b07a) : Hex(0xc29152));
  }
  // The end discs come last and hide the rope's ends.
  c.Outlined(Disc(0.16f, 0.5f, 0.06f), kSteel);
  c.Outlined(Disc(0.84f, 0.5f, 0.06f), kSteel);
}

void Spring(Canvas& c) {
  for (int i = 0; i < 6; ++i) {
    float x0 = 0.2f + i * 0.1f, x1 = x0 + 0.1f;
    // Even strokes rise from 0.36 to 0.64 and odd ones fall back, so each begins where the one
    // before stopped, from x 0.2 to 0.8.
    c.Outlined(Capsule(x0, i % 2 ? 0.64f : 0.36f, x1, i % 2 ? 0.36f : 0.64f, 0.028f), kSteel);
  }
}

using Painter = std::function<void(Canvas&)>;

struct IconDef {
  // Looked up by exact match, and also the source of the registry key and the sprite's name.
  std::string title;
  uint32_t tile;  // the category's colour
  // Called after the tile has been painted, so it draws only the subject.
  Painter paint;
};

constexpr uint32_t kHuman = 0x3b82d6, kMelee = 0x8d5bd6, kGun = 0x546178, kExplosive = 0xd9523c,
                   kBuilder = 0xc98a3b, kTool = 0x2b9d93, kMechanic = 0x5f7699, kChemistry = 0x4fae3c,
                   kPower = 0xe89a1e;

// Built on the first call and kept, so pointers into it stay valid. The order of entries is the
// order of IconTitles. To add an item, append an entry whose title still differs from the others
// once IconSlug has simplified it.
const std::vector<IconDef>& Defs() {
  static const std::vector<IconDef> defs = [] {
    std::vector<IconDef> d;
    auto person = [&](const std::string& title, uint32_t body, uint32_t head, float width = 1) {
      // The painter captures the colours and width by value, because it outlives this helper and
      // its arguments.
      d.push_back({title, kHuman, [=](Canvas& c) { Person(c, Hex(body), Hex(head), width); }});
    };
    person("Red Brawler", 0xe5484d, 0xf2c29b);
    person("Red Soldier", 0xa8272c, 0xf2c29b, 1.15f);
    person("Yellow Brawler", 0xf5c518, 0xf2c29b);
    person("Yellow Soldier", 0xc99a06, 0xf2c29b, 1.15f);
    person("Green Brawler", 0x46c25a, 0xf2c29b);
    person("Green Soldier", 0x2a8a3c, 0xf2c29b, 1.15f);
    person("Civilian", 0xdfe3ea, 0xf2c29b);
    person("Training Dummy", 0xd6b486, 0xc99e6a);
    person("Zombie", 0x6e7f5c, 0x9fc27a);
    person("Zombie Runner", 0x5b4a3a, 0x9fc27a, 0.85f);
    person("Cameraman Boss", 0x2f3440, 0x9aa3b3, 1.2f);
    person("Brakka", 0xff8a3d, 0xf2c29b, 1.1f);
    person("Flunder", 0x3dd6c6, 0xf2c29b);
    person("Wobbaloo", 0xff6fb5, 0xffd6e8, 1.3f);
    person("Fruit Toilet", 0xf4f6f8, 0xff9a3c, 1.2f);
    person("Torvil", 0x7a5cff, 0xb9a8ff, 1.1f);
    person("Scientist", 0xffffff, 0xf2c29b);
    d.push_back({"Quennet Bird", kHuman, Bird});
    person("Zindle", 0x00b3a4, 0xa5f0e8, 0.9f);
    person("Gromble", 0x8c6b4f, 0xb89470, 1.35f);
    person("Morvath", 0x5a3d7a, 0x9b7bc4, 1.6f);
    person("Braddox", 0x7a3d3d, 0xc47b7b, 1.6f);

    d.push_back({"Sword", kMelee, [](Canvas& c) { Blade(c, 0.52f, 0.04f, kSteel); }});
    d.push_back({"Axe", kMelee, [](Canvas& c) {
                   c.Outlined(Capsule(0.25f, 0.2f, 0.62f, 0.8f, 0.03f), Hex(0x8a5a30));
                   c.Outlined(Triangle(0.56f, 0.72f, 0.82f, 0.86f, 0.8f, 0.5f), kSteel);
                 }});
    d.push_back({"Saber", kMelee, [](Canvas& c) { Blade(c, 0.5f, 0.035f, Hex(0xe9f0ff), true); }});
    d.push_back({"Katana", kMelee, [](Canvas& c) { Blade(c, 0.56f, 0.03f, kSteel, true); }});
    d.push_back({"Knife", kMelee, [](Canvas& c) { Blade(c, 0.3f, 0.045f, kSteel); }});
    d.push_back({"Mace", kMelee, [](Canvas& c) {
                   c.Outlined(Capsule(0.25f, 0.2f, 0.58f, 0.62f, 0.03f), Hex(0x8a5a30));
                   // Ball and spikes form one shape with one outline; six bars through the centre,
                   // 30 degrees apart, give twelve spikes.
                   c.Outlined([](float x, float y) {
                     float s = Disc(0.64f, 0.68f, 0.13f)(x, y);
                     for (int i = 0; i < 6; ++i)
                       s = std::min(s, Box(0.64f, 0.68f, 0.19f, 0.025f, 0.01f, i * 30.0f)(x, y));
                     return s;
                   }, Hex(0x9aa3b3));
                 }});
    d.push_back({"Hammer", kMelee, [](Canvas& c) {
                   c.Outlined(Capsule(0.3f, 0.18f, 0.55f, 0.66f, 0.032f), Hex(0x8a5a30));
                   c.Outlined(Box(0.6f, 0.72f, 0.2f, 0.09f, 0.02f, 27), Hex(0x9aa3b3));
                 }});
    d.push_back({"Baseball Bat", kMelee, [](Canvas& c) {
                   c.Outlined(Capsule(0.24f, 0.22f, 0.46f, 0.46f, 0.03f), Hex(0xc4945c));
                   c.Outlined(Capsule(0.46f, 0.46f, 0.74f, 0.76f, 0.075f), Hex(0xd9a86c));
                 }});

    d.push_back({"Pistol", kGun, [](Canvas& c) { Gun(c, false, Hex(0x2b2f3a), Hex(0x4a5060)); }});
    d.push_back({"Revolver", kGun, [](Canvas& c) {
                   Gun(c, false, Hex(0x6b717e), Hex(0x9aa3b3));
                   c.Outlined(Disc(0.5f, 0.56f, 0.07f), Hex(0x9aa3b3));
                 }});
    d.push_back({"Rifle", kGun, [](Canvas& c) { Gun(c, true, Hex(0x2b2f3a), Hex(0x4a5060)); }});
    d.push_back({"Shotgun", kGun, [](Canvas& c) { Gun(c, true, Hex(0x5a3a22), Hex(0x2b2f3a)); }});
    d.push_back({"Sniper", kGun, [](Canvas& c) {
                   Gun(c, true, Hex(0x3e4a3a), Hex(0x2b2f3a));
                   // The scope sits just above the receiver, whose top is at y 0.57.
                   c.Outlined(Box(0.45f, 0.64f, 0.1f, 0.03f, 0.02f), kDark);
                 }});
    d.push_back({"Laser Gun", kGun, [](Canvas& c) {
                   Gun(c, false, Hex(0xf04a7a), Hex(0xffd1e0));
                   c.Fill(Capsule(0.82f, 0.6f, 0.94f, 0.6f, 0.02f), Hex(0xff4d6d));
                 }});
    d.push_back({"Freeze Gun", kGun, [](Canvas& c) { Gun(c, false, Hex(0x4fc3f7), Hex(0xe1f5fe)); }});
    d.push_back({"Wind Gun", kGun, [](Canvas& c) {
                   Gun(c, false, Hex(0x9ccc65), Hex(0xe8f5e9));
                   c.Fill(Ring(0.86f, 0.6f, 0.06f, 0.012f), kWhite);
                 }});
    d.push_back({"Flame Thrower", kGun, [](Canvas& c) {
                   Gun(c, true, Hex(0xc0392b), Hex(0x4a5060));
                   c.Outlined(Capsule(0.3f, 0.33f, 0.56f, 0.33f, 0.05f), Hex(0xf5c542));
                   c.Fill(Triangle(0.86f, 0.53f, 0.97f, 0.62f, 0.97f, 0.44f), Hex(0xffa234));
                 }});
    d.push_back({"Torch Pistol", kGun, [](Canvas& c) {
                   Gun(c, false, Hex(0xe8772e), Hex(0xf5c542));
                   c.Fill(Triangle(0.8f, 0.6f, 0.95f, 0.68f, 0.95f, 0.52f), Hex(0xffa234));
                 }});
    d.push_back({"Gust Pistol", kGun, [](Canvas& c) {
                   Gun(c, false, Hex(0x7fb8a4), Hex(0xe8f5e9));
                   c.Fill(Capsule(0.82f, 0.66f, 0.94f, 0.66f, 0.012f), kWhite);
                   c.Fill(Capsule(0.82f, 0.54f, 0.92f, 0.54f, 0.012f), kWhite);
                 }});
    d.push_back({"Ray Pistol", kGun, [](Canvas& c) {
                   Gun(c, false, Hex(0x8e5bd6), Hex(0xd9c6ff));
                   c.Fill(Capsule(0.82f, 0.6f, 0.94f, 0.6f, 0.02f), Hex(0xff4d6d));
                 }});

    d.push_back({"Grenade", kExplosive, [](Canvas& c) {
                   c.Outlined(Box(0.5f, 0.68f, 0.07f, 0.05f, 0.01f), kSteel);
                   c.Outlined(Disc(0.5f, 0.42f, 0.22f), Hex(0x556b2f));
                   c.Fill(Box(0.5f, 0.42f, 0.2f, 0.012f), Hex(0x3c4c20));
                 }});
    d.push_back({"Dynamite", kExplosive, [](Canvas& c) {
                   for (float x : {0.36f, 0.5f, 0.64f}) c.Outlined(Box(x, 0.44f, 0.065f, 0.22f, 0.03f), Hex(0xc62828));
                   c.Fill(Box(0.5f, 0.44f, 0.21f, 0.03f), Hex(0xf5deb3));
                   c.Outlined(Capsule(0.5f, 0.66f, 0.58f, 0.82f, 0.02f), Hex(0xc9a46b));
                   c.Fill(Disc(0.59f, 0.84f, 0.045f), Hex(0xffc93c));
                 }});
    d.push_back({"C4", kExplosive, [](Canvas& c) {
                   c.Outlined(Box(0.5f, 0.48f, 0.28f, 0.18f, 0.03f), Hex(0xd7c9a0));
                   c.Fill(Box(0.5f, 0.55f, 0.12f, 0.06f, 0.01f), kDark);
                   c.Fill(Disc(0.44f, 0.55f, 0.025f), Hex(0xff3b30));
                   c.Fill(Capsule(0.26f, 0.38f, 0.74f, 0.38f, 0.012f), Hex(0x1e88e5));
                 }});
    d.push_back({"Mine", kExplosive, [](Canvas& c) {
                   // The second term is negative above y 0.34, so the overlap is the upper half of
                   // the disc: a dome whose flat edge the base plate then covers.
                   c.Outlined([](float x, float y) { return std::max(Disc(0.5f, 0.34f, 0.3f)(x, y), 0.34f - y); },
                              Hex(0x5d6a4a));
                   c.Outlined(Box(0.5f, 0.32f, 0.34f, 0.03f, 0.01f), Hex(0x3c4630));
                   c.Fill(Disc(0.5f, 0.5f, 0.04f), Hex(0xff3b30));
                 }});
    d.push_back({"Walking Bomb", kExplosive, [](Canvas& c) {
                   // The legs are painted before the bomb so it hides their tops, and the eyes
                   // after it so they stay visible.
                   c.Outlined(Capsule(0.4f, 0.3f, 0.34f, 0.12f, 0.03f), kDark);
                   c.Outlined(Capsule(0.56f, 0.3f, 0.62f, 0.12f, 0.03f), kDark);
                   Bomb(c, Hex(0x2b2f3a));
                   c.Fill(Disc(0.42f, 0.46f, 0.04f), kWhite);
                   c.Fill(Disc(0.54f, 0.46f, 0.04f), kWhite);
                 }});
    d.push_back({"Air Strike", kExplosive, [](Canvas& c) {
                   // The fins go under the hull and the nose cone over it, so the shell points
                   // down.
                   c.Outlined(Triangle(0.5f, 0.62f, 0.28f, 0.78f, 0.72f, 0.78f), Hex(0x9aa3b3));
                   c.Outlined(Capsule(0.5f, 0.78f, 0.5f, 0.3f, 0.09f), Hex(0xe0e4ea));
                   c.Outlined(Triangle(0.41f, 0.3f, 0.59f, 0.3f, 0.5f, 0.12f), Hex(0xd9523c));
                 }});

    d.push_back({"Wood Crate", kBuilder, [](Canvas& c) { Crate(c, Hex(0xd9a25f), Hex(0x8a5a30)); }});
    d.push_back({"Metal Crate", kBuilder, [](Canvas& c) { Crate(c, Hex(0xaab4c3), Hex(0x5d6675)); }});
    d.push_back({"Plank", kBuilder, [](Canvas& c) { c.Outlined(Box(0.5f, 0.5f, 0.3f, 0.06f, 0.015f, 20), kWood); }});
    d.push_back({"Long Plank", kBuilder, [](Canvas& c) {
                   c.Outlined(Box(0.5f, 0.5f, 0.4f, 0.055f, 0.015f, 30), Hex(0xa86a32));
                 }});
    d.push_back({"Barrel", kBuilder, [](Canvas& c) {
                   c.Outlined(Box(0.5f, 0.5f, 0.22f, 0.3f, 0.1f), Hex(0xb36a2e));
                   for (float y : {0.32f, 0.68f}) c.Fill(Box(0.5f, y, 0.22f, 0.025f), Hex(0x4a4f5a));
                 }});
    d.push_back({"Beach Ball", kBuilder, [](Canvas& c) {
                   c.Outlined(Disc(0.5f, 0.5f, 0.28f), kWhite);
                   // Overlapping with the ball trims the stripe, 0.14 wide, to the round edge. The
                   // horizontal stripe comes later and crosses over this one.
                   c.Fill([](float x, float y) { return std::max(Disc(0.5f, 0.5f, 0.28f)(x, y), std::abs(x - 0.5f) - 0.07f); },
                          Hex(0xff4d4d));
                   c.Fill([](float x, float y) { return std::max(Disc(0.5f, 0.5f, 0.28f)(x, y), std::abs(y - 0.5f) - 0.07f); },
                          Hex(0x2196f3));
                 }});
    d.push_back({"Steel Ball", kBuilder, [](Canvas& c) {
                   c.Outlined(Disc(0.5f, 0.5f, 0.28f), Hex(0x8d99ab));
                   c.Fill(Disc(0.42f, 0.58f, 0.08f), Hex(0xffffff, 0.7f));
                 }});
    d.push_back({"Wood Block", kBuilder, [](Canvas& c) { Block(c, Hex(0xb9783c), false, false); }});
    d.push_back({"Stone Block", kBuilder, [](Canvas& c) { Block(c, Hex(0x8e949e), false, false); }});
    d.push_back({"Brick Block", kBuilder, [](Canvas& c) { Block(c, Hex(0xb8483a), true, false); }});
    d.push_back({"Ice Block", kBuilder, [](Canvas& c) { Block(c, Hex(0x9fdcf5), false, true); }});

    d.push_back({"Rope", kTool, Rope});
    d.push_back({"Spring", kTool, Spring});
    d.push_back({"Glue", kTool, [](Canvas& c) { c.Outlined(DropShape(0.32f), Hex(0xfff6d5)); }});

    d.push_back({"Thruster", kMechanic, [](Canvas& c) {
                   c.Outlined(Triangle(0.38f, 0.34f, 0.62f, 0.34f, 0.5f, 0.08f), Hex(0xffa726));
                   c.Outlined(Box(0.5f, 0.56f, 0.14f, 0.22f, 0.05f), Hex(0xcfd8dc));
                   c.Outlined(Box(0.5f, 0.34f, 0.1f, 0.04f, 0.01f), kDark);
                 }});
    d.push_back({"Hover Pad", kMechanic, [](Canvas& c) {
                   c.Outlined(Box(0.5f, 0.56f, 0.32f, 0.07f, 0.07f), Hex(0xcfd8dc));
                   for (float x : {0.32f, 0.5f, 0.68f}) c.Fill(Disc(x, 0.56f, 0.03f), Hex(0x4fc3f7));
                   for (float x : {0.32f, 0.5f, 0.68f})
                     c.Fill(Triangle(x - 0.05f, 0.46f, x + 0.05f, 0.46f, x, 0.28f), Hex(0x81d4fa, 0.8f));
                 }});

    d.push_back({"Grow Syringe", kChemistry, [](Canvas& c) { Syringe(c, Hex(0x66bb6a)); }});
    d.push_back({"Shrink Syringe", kChemistry, [](Canvas& c) { Syringe(c, Hex(0x42a5f5)); }});
    d.push_back({"Zombie Syringe", kChemistry, [](Canvas& c) { Syringe(c, Hex(0x9ccc65)); }});
    d.push_back({"Death Syringe", kChemistry, [](Canvas& c) { Syringe(c, Hex(0x212121)); }});
    d.push_back({"Acid Pool", kChemistry, [](Canvas& c) { Flask(c, Hex(0xb2ff59)); }});

    d.push_back({"Fire", kPower, Flame});
    d.push_back({"Acid", kPower, [](Canvas& c) { c.Outlined(DropShape(), Hex(0xb2ff59)); }});
    d.push_back({"Lightning", kPower, [](Canvas& c) { c.Outlined(BoltShape(), Hex(0xfff176)); }});
    return d;
  }();
  return defs;
}

// The category emblems, white so the button's icon colour tints them.
const std::map<std::string, std::function<Sdf()>>& Emblems() {
  // Maps a category name to a function that makes its shape, so a shape is built only when wanted.
  // Names are matched with their exact case, as in "blockBuilder".
  static const std::map<std::string, std::function<Sdf()>> e = {
      {"human", [] { return Sdf([](float x, float y) {
         return std::min({Disc(0.5f, 0.74f, 0.13f)(x, y), Box(0.5f, 0.36f, 0.22f, 0.2f, 0.1f)(x, y)}); }); }},
      {"melee", [] { return Sdf([](float x, float y) {
         return std::min({Capsule(0.26f, 0.26f, 0.8f, 0.8f, 0.05f)(x, y), Capsule(0.16f, 0.36f, 0.36f, 0.16f, 0.045f)(x, y)}); }); }},
      {"gun", [] { return Sdf([](float x, float y) {
         return std::min({Box(0.52f, 0.58f, 0.32f, 0.1f, 0.03f)(x, y), Box(0.34f, 0.38f, 0.08f, 0.18f, 0.03f, -15)(x, y)}); }); }},
      {"explosive", [] { return Sdf([](float x, float y) {
         return std::min({Disc(0.46f, 0.42f, 0.28f)(x, y), Capsule(0.62f, 0.66f, 0.74f, 0.84f, 0.04f)(x, y)}); }); }},
      {"builder", [] { return Sdf([](float x, float y) {
         // Cuts the diagonal out as a gap, since a one-colour emblem cannot show a brace in a
         // second shade.
         return std::max(Box(0.5f, 0.5f, 0.32f, 0.32f, 0.04f)(x, y), -Box(0.5f, 0.5f, 0.3f, 0.05f, 0, 45)(x, y)); }); }},
      {"blockBuilder", [] { return Sdf([](float x, float y) {
         return std::max(Box(0.5f, 0.5f, 0.32f, 0.32f, 0.04f)(x, y), -Box(0.5f, 0.5f, 0.32f, 0.025f)(x, y)); }); }},
      {"tool", [] { return Sdf([](float x, float y) {
         float d = 1e9f;
         // The same zigzag idea as Spring, but joined into one shape. Starting d at a huge value
         // lets the first stroke replace it.
         for (int i = 0; i < 6; ++i) {
           float x0 = 0.18f + i * 0.11f;
           d = std::min(d, Capsule(x0, i % 2 ? 0.66f : 0.34f, x0 + 0.11f, i % 2 ? 0.34f : 0.66f, 0.045f)(x, y));
         }
         return d; }); }},
      {"mechanic", [] { return GearShape(); }},
      {"chemistry", [] { return Sdf([](float x, float y) {
         return std::min(Box(0.5f, 0.76f, 0.08f, 0.12f, 0.02f)(x, y), Triangle(0.5f, 0.74f, 0.18f, 0.14f, 0.82f, 0.14f)(x, y) - 0.04f); }); }},
      {"power", [] { return BoltShape(); }},
  };
  return e;
}

}  // namespace

// Lower-cases letters and digits and turns each run of other characters into one underscore, with
// none at either end: "Baseball Bat" gives "baseball_bat". Titles differing only in case or
// punctuation share a slug, and a title without letters or digits gives an empty one.
std::string IconSlug(const std::string& title) {
  std::string s;
  for (char ch : title) {
    // The casts are needed because isalnum and tolower are undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(ch))) s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    else if (!s.empty() && s.back() != '_') s += '_';
  }
  while (!s.empty() && s.back() == '_') s.pop_back();
  return s;
}

// Item keys go through the slug, while category keys use the name as it is, so case matters only
// in the latter.
std::string ItemIconKey(const std::string& title) { return "Sprites/Icons/" + IconSlug(title); }
std::string CategoryIconKey(const std::string& categoryName) { return "Sprites/Icons/Category/" + categoryName; }

// Copied from Defs once, so the list matches the icons that can be painted and the returned
// reference stays valid.
const std::vector<std::string>& IconTitles() {
  static const std::vector<std::string> titles = [] {
    std::vector<std::string> t;
    for (const IconDef& d : Defs()) t.push_back(d.title);
    return t;
  }();
  return titles;
}

// `size` is the side in pixels and must be positive. An unknown title is not an error: it gets a
// plain tile in the fallback colour with no drawing on it.
std::shared_ptr<engine::Sprite> MakeItemIcon(const std::string& title, int size) {
  Canvas c(size);
  const IconDef* def = nullptr;
  // The search runs to the end, so if two entries had the same title the later one would win.
  for (const IconDef& d : Defs())
    if (d.title == title) def = &d;
  const Color tile = Hex(def ? def->tile : 0x6b7280);
  // The tile: a darker rim, the face, a soft light at the top.
  c.Fill(Box(0.5f, 0.5f, 0.48f, 0.48f, 0.14f), Color(tile.r * 0.62f, tile.g * 0.62f, tile.b * 0.62f, 1));
  // Smaller by 0.02 on each side than the dark box beneath, which is what leaves the rim visible.
  c.Fill(Box(0.5f, 0.5f, 0.46f, 0.46f, 0.12f), tile);
  c.Fill(Box(0.5f, 0.74f, 0.42f, 0.2f, 0.1f), Hex(0xffffff, 0.12f));
  if (def) def->paint(c);
  return c.Sprite("Icon_" + IconSlug(title));
}

// Has no tile behind the shape; an unknown category name returns a fully transparent sprite.
std::shared_ptr<engine::Sprite> MakeCategoryIcon(const std::string& categoryName, int size) {
  Canvas c(size);
  auto it = Emblems().find(categoryName);
  if (it != Emblems().end()) c.Fill(it->second(), kWhite);
  return c.Sprite("CategoryIcon_" + categoryName);
}

// Registers functions, not sprites, so the painting waits until a loader is called. It covers
// exactly the entries of Defs and Emblems, so a new one needs no change here.
void RegisterItemIcons(engine::AssetRegistry& registry) {
  for (const IconDef& d : Defs()) {
    // Each loader holds its own copy of the title and does not depend on the loop variable.
    const std::string title = d.title;
    registry.RegisterObject(ItemIconKey(title), [title] { return MakeItemIcon(title); });
  }
  for (const auto& [name, emblem] : Emblems()) {
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    const std::string n = name;
    registry.RegisterObject(CategoryIconKey(n), [n] { return MakeCategoryIcon(n); });
  }
}

}  // namespace content::art
