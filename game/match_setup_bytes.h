// A match set-up as bytes: the set-up line of a command log and the CONF section of a save.
// Integers and flags are 8-byte little-endian values, a text or list is an 8-byte count
// followed by its elements, in the record's declaration order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/skirmish_config.h"

namespace qv7engine {

std::vector<std::uint8_t> match_setup_to_bytes(const SkirmishConfig& config);
// False, with `config` unspecified, unless the bytes hold exactly one set-up.
bool match_setup_from_bytes(const std::vector<std::uint8_t>& bytes, SkirmishConfig& config);

}  // namespace qv7engine
