#pragma once
// The built-in 5 by 7 block font: upper and lower case, digits and common punctuation, drawn as filled
// squares in one colour. It needs no game file, so every page that must work without the game's
// own fonts (loading frame, error and missing-files pages, fallbacks) draws with it.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace qv7engine {

inline constexpr int kBlockGlyphW = 5;
inline constexpr int kBlockGlyphH = 7;
inline constexpr int kBlockAdvance = 6;  // glyph width plus one blank column, at scale 1

// Rows of digit d at [7d, 7d + 6], top row first, bit 4 the leftmost column.
extern const std::array<std::uint8_t, 70> kDigits;

// The 7 row bytes of a character (top row first, bit 4 leftmost); every character without a
// glyph gives the blank glyph. Text shows as it is written (a path, an option to type).
const std::uint8_t* glyph_rows(char c);

// Draws `text` byte by byte at (x, y): each lit pixel is a scale-by-scale square in (r, g, b).
// Sets the draw colour even for an empty text; leaves the blend mode alone.
void draw_text(SDL_Renderer* r, std::string_view text, int x, int y, int scale, std::uint8_t red,
               std::uint8_t green, std::uint8_t blue);

inline void draw_text1(SDL_Renderer* r, std::string_view t, int x, int y, std::uint8_t red,
                       std::uint8_t green, std::uint8_t blue) {
  draw_text(r, t, x, y, 1, red, green, blue);
}
inline void draw_text2(SDL_Renderer* r, std::string_view t, int x, int y, std::uint8_t red,
                       std::uint8_t green, std::uint8_t blue) {
  draw_text(r, t, x, y, 2, red, green, blue);
}
inline void draw_text3(SDL_Renderer* r, std::string_view t, int x, int y, std::uint8_t red,
                       std::uint8_t green, std::uint8_t blue) {
  draw_text(r, t, x, y, 3, red, green, blue);
}

// Width in pixels that `text` advances at `scale` (the last blank column included).
constexpr int block_text_width(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * kBlockAdvance * scale;
}

}  // namespace qv7engine
