// The game-flow self-check's view of the World: who has what left, and the end of a house.
#include <cstddef>
#include <string>

#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/gf_play_steps.h"

namespace gfplay {

namespace {

// The death clock is tested as well as the alive flag, so a unit whose clock has reached 0 or more
// no longer counts, even if the flag is still set.
bool gf_world_unit_standing(const qv7engine::Unit& u) { return u.alive && u.death_clock < 0; }

bool gf_world_building_standing(const qv7engine::Building& b) {
  return b.alive && b.state != qv7engine::kBuildingDestroyed;
}

}  // namespace

// Walks by index, because is_mcv takes the unit's place in the list and not the record.
int count_units(const qv7engine::World& world, int house, bool mcv_only) {
  int n = 0;
  const auto& units = world.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const qv7engine::Unit& u = units[i];
    if (u.house != house || !gf_world_unit_standing(u)) continue;
    if (mcv_only && !world.is_mcv(static_cast<int>(i))) continue;
    ++n;
  }
  return n;
}

// Counts for house 0 only. An empty type counts its buildings in any state but destroyed, so
// unfinished ones are included. A building whose type index lies outside the table is counted
// then, but skipped when a name is asked for.
int count_buildings(const qv7engine::World& world, const std::string& type) {
  const auto& types = world.building_types();
  int n = 0;
  for (const qv7engine::Building& b : world.buildings()) {
    if (b.house != 0 || !gf_world_building_standing(b)) continue;
    if (!type.empty()) {
      if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
      if (types[static_cast<std::size_t>(b.type)].name != type) continue;
    }
    ++n;
  }
  return n;
}

void kill_house(qv7engine::World& world, int house) {
  // By index: a kill may add records (wrecks, survivors) to the lists.
  for (std::size_t i = 0; i < world.units().size(); ++i) {
    // The reference is taken anew on each pass and not used after the kill, since a list that
    // grows may move its records.
    const qv7engine::Unit& u = world.units()[i];
    if (u.house == house && gf_world_unit_standing(u)) world.ability_kill_unit(static_cast<int>(i), -1);
  }
  for (std::size_t i = 0; i < world.buildings().size(); ++i) {
    const qv7engine::Building& b = world.buildings()[i];
    if (b.house == house && gf_world_building_standing(b)) world.ability_damage_building(static_cast<int>(i), 1000000);
  }
}

// Stricter than the standing test above: the building must be complete, so a yard still going up
// is passed over.
int find_yard(const qv7engine::World& world, int house) {
  const auto& types = world.building_types();
  const auto& buildings = world.buildings();
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const qv7engine::Building& b = buildings[i];
    if (b.house != house || !b.alive || b.state != qv7engine::kBuildingComplete) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    if (types[static_cast<std::size_t>(b.type)].construction_yard) return static_cast<int>(i);
  }
  return -1;
}

// Reduces both kinds of match to 1, 0 or -1. A campaign's result comes first, and there a 2 gives
// -1; otherwise only the sign of the match result matters, so 3 gives 1.
int outcome(qv7engine::GameScene& scene) {
  if (qv7engine::CampaignRuntime* camp = scene.campaign_runtime()) {
    const int result = camp->end_.outcome;
    return result == 0 ? 0 : result == 1 ? 1 : -1;
  }
  const int result = scene.match_result();
  return result > 0 ? 1 : result < 0 ? -1 : 0;
}

}  // namespace gfplay
