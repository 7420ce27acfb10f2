/*
 * Builds the production rules of one house from a set of sources and answers whether a building
 * type is open to it. make_player_econ_rules fills lists that run parallel to the unit roster or
 * to the building types, so the index of a unit or building finds its entry in every list of its
 * group. econ_building_allowed supplies the building flags when the house has a list of its own;
 * otherwise a shared list is taken over.
 */
#include "game/rules/econ_rules.h"

#include "engine/world/om.h"
#include "game/rules/player_rules.h"

namespace qv7engine {

bool econ_building_allowed(const qv7assets::Rules& rules, const BuildingTypeDef& type, std::int32_t tech_limit,
                           const std::string& country, bool superweapons) {
  // With a limit of 10, levels 1 to 10 pass, while 0, negative levels and 11 are refused before
  // any country test.
  if (type.tech_level < 1 || type.tech_level > tech_limit) return false;
  if (!rp_country_allows(rules, type.name, country)) return false;
  if (superweapons) return true;
  const std::string sw = rp_building_classic_sw(rules, type.name);
  // An empty name means no standard superweapon, so the shell setting cannot bar the building.
  return sw.empty() || !rp_flag(rules, sw, "DisableableFromShell");
}

PlayerEconRules make_player_econ_rules(const EconRulesSources& s) {
  // The rules and buildings pointers must be set; only infantry_anims may be null.
  const qv7assets::Rules& rules = *s.rules;
  const BuildingAssets& b = *s.buildings;
  PlayerEconRules p;
  p.units = s.units;
  p.unit_anims.resize(p.units.size());
  p.unit_has_anim.assign(p.units.size(), 0);
  if (s.infantry_anims) {
    for (std::size_t i = 0; i < p.units.size(); ++i) {
      const auto it = s.infantry_anims->find(p.units[i].combat.image);
      // A unit without sequences keeps an empty entry and flag 0, which holds both lists in step
      // with the roster.
      if (it == s.infantry_anims->end()) continue;
      p.unit_anims[i] = it->second;
      p.unit_has_anim[i] = 1;
    }
  }
  p.factory_types = s.factory_types;
  p.groups.assign(b.prereq_groups.begin(), b.prereq_groups.end());
  p.water_bound = b.water_bound;
  p.wall = b.is_wall;
  p.wall_fill_range = b.wall_fill;
  p.buildup_total.reserve(b.art.size());
  for (const BuildingArt& art : b.art) p.buildup_total.push_back(art.buildup_seconds);
  if (s.real_play) p.base_normal = s.base_normal;
  p.build_off_ally = s.build_off_ally;
  if (p.build_off_ally) {
    p.ally_eligible.reserve(b.types.size());
    for (const BuildingTypeDef& t : b.types)
      p.ally_eligible.push_back(rp_flag(rules, t.name, "EligibileForAllyBuilding") ? 1 : 0);
  }
  p.build_speed = s.build_speed;
  p.low_power_mod = s.low_power_mod;
  p.multiple_factory = s.multiple_factory;
  p.wall_coefficient = rules.general_double("WallBuildSpeedCoefficient", 3.0);
  p.max_queued = om::ftol32(rules.general_double("MaximumQueuedObjects", 29));
  p.wall_rules = s.real_play;
  if (s.own_allowed) {
    p.bld_allowed.reserve(b.types.size());
    for (const BuildingTypeDef& t : b.types)
      p.bld_allowed.push_back(econ_building_allowed(rules, t, s.tech_level, s.country, s.superweapons) ? 1 : 0);
  } else {
    // The shared list is used as it stands: this house's country and tech level play no part in
    // it.
    p.bld_allowed = s.shared_allowed;
  }
  p.unit_build_limit.reserve(p.units.size());
  for (const UnitTypeDef& u : p.units)
    p.unit_build_limit.push_back(om::ftol32(rules.section_double(u.name, "BuildLimit", 0)));
  return p;
}

}  // namespace qv7engine
