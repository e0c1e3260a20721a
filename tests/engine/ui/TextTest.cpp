/*
 * Checks text from line breaking and UTF-8 decoding through font loading to the glyph atlas and
 * the final quads. Expected widths and heights come mostly from the font's own metrics, so the
 * wrapping checks hold for both the built-in glyphs and a real font. Mesh tests run a frame first
 * and count six vertices per visible glyph. The atlas test depends on its order of bake, flush and
 * mark as uploaded.
 */
#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace ui_test {

using Texts = UiTest;

namespace {
// Puts a bar between lines so that one comparison shows both the breaks and the spaces dropped at
// them, as in "spawn spawn|spawn".
std::string Joined(const std::string& s, const std::vector<TextLine>& lines) {
  std::string out;
  for (auto& l : lines) out += (out.empty() ? "" : "|") + s.substr(l.begin, l.end - l.begin);
  return out;
}
}  // namespace

TEST_F(Texts, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  for (auto font : {std::shared_ptr<Font>(Font::Builtin()), Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
    ASSERT_TRUE(font);
    SCOPED_TRACE(font->name());
    const float size = 30;
    float word = TextLayout::Width(*font, "spawn", 0, 5, size);
    float space = font->Advance(' ', size);
    // Room for two words but not three.
    std::string s = "spawn spawn spawn";
    // Two words need one space and three need two, so one and a half spaces of slack admits
    // exactly two words.
    auto lines = TextLayout::Lines(*font, s, size, word * 2 + space * 1.5f, true);
    EXPECT_EQ(Joined(s, lines), "spawn spawn|spawn");
    for (auto& l : lines) EXPECT_LE(l.width, word * 2 + space * 1.5f + 1e-3f);
    // No wrapping: one line as wide as it all.
    auto one = TextLayout::Lines(*font, s, size, word, false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].width, TextLayout::Width(*font, s, 0, s.size(), size), 1e-3f);
    // A word wider than the line breaks between letters; newlines always break.
    auto broken = TextLayout::Lines(*font, "spawnspawn", size, word * 0.6f, true);
    EXPECT_GE(broken.size(), 2u);
    // The newline at the end opens a third, empty line.
    EXPECT_EQ(TextLayout::Lines(*font, "a\nb\n", size, 0, true).size(), 3u);
  }
}

TEST_F(Texts, MeasuresDrawsAndFitsItsRectangle) {
  Text* t = MakeWith<Text>("Title");
  t->SetFontSize(40);
  t->SetText("Sandbox");
  t->rectTransform()->SetSizeDelta({400, 100});
  Layout();
  Vec2 pref = t->PreferredSize();
  Font& f = t->font();
  // The preferred size is rounded up to whole units, so the raw width is rounded the same way.
  EXPECT_NEAR(pref.x, std::ceil(TextLayout::Width(f, "Sandbox", 0, 7, 40)), 1e-3f);
  EXPECT_NEAR(pref.y, std::ceil(f.Ascent(40) - f.Descent(40)), 1e-3f);
  rt.Frames(1);
  EXPECT_EQ(t->localMesh().size(), 7u * 6);  // one quad per letter
  // Centred in its box, the glyphs straddle the centre.
  t->SetAlignment(TextAnchor::MiddleCenter);
  rt.Frames(1);
  float mn = 1e9f, mx = -1e9f;
  for (auto& v : t->localMesh()) mn = std::min(mn, v.position.x), mx = std::max(mx, v.position.x);
  // The sum of the two edges is twice the offset of their middle, so this allows 2 units off
  // centre.
  EXPECT_NEAR(mn + mx, 0, 4);
  // Wrapped into a narrow box it grows in lines, not in width.
  t->SetText("spawn the ragdoll here");
  t->rectTransform()->SetSizeDelta({150, 100});
  rt.Frames(1);
  EXPECT_GT(t->Lines().size(), 1u);
  EXPECT_GT(t->preferredHeight(), pref.y * 1.5f);
}

TEST_F(Texts, Utf8DecodesAndBadBytesDoNotBreakIt) {
  // Sequences of two, three and four bytes, a letter, a stray byte and a cut-off sequence. The
  // literal is split before the letter a because a hex escape would otherwise swallow it as
  // another digit.
  std::string s = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "a\xFF" "\xE2\x82";
  std::vector<uint32_t> cps;
  // The loop has no step of its own: DecodeUtf8 moves i, and must do so even on a bad byte or this
  // never ends.
  for (size_t i = 0; i < s.size();) cps.push_back(DecodeUtf8(s, i));
  // The two bytes of the cut-off sequence yield one replacement character, not two.
  EXPECT_EQ(cps, (std::vector<uint32_t>{0xE9, 0x20AC, 0x1F600, 'a', 0xFFFD, 0xFFFD}));
  Text* t = MakeWith<Text>("Label");
  t->SetText(s);
  rt.Frames(1);
  EXPECT_FALSE(t->localMesh().empty());
}

TEST_F(Texts, AMissingFontFileIsReportedAndTheBuiltinGlyphsStillDraw) {
  LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf"), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchFont.ttf", LogLevel::Error));
  auto bad = testing_support::TempDir();
  std::string junk = (bad.path() / "junk.ttf").string();
  FILE* f = std::fopen(junk.c_str(), "wb");
  // This file opens but can't be parsed, a different failure from the missing file above.
  std::fputs("not a font", f);
  std::fclose(f);
  EXPECT_EQ(Font::Load(junk), nullptr);
  EXPECT_TRUE(log.Contains("junk.ttf", LogLevel::Error));

  EXPECT_EQ(Font::FromMemory("junk bytes", reinterpret_cast<const unsigned char*>("not a font"), 10), nullptr);
  EXPECT_TRUE(log.Contains("junk bytes", LogLevel::Error));

  // The blocky glyphs, the last resort, still draw.
  Text* t = MakeWith<Text>("Blocky");
  t->SetFont(Font::Builtin());
  t->SetText("OK 42");
  EXPECT_TRUE(t->font().isBuiltin());
  rt.Frames(1);
  // The space makes no quad, so five characters give four.
  EXPECT_EQ(t->localMesh().size(), 4u * 6);
  EXPECT_GT(t->preferredWidth(), 0);
}

TEST_F(Texts, TheInterfaceFontsAreBuiltIntoTheBinary) {
  LogCapture log;
  Font& regular = ui().DefaultFont(false);
  Font& bold = ui().DefaultFont(true);
  EXPECT_FALSE(regular.isBuiltin());
  EXPECT_EQ(regular.name(), "DejaVu Sans");
  EXPECT_EQ(bold.name(), "DejaVu Sans Bold");
  EXPECT_GT(bold.Advance('W', 40), regular.Advance('W', 40)) << "the bold face is the wider one";
  // The same face as Debian's file, metric for metric.
  if (auto file = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
    // A capital, a letter with a descender, the space and an accented letter.
    for (uint32_t cp : {0x41u, 0x67u, 0x20u, 0xE9u}) EXPECT_EQ(regular.Advance(cp, 32), file->Advance(cp, 32)) << cp;
    EXPECT_EQ(regular.Ascent(32), file->Ascent(32));
  }
  for (auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(Texts, ANewGlyphMarksOnlyTheAtlasRowsItTook) {
  Font& f = ui().DefaultFont();
  const auto& atlas = f.atlas();
  f.Bake('A', 30);
  f.FlushAtlas();
  // Empties the dirty range, so what is dirty afterwards comes from the next glyph alone.
  atlas->MarkUploaded(1);  // as a backend would after its upload
  EXPECT_EQ(atlas->dirtyBegin(), atlas->dirtyEnd());

  unsigned before = atlas->revision();
  const BakedGlyph& g = f.Bake(0x416 /* Cyrillic Zhe */, 30);
  f.FlushAtlas();
  EXPECT_NE(atlas->revision(), before);
  int rows = atlas->dirtyEnd() - atlas->dirtyBegin();
  EXPECT_GT(rows, 0);
  EXPECT_LE(rows, static_cast<int>(g.size.y) + 1) << "the glyph's rows, not the whole " << atlas->height();
  // The glyph's uv is a fraction of the atlas, so multiplying by the height gives its first row.
  EXPECT_NEAR(atlas->dirtyBegin(), g.uv.y * atlas->height(), 1.0f);
  // A glyph already baked changes nothing.
  atlas->MarkUploaded(1);
  f.Bake('A', 30);
  f.FlushAtlas();
  EXPECT_EQ(atlas->dirtyBegin(), atlas->dirtyEnd());
}

TEST_F(Texts, GlyphQuadsLandOnWholePixels) {
  // A canvas scale and a position that put the pen between pixels.
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  // Matching width, 1080 / 1000 gives a scale of 1.08, so the font size of 27 becomes 29.16
  // pixels.
  scaler->referenceResolution = {1000, 1000};
  scaler->matchWidthOrHeight = 0;
  Text* t = MakeWith<Text>("Caption");
  t->SetText("Ragdoll 42");
  t->SetFontSize(27);
  t->rectTransform()->SetSizeDelta({600, 100});
  t->rectTransform()->SetAnchoredPosition({13.37f, -7.3f});
  rt.Frames(1);
  Layout();
  // The node is filled in by hand so that Draw can be called directly and its vertices inspected.
  UiNode node;
  node.rect = t->rectTransform();
  node.graphic = t;
  const auto& drawn = t->Draw(node, canvas->scaleFactor());
  ASSERT_EQ(drawn.size(), 9u * 6);
  for (const UiVertex& v : drawn) {
    // Exact equality is intended: a vertex even slightly off a whole pixel fails.
    EXPECT_EQ(v.position.x, std::round(v.position.x));
    EXPECT_EQ(v.position.y, std::round(v.position.y));
  }
}

}  // namespace ui_test
