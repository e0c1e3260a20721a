#pragma once
// A typeface for interface text: metrics at any pixel size and glyph bitmaps baked on demand
// into one shared atlas texture. Reads TrueType from a file or from memory (the fonts built
// into the binary); a built-in blocky glyph set is the last resort so text still shows.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

// A glyph in the atlas; offsets and size in pixels at the baked size, y up from the baseline.
struct BakedGlyph {
  Vec4 uv{0};       // u0, v0, u1, v1
  Vec2 offset{0};   // bottom-left of the bitmap relative to the pen on the baseline
  Vec2 size{0};
};

class Font {
 public:
  ~Font();
  // Null with an error naming the file when it cannot be read or parsed.
  static std::shared_ptr<Font> Load(const std::string& path);
  // From TrueType bytes that outlive the font (the built-in fonts); null with an error naming
  // `what` when they are not a font.
  static std::shared_ptr<Font> FromMemory(const std::string& what, const unsigned char* data, size_t size);
  static std::shared_ptr<Font> Builtin();

  const std::string& name() const { return name_; }
  bool isBuiltin() const { return builtin_; }

  // Metrics at `size` pixels (the em height); ascent up, descent down (negative).
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const;
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;

  // The glyph baked at an integer pixel size; bakes it on first use.
  const BakedGlyph& Bake(uint32_t codepoint, int pixelSize);
  // The atlas texture (its pixels catch up in FlushAtlas).
  const std::shared_ptr<Texture2D>& atlas();
  // Copies what was baked since the last flush into the texture and marks those rows (only
  // those) for upload.
  void FlushAtlas();
  // Bumped when the atlas was cleared (full): meshes holding old uvs must be rebuilt.
  unsigned generation() const { return generation_; }

 private:
  Font() = default;
  // Reads the metrics and the name of the font at `data`; false when it is not TrueType.
  bool Init(const unsigned char* data, size_t size);
  void Rasterize(uint32_t codepoint, int px, std::vector<uint8_t>& bitmap, int& w, int& h, Vec2& offset);
  bool Place(int w, int h, int& x, int& y);
  void ClearAtlas();
  void MarkRows(int begin, int end);

  std::string name_;
  bool builtin_ = false;
  std::vector<unsigned char> file_;  // the bytes when read from a file
  struct Info;
  std::unique_ptr<Info> info_;
  float unitsAscent_ = 0, unitsDescent_ = 0, unitsGap_ = 0, unitsPerEm_ = 1;

  static constexpr int kAtlasSize = 1024;
  std::vector<uint8_t> coverage_;  // kAtlasSize^2, row 0 at the bottom
  std::shared_ptr<Texture2D> texture_;
  std::unordered_map<uint64_t, BakedGlyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int dirtyBegin_ = 0, dirtyEnd_ = 0;  // rows baked since the last flush
  unsigned generation_ = 0;
};

// Decodes one code point from UTF-8 at `i` and advances `i`; bad bytes give U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace engine
