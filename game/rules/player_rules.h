// The production rules a player gets from the rules INI when a match is played with the game's
// real rules: which country a slot plays and on which side, which types a country may build,
// which buildings are the factories of a production category and which carry one of the
// standard superweapons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

// One building's standard superweapon; all zero for a building without one.
struct RpSuperweapon {
  std::int32_t kind = 0;  // numbered as SuperweaponType
  bool is_powered = false;
  double recharge_seconds = 0;
  bool disableable_from_shell = false;
  friend bool operator==(const RpSuperweapon&, const RpSuperweapon&) = default;
};

// The key's value starts with 1, T, Y, t or y; false when absent or empty.
bool rp_flag(const qv7assets::Rules& rules, std::string_view section, std::string_view key);

// The key's comma-separated items, trimmed of white space, upper-cased, empty ones dropped.
std::vector<std::string> rp_list(const qv7assets::Rules& rules, std::string_view section,
                                 std::string_view key);

// The list holds the upper-cased name.
bool rp_has(const std::vector<std::string>& list, std::string_view name);

// Whether the country may build the type by its Owner=, RequiredHouses= and ForbiddenHouses=.
bool rp_country_allows(const qv7assets::Rules& rules, std::string_view type_id,
                       std::string_view country);

// The countries of the set-up page: the first five on side 0, the last four on side 1.
const std::vector<std::string>& gf_lobby_countries();

// The slot's country when its Side= agrees with the slot's side, else the side's default
// country ("Russians" for side 1, "Americans" otherwise).
std::string rp_player_country(const qv7assets::Rules& rules, const SkirmishSlot& slot);

// The country's Side= (DIZ 0, Vuv 1, any case); without either, its place in the lobby list.
World::Side gf_side_of_country(const qv7assets::Rules& rules, std::string_view country);

// The roster indices of the buildings whose Factory= names `type_name` (any case). For
// "UnitType" a building counts only when its Naval flag equals `naval`.
std::vector<std::int32_t> rp_factory_types(const BuildingAssets& assets, const qv7assets::Rules& rules,
                                           std::string_view type_name, bool naval);

// The building's SuperWeapon= when that superweapon is of a standard type, else "".
std::string rp_building_classic_sw(const qv7assets::Rules& rules, std::string_view building_id);

// Whether a unit type flies: the fly or the rocket locomotor, or MissileSpawn (its profile
// holds the first and the last; the rocket locomotor is read from the rules).
bool rp_unit_flies(const qv7assets::Rules& rules, std::string_view type, const UnitCombat& combat);

// The kind of an upper-cased superweapon Type=; 0 for any other, the warp half included.
std::int32_t rp_sw_type_of(std::string_view type);

// One entry per building type of `assets`, in roster order.
std::vector<RpSuperweapon> rp_superweapon_table(const BuildingAssets& assets,
                                                const qv7assets::Rules& rules);

}  // namespace qv7engine
