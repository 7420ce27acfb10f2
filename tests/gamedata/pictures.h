#pragma once
// Fonts and PCX pictures of the synthetic game.

#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

std::vector<uint8_t> classic_font();  // 12metfnt.fnt
std::vector<uint8_t> unicode_font();  // game.fnt
// The menu's PCX pictures: logo, title, slider parts, side icons and the flags.
std::vector<NamedFile> menu_pictures();

}  // namespace qv7gamedata
