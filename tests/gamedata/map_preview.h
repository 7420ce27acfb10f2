#pragma once
// The preview pictures of the multiplayer maps: a small picture of a map's own ground, as the
// lobby pages show it beside the map's title.

#include <string>
#include <string_view>

namespace qv7gamedata {

// The [Preview] and [PreviewPack] sections of a picture of the map in `map_text`: one pixel
// for every cell of the map's screen rectangle (2 * width - 1 by height), coloured by its tile
// and theater, ore where the map lays ore, and the start positions marked in white.
std::string terrain_preview_sections(std::string_view map_text);

}  // namespace qv7gamedata
