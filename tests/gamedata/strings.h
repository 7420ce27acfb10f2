#pragma once
// The string tables of the synthetic game.

#include <cstdint>
#include <vector>

namespace qv7gamedata {

std::vector<uint8_t> base_strings();       // qv7.csf: names of every type, country and side, the interface
std::vector<uint8_t> expansion_strings();  // qv7md.csf: map titles and game modes

}  // namespace qv7gamedata
