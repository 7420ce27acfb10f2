// The World's full infantry animation tables, armed from the rules and art when a match's
// presentation starts: every infantry type's 42 sequences and its behaviour flags, the death
// kinds of the radiation, nuclear and lightning warheads and the idle action frequency.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assets/ini.h"
#include "engine/world/world.h"

namespace qv7engine {

// Registers a table for every type of [InfantryTypes] whose image has a sequence section and
// switches live infantry animation on, following `house`. Writes one "[inf-anim]" line.
void enable_live_infantry_anims(World& world, const qv7assets::Ini& rules, const qv7assets::Ini& art,
                                std::int32_t house);

// The text cut at its first ';' with white space removed from both ends.
std::string clean_ini_value(std::string text);

// The cleaned value of the key: `fallback` when empty, else whether it starts with y, t or 1
// (either case).
bool ini_flag(const qv7assets::Ini& ini, std::string_view section, std::string_view key, bool fallback);

// The warhead's "InfDeath" of the rules: -1 for no warhead, 0 when the key is absent or empty.
std::int32_t warhead_inf_death(const qv7assets::Ini& rules, std::string_view warhead);

}  // namespace qv7engine
