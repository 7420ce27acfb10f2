// Digests of a house's production rules: the whole record, and one per field so that peers of
// a network game can tell which field differs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/world_records.h"

namespace qv7engine::save {

std::uint64_t econ_rules_digest(const PlayerEconRules& rules);
// (label, digest) per field, in the record's field order.
std::vector<std::pair<std::string, std::uint64_t>> econ_rules_field_digests(
    const PlayerEconRules& rules);

}  // namespace qv7engine::save
