#pragma once
// The letter shapes of the synthetic folder's two fonts: the engine's 5 by 7 block font, copied
// here because the folder's writers sit below the platform layer, with the ASCII signs it lacks
// and the accented letters of the folder's texts (base letter with its mark above).
#include <array>
#include <cstdint>
#include <span>

namespace qv7gamedata {

inline constexpr int kFontGlyphW = 5;
inline constexpr int kFontBodyRows = 7;
// Rows above the body for the marks of capital letters; lower case letters hold theirs in the
// top of the body, where the ascenders are.
inline constexpr int kFontMarkRows = 2;
inline constexpr int kFontShapeRows = kFontMarkRows + kFontBodyRows;
// Advances of both fonts: the glyph, then two blank columns (one of them the HUD's shadow).
inline constexpr int kFontAdvance = kFontGlyphW + 2;
inline constexpr int kFontSpaceAdvance = 4;

// kFontShapeRows row bytes, top first, bit 4 the leftmost column.
using FontShape = std::array<std::uint8_t, kFontShapeRows>;

// The shape of a character code (Unicode, which is Latin-1 below 256); all rows 0 for a space or
// a code without a shape.
FontShape font_shape(std::uint32_t code);
// True when the code has a shape (a space has none).
bool font_has_shape(std::uint32_t code);
// The accented letters beyond ASCII that the fonts draw, ascending.
std::span<const std::uint32_t> font_accented_codes();
// The base letter of an accented code, 0 for any other code.
std::uint32_t font_base_letter(std::uint32_t code);

}  // namespace qv7gamedata
