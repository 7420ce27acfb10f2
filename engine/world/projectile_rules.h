// How a weapon's shots fly, and the global projectile settings, read from the rules.
#pragma once

#include <string>
#include <string_view>

#include "assets/rules.h"
#include "engine/world/projectile.h"

namespace qv7engine {

// The text before its first ';', without blanks and tabs at either end.
std::string strip_comment_trim(std::string_view text);

// A yes/no value by its first character (1, T, Y true; 0, F, N false, any case); empty or
// anything else gives the default.
bool ini_bool_value(std::string_view text, bool fallback);

// The projectile of a weapon: all zero (an instant hit) when the weapon or its projectile is not
// named.
ProjectileSpec resolve_projectile_spec(const qv7assets::Rules& rules, std::string_view weapon);

ProjectileRules resolve_projectile_rules(const qv7assets::Rules& rules);

}  // namespace qv7engine
