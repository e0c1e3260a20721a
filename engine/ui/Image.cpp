/*
 * Builds the triangles of a sprite or a plain coloured rectangle. PopulateMesh picks the route:
 * one quad, up to nine for Sliced, or Filled, which crops a quad for the straight methods and
 * passes a centre, start angle and signed sweep to Radial. Setters only mark the mesh dirty, and
 * the building happens in a later Draw. SetSprite also marks the layout, because the preferred
 * size follows the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  SetVerticesDirty();
  MarkLayoutDirty();
}
void Image::SetType(Type t) { type_ = t, SetVerticesDirty(); }
void Image::SetFillAmount(float a) {
  a = Math::Clamp01(a);
  if (a == fillAmount_) return;
  fillAmount_ = a;
  SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) { fillMethod_ = m, SetVerticesDirty(); }
void Image::SetFillOrigin(int o) { fillOrigin_ = o, SetVerticesDirty(); }
void Image::SetFillClockwise(bool cw) { fillClockwise_ = cw, SetVerticesDirty(); }
void Image::SetPreserveAspect(bool p) { preserveAspect_ = p, SetVerticesDirty(); }

std::shared_ptr<Texture2D> Image::mainTexture() const { return sprite_ ? sprite_->texture : nullptr; }

Vec2 Image::PreferredSize() const { return sprite_ ? sprite_->size() : Vec2(-1, -1); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  rt->SetSizeWithCurrentAnchors(0, sprite_->size().x);
  rt->SetSizeWithCurrentAnchors(1, sprite_->size().y);
}

UiRect Image::DrawRect(const UiRect& r) const {
  if (!preserveAspect_ || !sprite_ || sprite_->size().y <= 0 || r.height <= 0) return r;
  float a = sprite_->size().x / sprite_->size().y;
  UiRect out = r;
  // Compares the rectangle's aspect with the sprite's: a square sprite in 200 x 100 has 2 > 1, so
  // the width becomes 100 and x moves right by 50.
  if (r.width / r.height > a) {
    out.width = r.height * a;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / a;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

void Image::PopulateMesh(std::vector<UiVertex>& out, const UiRect& rect, float) {
  Vec4 uv = sprite_ ? sprite_->uv() : Vec4(0, 0, 1, 1);
  switch (type_) {
    case Type::Simple:
      break;
    case Type::Sliced:
      // Without a sprite or with an all-zero border there is nothing to slice, so this falls
      // through to the single quad. Slicing takes the full rectangle and ignores preserveAspect_.
      if (sprite_ && sprite_->border != Vec4(0)) return Sliced(out, rect, uv);
      break;
    case Type::Filled:
      return Filled(out, DrawRect(rect), uv);
  }
  UiRect r = DrawRect(rect);
  AddQuad(out, r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, color_);
}

void Image::Sliced(std::vector<UiVertex>& out, const UiRect& r, Vec4 uv) const {
  Vec4 b = sprite_->border;  // left, bottom, right, top
  // Borders wider than the rectangle shrink together so the corners never overlap.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
  // Borders of 30 and 30 in a height of 40 scale by 40 / 60, so each takes 20 and the middle row
  // collapses.
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
  float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
  float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
  Vec2 tex = sprite_->texture ? Vec2(sprite_->texture->width(), sprite_->texture->height()) : Vec2(1);
  // The uv cuts use the unscaled borders, so a shrunken corner still shows its whole piece of the
  // sprite.
  float us[4] = {uv.x, uv.x + b.x / tex.x, uv.z - b.z / tex.x, uv.z};
  float vs[4] = {uv.y, uv.y + b.y / tex.y, uv.w - b.w / tex.y, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Drops patches without area, such as those of a zero border or a collapsed middle.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AddQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color_);
    }
}

void Image::Filled(std::vector<UiVertex>& out, const UiRect& r, Vec4 uv) const {
  float f = fillAmount_;
  if (f <= 0) return;
  // Maps a position to its uv in the full rectangle, so a partial fill crops the sprite instead of
  // squeezing it: a quarter fill from the left shows the left quarter. The minimum size avoids
  // division by zero.
  auto uvAt = [&](Vec2 p) {
    Vec2 t = {(p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f)};
    return Vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
  };
  Vec2 mn = r.min(), mx = r.max();
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      if (fillOrigin_ == 1) mn.x = mx.x - r.width * f;
      else mx.x = mn.x + r.width * f;
      AddQuad(out, mn, mx, uvAt(mn), uvAt(mx), color_);
      return;
    }
    case FillMethod::Vertical: {
      if (fillOrigin_ == 1) mn.y = mx.y - r.height * f;
      else mx.y = mn.y + r.height * f;
      AddQuad(out, mn, mx, uvAt(mn), uvAt(mx), color_);
      return;
    }
    case FillMethod::Radial90: {
      // Lowest angle of the quarter turn that faces into the rectangle from each corner: the
      // bottom-left corner covers 0 to 90 degrees. A clockwise fill starts at the upper end and
      // sweeps down, so half a fill there runs from 90 to 45.
      static const float lo[4] = {0, -90, 180, 90};
      Vec2 corners[4] = {{r.x, r.y}, {r.x, mx.y}, {mx.x, mx.y}, {mx.x, r.y}};
      int o = fillOrigin_ & 3;
      float start = fillClockwise_ ? lo[o] + 90 : lo[o];
      return Radial(out, r, uv, corners[o], start, (fillClockwise_ ? -90.0f : 90.0f) * f);
    }
    case FillMethod::Radial180: {
      // Same scheme for half turns around edge midpoints: from the bottom edge the inside covers 0
      // to 180 degrees.
      static const float lo[4] = {0, -90, 180, 90};
      Vec2 c = r.center();
      Vec2 edges[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, mx.y}, {mx.x, c.y}};
      int o = fillOrigin_ & 3;
      float start = fillClockwise_ ? lo[o] + 180 : lo[o];
      return Radial(out, r, uv, edges[o], start, (fillClockwise_ ? -180.0f : 180.0f) * f);
    }
    case FillMethod::Radial360: {
      static const float dir[4] = {-90, 0, 90, 180};
      return Radial(out, r, uv, r.center(), dir[fillOrigin_ & 3], (fillClockwise_ ? -360.0f : 360.0f) * f);
    }
  }
}

// Fills the sector as a triangle fan around c. Its outline is the rectangle's edge from the start
// angle to the end angle, with an extra point at each corner the sweep passes; without those the
// fan would cut the corners off.
void Image::Radial(std::vector<UiVertex>& out, const UiRect& r, Vec4 uv, Vec2 c, float startDeg,
                   float sweepDeg) const {
  Vec2 mn = r.min(), mx = r.max();
  auto boundary = [&](float deg) {
    float a = deg * Math::kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    // The nearest side hit by the ray wins. Near-zero components are skipped because the cosine of
    // 90 degrees is not exactly 0 in floats; with c on a side, that residue would give t = 0 and
    // collapse the point onto c.
    if (d.x > 1e-6f) t = std::min(t, (mx.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (mn.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (mx.y - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (mn.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
  };
  struct P {
    float along;
    Vec2 p;
  };
  std::vector<P> pts;
  float span = std::abs(sweepDeg);
  pts.push_back({0, boundary(startDeg)});
  Vec2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
  for (Vec2 k : corners) {
    Vec2 d = k - c;
    // In Radial90 the centre is itself a corner and has no direction to measure.
    if (glm::length(d) < 1e-5f) continue;
    float a = std::atan2(d.y, d.x) * Math::kRad2Deg;
    // Distance from the start, measured along the sweep and wrapped to 0..360. In a square swept
    // 90 degrees clockwise from 90, the top-right corner at 45 gives 45 and is kept, while the
    // bottom-right at -45 gives 135 and is dropped.
    float rel = sweepDeg >= 0 ? a - startDeg : startDeg - a;
    rel = Math::Repeat(rel, 360.0f);
    // Corners that coincide with either end are left out, since the boundary points already cover
    // them.
    if (rel > 1e-4f && rel < span - 1e-4f) pts.push_back({rel, k});
  }
  pts.push_back({span, boundary(startDeg + sweepDeg)});
  // The corners were added in table order, so they are sorted along the sweep; the start and end
  // points stay fixed at the ends.
  std::sort(pts.begin() + 1, pts.end() - 1, [](const P& a, const P& b) { return a.along < b.along; });
  auto uvAt = [&](Vec2 p) {
    Vec2 t = {(p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f)};
    return Vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
  };
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    out.push_back({c, uvAt(c), color_});
    out.push_back({pts[i].p, uvAt(pts[i].p), color_});
    out.push_back({pts[i + 1].p, uvAt(pts[i + 1].p), color_});
  }
}

}  // namespace engine
