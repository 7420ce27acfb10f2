// The economy rules digests (declared beside the World, which keeps one per house): the rules
// folded by the sync hash's own encoding, so a peer whose rules differ shows in the sync hash.
#include "engine/world/econ_rules_digest.h"

#include "engine/save/record_fields.h"

namespace qv7engine::save {

namespace {

template <class T>
std::uint64_t econ_digest_of(const T& value) {
  SyncHasher hasher;
  io(hasher, const_cast<T&>(value));  // the hasher only reads
  return hasher.state;
}

}  // namespace

std::uint64_t econ_rules_digest(const PlayerEconRules& rules) { return econ_digest_of(rules); }

std::vector<std::pair<std::string, std::uint64_t>> econ_rules_field_digests(
    const PlayerEconRules& r) {
  std::vector<std::pair<std::string, std::uint64_t>> digests = {
      {"units", econ_digest_of(r.units)},
      {"unit_anims", econ_digest_of(r.unit_anims)},
      {"unit_has_anim", econ_digest_of(r.unit_has_anim)},
      {"factory_types", econ_digest_of(r.factory_types)},
      {"groups", econ_digest_of(r.groups)},
      {"water_bound", econ_digest_of(r.water_bound)},
      {"wall", econ_digest_of(r.wall)},
      {"wall_fill_range", econ_digest_of(r.wall_fill_range)},
      {"buildup_total", econ_digest_of(r.buildup_total)},
      {"base_normal", econ_digest_of(r.base_normal)},
      {"build_off_ally", econ_digest_of(r.build_off_ally)},
      {"ally_eligible", econ_digest_of(r.ally_eligible)},
      {"bld_allowed", econ_digest_of(r.bld_allowed)},
      {"unit_build_limit", econ_digest_of(r.unit_build_limit)},
      {"build_speed", econ_digest_of(r.build_speed)},
      {"low_power_mod", econ_digest_of(r.low_power_mod)},
      {"multiple_factory", econ_digest_of(r.multiple_factory)},
      {"wall_coefficient", econ_digest_of(r.wall_coefficient)},
      {"max_queued", econ_digest_of(r.max_queued)},
      {"wall_rules", econ_digest_of(r.wall_rules)},
  };
  for (const UnitTypeDef& unit : r.units)
    digests.emplace_back("unit " + unit.name, econ_digest_of(unit));
  return digests;
}

}  // namespace qv7engine::save
