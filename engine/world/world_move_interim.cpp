// Terrain questions of the move orders answered from the land, water and level grids alone:
// no bridge decks and no gates.
#include "engine/world/world.h"

namespace qv7engine {
namespace {

bool marked(const std::vector<std::uint8_t>& g, std::size_t i) { return i < g.size() && g[i] != 0; }

}  // namespace

bool World::unit_can_enter_cell(int unit, int x, int y) const {
  if (!valid_unit(unit) || !on_map(x, y)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (u.flies) return true;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                        static_cast<std::size_t>(x);
  if (u.domain == 1) return marked(water_passable_, i);
  if (u.domain == 2)
    return marked(water_passable_, i) || marked(passable_, i) || marked(beach_, i);
  return marked(passable_, i);
}

const std::vector<std::uint8_t>& World::amphib_grid() {
  amphib_passable_ = passable_;
  for (std::size_t i = 0; i < amphib_passable_.size(); ++i)
    if (marked(water_passable_, i) || marked(beach_, i)) amphib_passable_[i] = 1;
  return amphib_passable_;
}

const PathTerrain* World::terrain_for(const Unit& unit, PathTerrain& terrain,
                                      std::vector<int>& gates) const {
  terrain = PathTerrain{};
  gates.clear();
  if (level_grid_.empty() || level_grid_.size() != passable_.size()) return nullptr;
  terrain.levels = &level_grid_;
  if (ramp_.size() == passable_.size()) terrain.ramps = &ramp_;
  terrain.bridge_version = bridge_version_;
  terrain.on_deck = unit.on_deck != 0 ? 1u : 0u;
  return &terrain;
}

void World::sync_deck_layer(Unit& unit) {
  if (level_grid_.empty() || level_grid_.size() != passable_.size()) return;
  unit.on_deck = 0;
}

}  // namespace qv7engine

namespace qv7engine {

// Deploying in place as far as move orders need it: the flag flips; deploying also stops the
// unit in its cell and drops its route and targets.
bool World::order_deploy(int unit) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || u.transport >= 0) return false;
  u.deployed = !u.deployed;
  if (u.deployed) {
    u.path.clear();
    u.path_pos = 0;
    u.pos_x = u.cell_x;
    u.pos_y = u.cell_y;
    u.target_unit = -1;
    u.target_building = -1;
  }
  return true;
}

// The hand-over of a move order to a fixed-wing aircraft: drop the route and targets and
// take off when on the ground.
bool World::order_fixed_wing(int unit, int home_x, int home_y, int, int) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.an.fixed_wing || !u.alive_not_dying() || u.transport >= 0) return false;
  u.path.clear();
  u.path_pos = 0;
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
  u.flight_dest_set = false;
  if (home_x == -1 && home_y == -1) {
    u.an.air_mode = 2;
    if (u.flight_state == 0) {
      occ_.release_all_of(unit, -1, -1);
      u.flight_state = 1;
    }
  }
  return true;
}

}  // namespace qv7engine
