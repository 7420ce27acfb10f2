#pragma once
// A small Unicode font for the HUD text tests: cells of 12 rows (9 drawn), lines 14 apart, and
// solid glyphs whose top three rows are marked too, so that drawing them would show.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/mix.h"
#include "render/hud_font.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/ufnt_writer.h"

namespace qv7rendertest {

inline constexpr int kCell = 12;
inline constexpr int kLine = 14;
inline constexpr int kGlyphH = kCell - 3;  // 9
inline constexpr int kPitch = kLine - 3;   // 11

// A glyph `width` wide whose cell is set in columns [0, fill) of every row.
inline qv7fixtures::UFontGlyphSpec solid_glyph(std::uint32_t code, int width, int fill) {
  qv7fixtures::UFontGlyphSpec g{code, width, std::vector<std::uint8_t>(8 * kCell, 0)};
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < fill; ++x) g.bits[static_cast<size_t>(y * 8 + x)] = 1;
  return g;
}

// 'A' 4 wide, 'B' 6 wide, 'e' with an accent (U+00E9) 5 wide, all solid; ' ' 3 wide and clear;
// 'H' 5 wide with only its left column set below the skipped rows.
inline std::vector<std::uint8_t> test_font_bytes(int cell = kCell) {
  std::vector<qv7fixtures::UFontGlyphSpec> glyphs = {solid_glyph('A', 4, 4), solid_glyph('B', 6, 6),
                                                     solid_glyph(0xE9, 5, 5), solid_glyph(' ', 3, 0)};
  qv7fixtures::UFontGlyphSpec h{'H', 5, std::vector<std::uint8_t>(8 * kCell, 0)};
  for (int y = 0; y < kCell; ++y) h.bits[static_cast<size_t>(y * 8)] = y >= 3 ? 1 : 0;
  h.bits[2 * 8 + 4] = 1;  // a skipped row: must never show
  glyphs.push_back(h);
  if (cell != kCell)
    for (auto& g : glyphs) g.bits.resize(static_cast<size_t>(8 * cell));
  return qv7fixtures::write_ufnt(1, cell, kLine, glyphs);
}

// The game's main archive holding "local.mix" with these members.
inline qv7assets::MixFile main_with_local(std::vector<qv7fixtures::MixMember> local) {
  const std::vector<std::uint8_t> inner = qv7fixtures::write_mix(local);
  return qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({{"local.mix", inner}}));
}

// Installs the test font as the HUD font for one test and drops it afterwards.
class HudFontScope {
 public:
  explicit HudFontScope(bool with_font = true, int cell = kCell) {
    qv7engine::hud_font_reset();
    if (with_font) {
      qv7engine::hud_font_load(main_with_local({{"game.fnt", test_font_bytes(cell)}}));
      EXPECT_NE(qv7engine::g_hud_font, nullptr);
    }
  }
  ~HudFontScope() { qv7engine::hud_font_reset(); }
  HudFontScope(const HudFontScope&) = delete;
  HudFontScope& operator=(const HudFontScope&) = delete;
};

}  // namespace qv7rendertest
