// The economy rules digests (declared beside the World, which keeps one per house): the rules
// folded by the sync hash's own encoding, so a peer whose rules differ shows in the sync hash.
#include "engine/world/econ_rules_digest.h"

#include "engine/save/record_fields.h"

namespace qv7engine::save {

std::uint64_t econ_rules_digest(const PlayerEconRules& rules) { return sync_hash_of(rules); }

std::vector<std::pair<std::string, std::uint64_t>> econ_rules_field_digests(
    const PlayerEconRules& r) {
  std::vector<std::pair<std::string, std::uint64_t>> digests = {
      {"units", sync_hash_of(r.units)},
      {"unit_anims", sync_hash_of(r.unit_anims)},
      {"unit_has_anim", sync_hash_of(r.unit_has_anim)},
      {"factory_types", sync_hash_of(r.factory_types)},
      {"groups", sync_hash_of(r.groups)},
      {"water_bound", sync_hash_of(r.water_bound)},
      {"wall", sync_hash_of(r.wall)},
      {"wall_fill_range", sync_hash_of(r.wall_fill_range)},
      {"buildup_total", sync_hash_of(r.buildup_total)},
      {"base_normal", sync_hash_of(r.base_normal)},
      {"build_off_ally", sync_hash_of(r.build_off_ally)},
      {"ally_eligible", sync_hash_of(r.ally_eligible)},
      {"bld_allowed", sync_hash_of(r.bld_allowed)},
      {"unit_build_limit", sync_hash_of(r.unit_build_limit)},
      {"build_speed", sync_hash_of(r.build_speed)},
      {"low_power_mod", sync_hash_of(r.low_power_mod)},
      {"multiple_factory", sync_hash_of(r.multiple_factory)},
      {"wall_coefficient", sync_hash_of(r.wall_coefficient)},
      {"max_queued", sync_hash_of(r.max_queued)},
      {"wall_rules", sync_hash_of(r.wall_rules)},
  };
  for (const UnitTypeDef& unit : r.units)
    digests.emplace_back("unit " + unit.name, sync_hash_of(unit));
  return digests;
}

}  // namespace qv7engine::save
