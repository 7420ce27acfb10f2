#pragma once
// The string tables of the synthetic game.

#include <cstdint>
#include <vector>

#include "tests/fixtures/csf_writer.h"

namespace qv7gamedata {

std::vector<uint8_t> base_strings();       // qv7.csf: names of every type, country and side, the interface
// qv7md.csf: map titles and game modes; `extra` labels follow them (for crafted folders).
std::vector<uint8_t> expansion_strings(const std::vector<qv7fixtures::CsfLabel>& extra = {});

}  // namespace qv7gamedata
