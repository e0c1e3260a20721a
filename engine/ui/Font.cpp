/*
 * Measures glyphs and bakes them into a CPU coverage buffer that is copied into a texture. Metrics
 * are kept in font units and scaled by size / unitsPerEm_, for TrueType and for the built-in
 * segment font alike. Bake() looks a glyph up, or rasterizes it, finds it a place on a shelf and
 * records the touched rows. Those rows reach an existing texture only in FlushAtlas(), so flush
 * after baking and before drawing. When the atlas fills up it is cleared and generation_ changes,
 * which makes all earlier uvs stale.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because unique_ptr needs the complete Info type to destroy it, and the header only
// declares it.
Font::~Font() = default;

// Needs i < s.size(). The lead byte gives the number of continuation bytes: E2 82 AC has two, and
// 0x2, 0x02 and 0x2C combine to U+20AC. A broken sequence leaves i on the byte that did not fit,
// so that byte is decoded on its own next; i moves forward in every case, so a caller's loop ends.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  if (extra == 0) return ++i, c;
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // extra bytes.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// stb_truetype keeps the data pointer and reads glyphs through it later, so the bytes must stay in
// place for the font's lifetime.
bool Font::Init(const unsigned char* data, size_t size) {
  info_ = std::make_unique<Info>();
  int offset = size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&info_->font, data, offset)) return false;
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
  unitsAscent_ = static_cast<float>(asc);
  unitsDescent_ = static_cast<float>(desc);
  unitsGap_ = static_cast<float>(gap);
  // Sizes are em heights, so a size-28 label is as large as 28 px text elsewhere.
  unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  // The full name from the Macintosh name record (plain ASCII), as "DejaVu Sans Bold".
  int length = 0;
  const char* full = stbtt_GetFontNameString(&info_->font, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                             STBTT_MAC_LANG_ENGLISH, 4);
  if (full && length > 0) name_.assign(full, static_cast<size_t>(length));
  return true;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open '", path, "'");
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  // info_ will point into file_, so file_ must not be changed or resized after Init().
  f->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!f->Init(f->file_.data(), f->file_.size())) {
    Log::Error("Font: '", path, "' is not a TrueType font");
    return nullptr;
  }
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path becomes
  // the name.
  if (f->name_.empty()) f->name_ = path.substr(path.find_last_of('/') + 1);
  return f;
}

std::shared_ptr<Font> Font::FromMemory(const std::string& what, const unsigned char* data, size_t size) {
  std::shared_ptr<Font> f(new Font());
  if (!data || !f->Init(data, size)) {
    Log::Error("Font: ", what, " is not a TrueType font");
    return nullptr;
  }
  if (f->name_.empty()) f->name_ = what;
  return f;
}

// info_ stays null here, so each method that reads it must branch on builtin_ first.
std::shared_ptr<Font> Font::Builtin() {
  std::shared_ptr<Font> f(new Font());
  f->builtin_ = true;
  f->name_ = "builtin";
  // The segment font is drawn on a 10-unit cell: 7 above the baseline, 3 below.
  f->unitsAscent_ = 8;
  f->unitsDescent_ = -3;
  f->unitsGap_ = 1;
  f->unitsPerEm_ = 10;
  return f;
}

float Font::Ascent(float size) const { return unitsAscent_ * size / unitsPerEm_; }
float Font::Descent(float size) const { return unitsDescent_ * size / unitsPerEm_; }
float Font::LineHeight(float size) const {
  // Descent is negative, so subtracting it adds its depth. The built-in font gives 8 + 3 + 1 = 12
  // units, or 24 px at size 20.
  return (unitsAscent_ - unitsDescent_ + unitsGap_) * size / unitsPerEm_;
}

float Font::Advance(uint32_t cp, float size) const {
  if (builtin_) {
    if (cp < 32 || cp > 126) cp = '?';
    char text[2] = {static_cast<char>(cp), 0};
    return static_cast<float>(stb_easy_font_width(text)) * size / unitsPerEm_;
  }
  int adv, lsb;
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(cp), &adv, &lsb);
  return adv * size / unitsPerEm_;
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
  if (builtin_) return 0;
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * size /
         unitsPerEm_;
}

// Fills bmp with w * h coverage bytes, bottom row first, for both kinds of font. A blank glyph
// comes back with no pixels; its width still comes from Advance().
void Font::Rasterize(uint32_t cp, int px, std::vector<uint8_t>& bmp, int& w, int& h, Vec2& offset) {
  if (builtin_) {
    if (cp < 32 || cp > 126) cp = '?';
    char text[2] = {static_cast<char>(cp), 0};
    float s = px / unitsPerEm_;
    w = static_cast<int>(std::ceil(stb_easy_font_width(text) * s)) + 1;
    h = static_cast<int>(std::ceil(10 * s)) + 1;
    bmp.assign(static_cast<size_t>(w) * h, 0);
    static_assert(sizeof(float) == 4);
    float verts[4 * 4 * 64];
    int quads = stb_easy_font_print(0, 0, text, nullptr, verts, sizeof(verts));
    if (quads == 0) {
      w = h = 0;  // blank (space): advance only
      bmp.clear();
      offset = Vec2(0);
      return;
    }
    for (int q = 0; q < quads; ++q) {
      const float* v = verts + q * 16;  // 4 vertices of x, y, z, colour
      // Vertices 0 and 2 are opposite corners of the quad, which is all an axis-aligned rectangle
      // needs.
      float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
      int ix0 = static_cast<int>(std::floor(x0 * s)), ix1 = static_cast<int>(std::ceil(x1 * s));
      // The segment font's y runs down from the top of the cell; our rows run up.
      int iy0 = static_cast<int>(std::floor((10 - y1) * s)), iy1 = static_cast<int>(std::ceil((10 - y0) * s));
      for (int y = std::max(0, iy0); y < std::min(h, iy1); ++y)
        for (int x = std::max(0, ix0); x < std::min(w, ix1); ++x) bmp[static_cast<size_t>(y) * w + x] = 255;
    }
    offset = {0, -3 * s};
    return;
  }
  float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(px));
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
  w = std::max(0, x1 - x0);
  h = std::max(0, y1 - y0);
  std::vector<uint8_t> down(static_cast<size_t>(w) * h);
  if (w > 0 && h > 0) stbtt_MakeCodepointBitmap(&info_->font, down.data(), w, h, w, scale, scale, static_cast<int>(cp));
  // stb_truetype writes rows top-down; the atlas keeps row 0 at the bottom.
  bmp.resize(down.size());
  for (int y = 0; y < h; ++y) std::memcpy(&bmp[static_cast<size_t>(h - 1 - y) * w], &down[static_cast<size_t>(y) * w], w);
  // The box is measured with y down, so y1 is its lower edge: a glyph reaching 4 px below the
  // baseline has y1 = 4 and offset y = -4.
  offset = {static_cast<float>(x0), static_cast<float>(-y1)};
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, keeping a one-texel gap so
// bilinear filtering does not pick up a neighbour. A 20 px wide glyph placed at x = 1 puts the
// next one at x = 22. Returns false when the glyph is too big for the atlas or no height is left.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_, y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void Font::ClearAtlas() {
  std::fill(coverage_.begin(), coverage_.end(), 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++generation_;
  // The old pixels were wiped everywhere, so the whole texture has to be copied again, not just
  // the next glyph's rows.
  MarkRows(0, kAtlasSize);
}

void Font::MarkRows(int begin, int end) {
  // Equal ends mean nothing is dirty; otherwise the range grows to span both, including clean rows
  // between them.
  if (dirtyBegin_ == dirtyEnd_) dirtyBegin_ = begin, dirtyEnd_ = end;
  else dirtyBegin_ = std::min(dirtyBegin_, begin), dirtyEnd_ = std::max(dirtyEnd_, end);
}

// The returned reference survives later insertions into the map but not ClearAtlas(), which
// another Bake() may trigger, so copy the glyph if it must outlive the next call.
const BakedGlyph& Font::Bake(uint32_t cp, int px) {
  px = std::clamp(px, 1, 512);
  // The clamp keeps px within the low 16 bits, so code point and size cannot collide: 'A' at 28 px
  // is (65 << 16) | 28.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (coverage_.empty()) coverage_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  std::vector<uint8_t> bmp;
  int w = 0, h = 0;
  Vec2 offset;
  Rasterize(cp, px, bmp, w, h, offset);
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) {
    // Full: start over; the texts on screen rebake what they need.
    ClearAtlas();
    // Failing on an empty atlas means the glyph itself is too big; it is cached with zero size, so
    // it draws nothing and is not rasterized again until the next clear.
    if (!Place(w, h, x, y)) w = h = 0;
  }
  for (int r = 0; r < h; ++r)
    std::memcpy(&coverage_[static_cast<size_t>(y + r) * kAtlasSize + x], &bmp[static_cast<size_t>(r) * w], w);
  BakedGlyph g;
  float inv = 1.0f / kAtlasSize;
  g.uv = {x * inv, y * inv, (x + w) * inv, (y + h) * inv};
  g.offset = offset;
  g.size = {static_cast<float>(w), static_cast<float>(h)};
  if (w > 0) MarkRows(y, y + h);
  return glyphs_.emplace(key, g).first->second;
}

const std::shared_ptr<Texture2D>& Font::atlas() {
  if (!texture_) {
    texture_ = Texture2D::Create(kAtlasSize, kAtlasSize);
    texture_->name = "font atlas " + name_;
    // Glyphs are drawn at their baked size, pixel for pixel: no mipmaps to redo per glyph.
    texture_->filterMode = FilterMode::Bilinear;
    if (coverage_.empty()) coverage_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // White everywhere; coverage lives in alpha.
    auto& px = texture_->mutablePixels();
    px.assign(coverage_.size() * 4, 255);
    for (size_t i = 0; i < coverage_.size(); ++i) px[i * 4 + 3] = coverage_[i];
    texture_->Apply();
    // The new texture was just filled from the whole coverage buffer, so rows marked earlier are
    // already in it.
    dirtyBegin_ = dirtyEnd_ = 0;
  }
  return texture_;
}

void Font::FlushAtlas() {
  // With no texture yet the dirty rows can wait, since atlas() copies everything when it creates
  // one.
  if (!texture_ || dirtyBegin_ == dirtyEnd_) return;
  auto& px = texture_->mutablePixels();
  size_t from = static_cast<size_t>(dirtyBegin_) * kAtlasSize, to = static_cast<size_t>(dirtyEnd_) * kAtlasSize;
  // Only alpha changes; the colour bytes stay at the white set in atlas().
  for (size_t i = from; i < to && i < coverage_.size(); ++i) px[i * 4 + 3] = coverage_[i];
  texture_->ApplyRows(dirtyBegin_, dirtyEnd_);
  dirtyBegin_ = dirtyEnd_ = 0;
}

}  // namespace engine
