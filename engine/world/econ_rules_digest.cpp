/*
 * Runs a PlayerEconRules record through digest_of, once as a whole and once per listed member
 * under a text label. The results serve in turn: unequal whole digests show that two records
 * differ, and comparing the labelled lists pair by pair then narrows that down to the members at
 * fault.
 */
#include "engine/world/econ_rules_digest.h"

#include "engine/world/world_digest.h"

namespace qv7engine::save {

std::uint64_t econ_rules_digest(const PlayerEconRules& rules) { return digest_of(rules); }

std::vector<std::pair<std::string, std::uint64_t>> econ_rules_field_digests(
    const PlayerEconRules& r) {
  // The labels are typed by hand and the order is fixed, so two lists can be compared index by
  // index. A member added to the record needs its own entry here to be reported by name.
  return {
      {"units", digest_of(r.units)},
      {"unit_anims", digest_of(r.unit_anims)},
      {"unit_has_anim", digest_of(r.unit_has_anim)},
      {"factory_types", digest_of(r.factory_types)},
      {"groups", digest_of(r.groups)},
      {"water_bound", digest_of(r.water_bound)},
      {"wall", digest_of(r.wall)},
      {"wall_fill_range", digest_of(r.wall_fill_range)},
      {"buildup_total", digest_of(r.buildup_total)},
      {"base_normal", digest_of(r.base_normal)},
      {"build_off_ally", digest_of(r.build_off_ally)},
      {"ally_eligible", digest_of(r.ally_eligible)},
      {"bld_allowed", digest_of(r.bld_allowed)},
      {"unit_build_limit", digest_of(r.unit_build_limit)},
      {"build_speed", digest_of(r.build_speed)},
      {"low_power_mod", digest_of(r.low_power_mod)},
      {"multiple_factory", digest_of(r.multiple_factory)},
      {"wall_coefficient", digest_of(r.wall_coefficient)},
      {"max_queued", digest_of(r.max_queued)},
      {"wall_rules", digest_of(r.wall_rules)},
  };
}

}  // namespace qv7engine::save
