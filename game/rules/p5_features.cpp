/*
 * Switches on a World's veterancy and, for skirmishes that ask for them and for all campaign
 * missions, its crates. enable_p5_features turns the rules, slots and rosters into one crate
 * configuration and hands it over complete, with the seed it chose also kept in a global.
 */
#include "game/rules/p5_features.h"

#include <cctype>

#include "game/rules/crate_rules.h"
#include "game/rules/veterancy_rules.h"

namespace qv7engine {

std::int64_t g_crate_seed_override = -1;
std::uint32_t g_crate_seed_used = 0;

namespace {

// Skirmishes without a session seed still lay the same crates every time.
constexpr std::uint32_t kFixedCrateSeed = 0x51563752u;

}  // namespace

std::uint32_t crate_map_seed(std::string_view campaign_map) {
  std::uint32_t h = 0x811c9dc5u;
  for (const char c : campaign_map) {
    // The character goes through unsigned char because toupper is undefined for negative values.
    // Upper-casing makes "map1" and "MAP1" give the same seed.
    h ^= static_cast<std::uint32_t>(
        static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))));
    h *= 16777619u;
  }
  return h;
}

void enable_p5_features(World& world, const qv7assets::Rules& rules,
                        const BuildingAssets& buildings, const SkirmishConfig& config,
                        const std::vector<std::vector<UnitTypeDef>>& rosters) {
  std::vector<std::int32_t> costs;
  costs.reserve(buildings.types.size());
  // One cost per building type in table order, so a type index finds its cost.
  for (const BuildingTypeDef& t : buildings.types) costs.push_back(t.cost);
  world.enable_veterancy(resolve_veterancy_rules(rules), costs);

  const bool campaign = !config.campaign_map.empty();
  if (!config.crates && !campaign) return;

  World::CrateConfig crates;
  crates.rules = resolve_crate_rules(rules);
  // The session seed comes before the campaign map's, and the fixed seed serves when neither
  // applies. The override beats all three, and 0 is a valid override.
  std::uint32_t seed = kFixedCrateSeed;
  if (world.session_seed_ != 0)
    seed = world.session_seed_;
  else if (campaign)
    seed = crate_map_seed(config.campaign_map);
  if (g_crate_seed_override >= 0) seed = static_cast<std::uint32_t>(g_crate_seed_override);
  g_crate_seed_used = seed;
  crates.seed = seed;
  for (const SkirmishSlot& s : config.slots)
    if (s.combatant && !s.computer) ++crates.players;
  for (const std::vector<UnitTypeDef>& roster : rosters)
    for (const UnitTypeDef& e : roster)
      if (e.kind != kUnitKindInfantry && e.combat.crate_goodie) crates.units.push_back(e.combat);
  // Campaign missions have crates enabled but ask for no initial ones.
  crates.initial_crates = !campaign;
  world.enable_crates(crates);
}

}  // namespace qv7engine
