/*
 * Finds which building types are factories of a given kind and which carry a standard superweapon.
 * A building's SuperWeapon key names a rules section, and the Type of that section is matched
 * against a fixed table to get its kind. rp_superweapon_table does this for every building type,
 * using the same lookup that rp_building_classic_sw offers for a single building.
 */
#include <array>

#include "engine/world/superweapon.h"
#include "game/rules/player_rules.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

struct SwKind {
  std::string_view type;
  std::int32_t kind;
};

// The standard superweapon types. The warp is the second half of the chronosphere's jump: a
// building may carry it, but it is never a kind of its own in the table.
constexpr std::int32_t kind_of(SuperweaponType t) { return static_cast<std::int32_t>(t); }
using T = SuperweaponType;
// Names are compared exactly, so they must be upper-case here; sw_type_of_section raises the rules
// text to match.
constexpr std::array<SwKind, 7> kClassicTypes = {{{"MULTIMISSILE", kind_of(T::Nuke)},
                                                  {"IRONCURTAIN", kind_of(T::IronCurtain)},
                                                  {"LIGHTNINGSTORM", kind_of(T::LightningStorm)},
                                                  {"CHRONOSPHERE", kind_of(T::ChronoSphere)},
                                                  {"CHRONOWARP", kind_of(T::None)},
                                                  {"PARADROP", kind_of(T::ParaDrop)},
                                                  {"AMERPARADROP", kind_of(T::AmerParaDrop)}}};

std::string sw_type_of_section(const qv7assets::Rules& rules, std::string_view sw) {
  return pres_upper(rules.section_string(sw, "Type", ""));
}

}  // namespace

std::vector<std::int32_t> rp_factory_types(const BuildingAssets& assets, const qv7assets::Rules& rules,
                                           std::string_view type_name, bool naval) {
  const std::string wanted = pres_upper(std::string(type_name));
  // The naval filter applies only when type_name is spelled exactly "UnitType"; for other kinds
  // the naval argument has no effect.
  const bool unit_type = type_name == "UnitType";
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < assets.types.size(); ++i) {
    const std::string& name = assets.types[i].name;
    if (pres_upper(rules.section_string(name, "Factory", "")) != wanted) continue;
    if (unit_type && rp_flag(rules, name, "Naval") != naval) continue;
    out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

// Returns the name of the superweapon's section, not its Type, so callers can read further keys
// from it. A superweapon of a type outside the table gives the same empty result as none at all.
std::string rp_building_classic_sw(const qv7assets::Rules& rules, std::string_view building_id) {
  std::string sw = rules.section_string(building_id, "SuperWeapon", "");
  if (sw.empty()) return sw;
  const std::string type = sw_type_of_section(rules, sw);
  for (const SwKind& k : kClassicTypes)
    if (k.type == type) return sw;
  return "";
}

// The type must already be upper-case. A name outside the table gives 0.
std::int32_t rp_sw_type_of(std::string_view type) {
  for (const SwKind& k : kClassicTypes)
    if (k.type == type) return k.kind;
  return 0;
}

std::vector<RpSuperweapon> rp_superweapon_table(const BuildingAssets& assets,
                                                const qv7assets::Rules& rules) {
  // One entry per building type in table order; a building without a standard superweapon keeps
  // its default entry.
  std::vector<RpSuperweapon> out(assets.types.size());
  for (std::size_t i = 0; i < assets.types.size(); ++i) {
    const std::string sw = rp_building_classic_sw(rules, assets.types[i].name);
    if (sw.empty()) continue;
    RpSuperweapon& e = out[i];
    // CHRONOWARP passes the lookup above, so its entry gets the None kind but still has its other
    // fields filled.
    e.kind = rp_sw_type_of(sw_type_of_section(rules, sw));
    e.is_powered = rp_flag(rules, sw, "IsPowered");
    // RechargeTime is in minutes: the default of 5 becomes 300 seconds.
    e.recharge_seconds = rules.section_double(sw, "RechargeTime", 5) * 60;
    e.disableable_from_shell = rp_flag(rules, sw, "DisableableFromShell");
  }
  return out;
}

}  // namespace qv7engine
