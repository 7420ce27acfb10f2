// What the skirmish and multiplayer lobby pages share besides their texts: one number put into
// a message, and the preview picture stored inside a map file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine::skp {

// Pictures larger than this on either side are refused: a map's preview is a thumbnail, and
// the size comes from a file other players hand around.
inline constexpr int kPreviewMaxSide = 1024;

// `text` with its first "%d" replaced by `value` in decimal; unchanged without one.
std::string fmt_d(std::string_view text, int value);

// Width and height from the map's [Preview] Size (0 when absent); `pixels` becomes width × height
// RGBA pixels when [PreviewPack] decodes to at least three bytes a pixel, and is left as it was
// otherwise. Never throws.
void decode_preview(std::string_view map_text, int& width, int& height, std::vector<std::uint8_t>& pixels);

}  // namespace qv7engine::skp
