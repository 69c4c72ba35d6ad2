#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/SdfFont.h"

namespace {

using namespace engine;

TEST(FontTest, DefaultFontBakesTheInterfaceGlyphs) {
  auto font = SdfFont::Default();
  ASSERT_NE(font, nullptr) << "fonts-league-spartan or fonts-dejavu-core must be installed";
  // The first default path wins when its file exists, otherwise the second one must have been
  // loaded.
  EXPECT_EQ(font->Path(), SdfFont::DefaultPaths()[std::filesystem::exists(SdfFont::DefaultPaths()[0]) ? 0 : 1]);
  // 0xE9 is é, which proves that the baked range goes beyond plain ASCII.
  for (uint32_t c : {uint32_t('A'), uint32_t('z'), uint32_t('0'), uint32_t('$'), uint32_t('~'), uint32_t('%'), 0xE9u})
    EXPECT_TRUE(font->HasGlyph(c)) << c;
  const auto& m = font->GetGlyph('M');
  EXPECT_GT(m.size.x, 0.0f);
  // x and z of the rectangle are its left and right edges in the atlas, so z > x means the glyph
  // takes up real width there.
  EXPECT_GT(m.uv.z, m.uv.x);
  EXPECT_EQ(font->Atlas()->Format(), TextureFormat::R8);
  // Text widths scale with the size and grow with the text.
  const Vec2 a = font->MeasureText("Level 12", 32), b = font->MeasureText("Level 12", 64);
  // Doubling the size from 32 to 64 must double the width; half a unit is allowed for rounding.
  EXPECT_NEAR(b.x, 2 * a.x, 0.5f);
  EXPECT_GT(font->MeasureText("Level 123", 32).x, a.x);
  // The newline starts a second line, so the height is two line heights whatever the letters are.
  EXPECT_NEAR(font->MeasureText("a\nb", 32).y, 2 * font->LineHeight(32), 1e-3f);
  // Symbols missing from League Spartan come from DejaVu when both are installed.
  if (std::filesystem::exists(SdfFont::DefaultPaths()[0]) && std::filesystem::exists(SdfFont::DefaultPaths()[1])) {
    EXPECT_TRUE(font->HasGlyph(0x2192));             // →
    EXPECT_TRUE(font->HasGlyph(0x2713));             // ✓
    EXPECT_GT(font->GetGlyph(0x2605).size.x, 0.0f);  // ★
  }
  // A code point that was not baked draws as the fallback.
  EXPECT_EQ(font->GetGlyph(0x4E2D).advance, font->GetGlyph('?').advance);
}

// The font the game starts with (read from the build's baked atlas) is the one baking it at start
// gives, glyph for glyph and pixel for pixel.
void ExpectSameFont(const SdfFont& a, const SdfFont& b) {
  // A failed ASSERT in this helper leaves the helper only; the calling test carries on with its
  // next statement.
  EXPECT_EQ(a.Path(), b.Path());
  EXPECT_EQ(a.BaseSize(), b.BaseSize());
  EXPECT_EQ(a.Spread(), b.Spread());
  EXPECT_EQ(a.Ascent(32), b.Ascent(32));
  EXPECT_EQ(a.Descent(32), b.Descent(32));
  EXPECT_EQ(a.LineHeight(32), b.LineHeight(32));
  // The range ends at 0x27FF, which takes in the arrow, star and check mark that may come from the
  // fallback font. Code points without a glyph are compared too, so both fonts must also agree on
  // what they draw instead.
  for (uint32_t cp = 0; cp < 0x2800; ++cp) {
    ASSERT_EQ(a.HasGlyph(cp), b.HasGlyph(cp)) << cp;
    const auto &ga = a.GetGlyph(cp), &gb = b.GetGlyph(cp);
    ASSERT_EQ(ga.codepoint, gb.codepoint) << cp;
    ASSERT_EQ(ga.advance, gb.advance) << cp;
    ASSERT_EQ(ga.offset, gb.offset) << cp;
    ASSERT_EQ(ga.size, gb.size) << cp;
    ASSERT_EQ(ga.uv, gb.uv) << cp;
  }
  // Kerning belongs to pairs and not to single glyphs, so the loop above can't cover it.
  for (auto [l, r] : {std::pair<uint32_t, uint32_t>{'A', 'V'}, {'T', 'o'}, {'L', 'T'}, {'1', '1'}})
    EXPECT_EQ(a.Kerning(l, r, 40), b.Kerning(l, r, 40)) << char(l) << char(r);
  ASSERT_EQ(a.Atlas()->Width(), b.Atlas()->Width());
  ASSERT_EQ(a.Atlas()->Height(), b.Atlas()->Height());
  EXPECT_TRUE(a.Atlas()->Pixels() == b.Atlas()->Pixels());
  EXPECT_EQ(a.Atlas()->filter, b.Atlas()->filter);
  EXPECT_EQ(a.Atlas()->wrap, b.Atlas()->wrap);
}

TEST(FontTest, TheBakedInterfaceFontIsTheOneBakingAtStartGives) {
  auto baked = SdfFont::Default();
  ASSERT_NE(baked, nullptr);
  const auto& paths = SdfFont::DefaultPaths();
  // The last default path serves as fallback for the fonts before it. If it is the main font
  // itself, the fallback stays empty, so that the font doesn't back itself up.
  const std::string fallback = baked->Path() == paths.back() ? std::string() : paths.back();
  std::string error;
  // The size of 48 has to match the one the default font was baked at, since ExpectSameFont
  // compares base sizes and pixels exactly.
  auto fresh = SdfFont::Load(baked->Path(), 48, &error, fallback);
  ASSERT_NE(fresh, nullptr) << error;
  ExpectSameFont(*baked, *fresh);
}

TEST(FontTest, WithoutABakedAtlasTheFontIsBakedOnceAndKeptInTheCache) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  const auto root = std::filesystem::temp_directory_path() / ("longshot-font-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "empty");
  // The bake folder exists but holds nothing, so the first load has no ready atlas to read. The
  // cache folder is not created here; loading has to do that.
  setenv("LONGSHOT_BAKED_DIR", (root / "empty").c_str(), 1);
  setenv("LONGSHOT_CACHE_DIR", (root / "cache").c_str(), 1);
  std::shared_ptr<SdfFont> first, second;
  {
    LogCapture log;
    first = SdfFont::LoadDefault();
    EXPECT_TRUE(log.Contains("baked at start")) << "nothing baked to read";
  }
  {
    LogCapture log;
    // The same call under the same settings no longer logs a bake, so its atlas came from what the
    // first call left in the cache.
    second = SdfFont::LoadDefault();
    EXPECT_FALSE(log.Contains("baked at start")) << "the cached atlas is read";
  }
  // Unset before the ASSERTs below: a failed ASSERT returns at once and would leave later tests
  // looking in these folders.
  unsetenv("LONGSHOT_BAKED_DIR");
  unsetenv("LONGSHOT_CACHE_DIR");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // One entry after two loads: the second neither added a file nor wrote under another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "cache"), std::filesystem::directory_iterator{}),
            1);
  ExpectSameFont(*first, *second);
  std::filesystem::remove_all(root);
}

TEST(FontTest, LoadFailuresNameTheFile) {
  std::string error;
  EXPECT_EQ(SdfFont::Load("/no/such/font.otf", 48, &error), nullptr);
  EXPECT_NE(error.find("/no/such/font.otf"), std::string::npos);
  const auto junk = std::filesystem::temp_directory_path() / "longshot_not_a_font.ttf";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load opens the file.
  std::ofstream(junk) << "this is not a font file at all, just text";
  EXPECT_EQ(SdfFont::Load(junk.string(), 48, &error), nullptr);
  EXPECT_NE(error.find("not a font"), std::string::npos) << error;
  std::filesystem::remove(junk);
}

TEST(FontTest, Utf8DecodingReplacesBrokenBytes) {
  // C3 A9 is a two-byte sequence: the low five bits of C3 give 3, the low six of A9 give 0x29, and
  // 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(SdfFont::DecodeUtf8("a\xC3\xA9"), (std::vector<uint32_t>{'a', 0xE9}));
  EXPECT_EQ(SdfFont::DecodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
  // The literal is split because a hex escape swallows every hex digit after it, and b is one. The
  // broken byte costs one replacement character and decoding resumes at the next byte.
  EXPECT_EQ(SdfFont::DecodeUtf8("\xFF"
                                "b"),
            (std::vector<uint32_t>{0xFFFD, 'b'}));
  // A lead byte at the end of the text lacks its second byte and gives a single replacement.
  EXPECT_EQ(SdfFont::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
}

TEST(WindowTest, OpenWithoutADisplayFailsWithAMessage) {
  const char* display = std::getenv("DISPLAY");
  // Copied, because the pointer from getenv may no longer be valid after setenv. Later the pointer
  // is only tested for null, to tell an unset variable from an empty one.
  const std::string saved = display ? display : "";
  setenv("DISPLAY", ":9999", 1);
  // Naming the driver keeps SDL from falling back to another one that could open without this
  // display.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  WindowOptions options;
  options.hidden = true;
  EXPECT_EQ(Window::Open(options, &error), nullptr);
  EXPECT_NE(error.find("SDL video"), std::string::npos) << error;
  // The display is still unreachable, so a message about the size shows that the size is checked
  // before SDL video is started.
  options.width = 0;
  EXPECT_EQ(Window::Open(options, &error), nullptr);
  EXPECT_NE(error.find("size"), std::string::npos) << error;
  unsetenv("SDL_VIDEODRIVER");
  if (display)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

TEST(WindowTest, ParseSize) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  // Either case of the x is accepted. A missing half, a negative or zero side, trailing text and
  // plain letters are all refused.
  const Case cases[] = {{"480x800", true, 480, 800}, {"1080X1920", true, 1080, 1920}, {"480", false, 0, 0},
                        {"x800", false, 0, 0},       {"480x", false, 0, 0},           {"-4x800", false, 0, 0},
                        {"480x800x2", false, 0, 0},  {"0x800", false, 0, 0},          {"abcxdef", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(Window::ParseSize(c.text, &w, &h), c.ok) << c.text;
    // The outputs are checked on success only; what they hold after a refusal is left open.
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

}  // namespace
