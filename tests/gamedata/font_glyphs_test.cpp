// The synthetic folder's two fonts as the game reads them: real letter shapes for the folder's
// texts, accented letters unlike their base letters, and text drawn at the advances the fonts
// state.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/csf.h"
#include "assets/fnt.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/ufnt.h"
#include "render/fnt_text.h"
#include "render/hud_font.h"
#include "render/hud_text.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/font_glyphs.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/lobby_maps.h"

namespace font_glyphs_test {

using qv7test::Rgb;

constexpr Rgb kInk{0, 250, 0};

std::vector<uint8_t> entry_of(const qv7assets::MixFile& mix, const char* name) {
  const qv7assets::MixEntry* e = mix.find(name);
  if (!e) throw std::runtime_error(std::string("missing ") + name);
  return mix.read(*e);
}

// A glyph's cell as one string of '#' and '.', row by row, for comparing two glyphs.
std::string cell_of(const qv7assets::Font& font, int code) {
  std::string s;
  for (uint8_t px : font.glyph(code).pixels) s += px ? '#' : '.';
  return s;
}
std::string cell_of(const qv7assets::UFont& font, uint32_t code) {
  std::string s;
  for (int y = 0; y < font.cell_height(); ++y)
    for (int x = 0; x < font.bytes_per_row() * 8; ++x) s += font.pixel(code, x, y) ? '#' : '.';
  return s;
}

// The rows of a cell `width` wide from its first inked row to its last, the first five columns.
std::vector<std::string> inked_rows(const std::string& cell, int width) {
  std::vector<std::string> rows;
  for (size_t at = 0; at + size_t(width) <= cell.size(); at += size_t(width))
    rows.push_back(cell.substr(at, size_t(qv7gamedata::kFontGlyphW)));
  const auto inked = [](const std::string& r) { return r.find('#') != std::string::npos; };
  while (!rows.empty() && !inked(rows.back())) rows.pop_back();
  while (!rows.empty() && !inked(rows.front())) rows.erase(rows.begin());
  return rows;
}

// UTF-8 of one code point below 0x800.
std::string utf8_of(uint32_t cp) {
  if (cp < 0x80) return std::string(1, char(cp));
  return {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
}

class FontGlyphs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(dir_->path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    main_ = qv7assets::MixFile::open_path(dir_->path() + "qv7.mix");
    const qv7assets::MixFile cache = main_.open_nested("cache.mix");
    classic_ = qv7assets::Font::load(entry_of(cache, "12metfnt.fnt"));
    const qv7assets::MixFile local = main_.open_nested("local.mix");
    unicode_ = qv7assets::UFont::load(entry_of(local, "game.fnt"));
  }

  // The code units above ASCII in the folder's map titles, read from its expansion string table.
  static std::set<uint32_t> accented_in_tables() {
    const qv7assets::MixFile lang = qv7assets::MixFile::open_path(dir_->path() + "langmd.mix");
    const std::vector<uint8_t> bytes = entry_of(lang, "qv7md.csf");
    const qv7assets::CsfStrings strings = qv7assets::CsfStrings::load(bytes.data(), bytes.size());
    std::set<uint32_t> out;
    for (const auto& [label, title] : qv7gamedata::lobby_map_titles()) {
      const std::u16string* text = strings.find(label);
      if (!text) continue;
      for (char16_t c : *text)
        if (c >= 0x80) out.insert(c);
    }
    return out;
  }

  inline static qv7fixtures::ScratchDir* dir_ = nullptr;
  qv7assets::MixFile main_;
  qv7assets::Font classic_;
  qv7assets::UFont unicode_;
};

// Every printable ASCII character has ink of its own in both fonts, inside the advance the
// font states, and no two look alike; the space is blank.
TEST_F(FontGlyphs, EveryPrintableCharacterHasAShapeOfItsOwn) {
  EXPECT_EQ(classic_.first(), 32);
  EXPECT_EQ(classic_.height(), 12);
  EXPECT_EQ(classic_.max_width(), qv7gamedata::kFontAdvance);
  EXPECT_EQ(unicode_.cell_height(), 16);
  EXPECT_EQ(classic_.width(' '), qv7gamedata::kFontSpaceAdvance);
  EXPECT_EQ(unicode_.width(' '), qv7gamedata::kFontSpaceAdvance);
  EXPECT_EQ(cell_of(classic_, ' ').find('#'), std::string::npos);
  EXPECT_EQ(cell_of(unicode_, uint32_t(' ')).find('#'), std::string::npos);
  std::set<std::string> classic_seen, unicode_seen;
  for (int c = 33; c <= 126; ++c) {
    SCOPED_TRACE(std::string(1, char(c)));
    ASSERT_EQ(classic_.width(c), qv7gamedata::kFontAdvance);
    ASSERT_EQ(unicode_.width(uint32_t(c)), qv7gamedata::kFontAdvance);
    const std::string a = cell_of(classic_, c), b = cell_of(unicode_, uint32_t(c));
    EXPECT_NE(a.find('#'), std::string::npos);
    EXPECT_TRUE(classic_seen.insert(a).second);
    EXPECT_TRUE(unicode_seen.insert(b).second);
    // The last two columns of an advance stay blank, so that letters never touch; the HUD's
    // cell is wider than its advance and holds nothing past it.
    for (int y = 0; y < unicode_.cell_height(); ++y)
      for (int x = qv7gamedata::kFontGlyphW; x < unicode_.bytes_per_row() * 8; ++x)
        ASSERT_EQ(unicode_.pixel(uint32_t(c), x, y), 0) << x << "," << y;
    const qv7assets::FontGlyph& g = classic_.glyph(c);
    for (int y = 0; y < g.height; ++y)
      for (int x = qv7gamedata::kFontGlyphW; x < g.width; ++x) ASSERT_EQ(g.pixels[size_t(y * g.width + x)], 0);
  }
  // The shapes the game shows most: they are real letters, so unlike each other.
  EXPECT_NE(cell_of(classic_, 'A'), cell_of(classic_, 'B'));
  EXPECT_NE(cell_of(classic_, 'B'), cell_of(classic_, '8'));
  EXPECT_NE(cell_of(unicode_, uint32_t('A')), cell_of(unicode_, uint32_t('B')));
  EXPECT_NE(cell_of(unicode_, uint32_t('B')), cell_of(unicode_, uint32_t('8')));
  // The catalog shows letters it cannot narrow to ASCII as '?': a hook over a dot.
  const std::vector<std::string> hook = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
  EXPECT_EQ(inked_rows(cell_of(classic_, '?'), classic_.width('?')), hook);
  EXPECT_EQ(inked_rows(cell_of(unicode_, uint32_t('?')), unicode_.bytes_per_row() * 8), hook);
}

// The accented letters of the string tables are their base letter with a mark above it.
TEST_F(FontGlyphs, AccentedLettersOfTheTablesCarryTheirMarks) {
  const std::set<uint32_t> used = accented_in_tables();
  ASSERT_FALSE(used.empty());
  EXPECT_EQ(used.count(0xFC), 1u) << "the folder's accented map title";
  for (uint32_t code : used) {
    SCOPED_TRACE(code);
    const uint32_t base = qv7gamedata::font_base_letter(code);
    ASSERT_NE(base, 0u) << "the fonts have no shape for a letter the tables use";
    ASSERT_EQ(unicode_.width(code), unicode_.width(base));
    ASSERT_EQ(classic_.width(int(code)), classic_.width(int(base)));
    const std::string accented = cell_of(unicode_, code), plain = cell_of(unicode_, base);
    EXPECT_NE(accented, plain);
    EXPECT_NE(cell_of(classic_, int(code)), cell_of(classic_, int(base)));
    // Only the rows above the letter differ: the mark adds ink, the letter keeps all of its own.
    int added = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == '#') {
        EXPECT_EQ(accented[i], '#') << i;
      }
      added += accented[i] == '#' && plain[i] == '.';
    }
    EXPECT_GT(added, 0);
  }
}

// The ink of the text `codes` drawn at x0 as the font's cells say: every glyph from the pen
// position the previous advances give, `rows` rows of its cell.
template <typename Pixel, typename Advance>
std::vector<std::string> expected_ink(const std::vector<uint32_t>& codes, int x0, int y0, int rows, int w, int h,
                                      Pixel pixel, Advance advance) {
  std::vector<std::string> ink(size_t(h), std::string(size_t(w), '.'));
  int pen = x0;
  for (uint32_t c : codes) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < advance(c); ++x)
        if (pixel(c, x, y) && y0 + y < h && pen + x < w) ink[size_t(y0 + y)][size_t(pen + x)] = '#';
    pen += advance(c);
  }
  return ink;
}

std::vector<std::string> drawn_ink(const qv7test::SoftCanvas& canvas) {
  std::vector<std::string> ink(size_t(canvas.height()), std::string(size_t(canvas.width()), '.'));
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.at(x, y) == kInk) ink[size_t(y)][size_t(x)] = '#';
  return ink;
}

// Where each glyph's first lit column is drawn, searched inside its advance from its pen
// position; -1 for a glyph without ink there.
template <typename Advance>
std::vector<int> drawn_first_columns(const std::vector<std::string>& ink, const std::vector<uint32_t>& codes,
                                     int x0, Advance advance) {
  std::vector<int> out;
  for (uint32_t c : codes) {
    int first = -1;
    for (int x = x0; x < x0 + advance(c) && first < 0; ++x)
      for (const std::string& row : ink)
        if (row[size_t(x)] == '#') first = x;
    out.push_back(first);
    x0 += advance(c);
  }
  return out;
}

// Where they belong: the sum of the previous advances plus the glyph's own first lit column.
template <typename Pixel, typename Advance>
std::vector<int> stated_first_columns(const std::vector<uint32_t>& codes, int x0, int rows, Pixel pixel,
                                      Advance advance) {
  std::vector<int> out;
  for (uint32_t c : codes) {
    int first = -1;
    for (int x = 0; x < advance(c) && first < 0; ++x)
      for (int y = 0; y < rows; ++y)
        if (pixel(c, x, y)) first = x0 + x;
    out.push_back(first);
    x0 += advance(c);
  }
  return out;
}

// Text drawn with the engine's two text drawers puts each glyph where the sum of the previous
// advances says, and draws exactly the font's pixels there.
TEST_F(FontGlyphs, DrawnTextLandsAtTheStatedAdvances) {
  constexpr int kW = 160, kH = 24, kX = 5, kY = 3;
  const std::string text = "AB8 D" + utf8_of(0xFC) + "nen (2)?";
  const std::vector<uint32_t> codes = qv7assets::UFont::decode_utf8(text);

  {
    SCOPED_TRACE("classic font through the menus' drawer");
    qv7test::SoftCanvas canvas(kW, kH);
    qv7engine::TextureCache cache(canvas.renderer());
    qv7assets::Palette pal{};
    for (size_t i = 1; i < 16; ++i) pal[i] = {kInk.r, kInk.g, kInk.b, 255};
    std::string bytes;
    for (uint32_t c : codes) bytes += char(c);  // Latin-1, one byte a letter
    qv7engine::draw_fnt_text_f(canvas.renderer(), cache, classic_, pal, bytes, kX, kY, "fg:", 1.0);
    const auto advance = [&](uint32_t c) { return classic_.width(int(c)); };
    const auto pixel = [&](uint32_t c, int x, int y) {
      const qv7assets::FontGlyph& g = classic_.glyph(int(c));
      return g.pixels[size_t(y * g.width + x)] != 0;
    };
    const std::vector<std::string> want = expected_ink(codes, kX, kY, classic_.height(), kW, kH, pixel, advance);
    const std::vector<std::string> got = drawn_ink(canvas);
    EXPECT_EQ(got, want);
    const std::vector<int> firsts = drawn_first_columns(got, codes, kX, advance);
    EXPECT_EQ(firsts, stated_first_columns(codes, kX, classic_.height(), pixel, advance));
    EXPECT_EQ(firsts[0], kX) << "'A' starts at the pen";
    EXPECT_EQ(firsts[3], -1) << "the space";
  }
  {
    SCOPED_TRACE("unicode font through the HUD's drawer");
    qv7engine::hud_font_reset();
    qv7engine::hud_font_load(main_);
    ASSERT_NE(qv7engine::g_hud_font, nullptr);
    qv7test::SoftCanvas canvas(kW, kH);
    qv7engine::TextureCache cache(canvas.renderer());
    qv7engine::hud_text(canvas.renderer(), cache, text, kX, kY, {kInk.r, kInk.g, kInk.b, 255},
                        qv7engine::kHudAlignLeft, false, 1.0);
    const qv7assets::UFont& font = *qv7engine::g_hud_font;
    const auto advance = [&](uint32_t c) { return font.width(c); };
    const auto pixel = [&](uint32_t c, int x, int y) { return font.pixel(c, x, y + qv7engine::kHudSkipRows) != 0; };
    const std::vector<std::string> want =
        expected_ink(codes, kX, kY, font.cell_height() - qv7engine::kHudSkipRows, kW, kH, pixel, advance);
    const std::vector<std::string> got = drawn_ink(canvas);
    EXPECT_EQ(got, want);
    EXPECT_EQ(drawn_first_columns(got, codes, kX, advance),
              stated_first_columns(codes, kX, font.cell_height() - qv7engine::kHudSkipRows, pixel, advance));
    int sum = 0;
    for (uint32_t c : codes) sum += advance(c);
    EXPECT_EQ(font.text_width(text), sum);
    qv7engine::hud_font_reset();
  }
}

}  // namespace font_glyphs_test
