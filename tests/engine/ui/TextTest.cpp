#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace ui_test {

using Texts = UiTest;

namespace {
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
  EXPECT_NEAR(pref.x, std::ceil(TextLayout::Width(f, "Sandbox", 0, 7, 40)), 1e-3f);
  EXPECT_NEAR(pref.y, std::ceil(f.Ascent(40) - f.Descent(40)), 1e-3f);
  rt.Frames(1);
  EXPECT_EQ(t->localMesh().size(), 7u * 6);  // one quad per letter
  // Centred in its box, the glyphs straddle the centre.
  t->SetAlignment(TextAnchor::MiddleCenter);
  rt.Frames(1);
  float mn = 1e9f, mx = -1e9f;
  for (auto& v : t->localMesh()) mn = std::min(mn, v.position.x), mx = std::max(mx, v.position.x);
  EXPECT_NEAR(mn + mx, 0, 4);
  // Wrapped into a narrow box it grows in lines, not in width.
  t->SetText("spawn the ragdoll here");
  t->rectTransform()->SetSizeDelta({150, 100});
  rt.Frames(1);
  EXPECT_GT(t->Lines().size(), 1u);
  EXPECT_GT(t->preferredHeight(), pref.y * 1.5f);
}

TEST_F(Texts, Utf8DecodesAndBadBytesDoNotBreakIt) {
  std::string s = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "a\xFF" "\xE2\x82";
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < s.size();) cps.push_back(DecodeUtf8(s, i));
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
  std::fputs("not a font", f);
  std::fclose(f);
  EXPECT_EQ(Font::Load(junk), nullptr);
  EXPECT_TRUE(log.Contains("junk.ttf", LogLevel::Error));

  // Without the system font the interface says so once and draws blocky glyphs.
  ui().fontDirectory = bad.path().string();
  Text* t = MakeWith<Text>("Blocky");
  t->SetText("OK 42");
  EXPECT_TRUE(t->font().isBuiltin());
  EXPECT_TRUE(log.Contains("fonts-dejavu-core", LogLevel::Error));
  rt.Frames(1);
  EXPECT_EQ(t->localMesh().size(), 4u * 6);
  EXPECT_GT(t->preferredWidth(), 0);
}

}  // namespace ui_test
