// A weapon of the rules as the ability system fires it: its own numbers, its warhead's and its
// projectile's, and what it does besides damage.
#pragma once

#include <string_view>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/ability_records.h"

namespace qv7engine {

// The default weapon record (not valid) when the name is empty or has no section in `ini`.
WeaponSpec resolve_weapon_spec(const qv7assets::Rules& rules, const qv7assets::Ini& ini,
                               std::string_view weapon);

}  // namespace qv7engine
