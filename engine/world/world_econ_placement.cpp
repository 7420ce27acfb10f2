// The player's placement test: the shared rule set with the house's own rules applied.
#include <algorithm>

#include "engine/world/building_placement.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// A structure's footprint is tested by the shared placement check, fed with grids and masks chosen
// from the house's rules. Water-bound types are tested on the water grid and others on the land
// grid, and allied bases are passed along where the rules allow building off them. The result is
// then narrowed cell by cell to the playfield.
bool placement_marked(const std::vector<std::uint8_t>& flags, std::size_t i) {
  return i < flags.size() && flags[i] != 0;
}

}  // namespace

PlacementCheck World::econ_placement(int house, int type, int x, int y) const {
  const std::vector<BuildingTypeDef>& types = building_types();
  if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return {};
  const auto ti = static_cast<std::size_t>(type);
  const BuildingTypeDef& t = types[ti];
  const PlayerEconRules* rules = player_econ_rules(house);

  const bool water = rules != nullptr && placement_marked(rules->water_bound, ti);
  // Without a water grid no cell can take a water-bound type.
  if (water && water_passable_.empty()) return {};
  const PlacementArea area{water ? &water_passable_ : &passable_, grid_w_, grid_h_};

  std::vector<std::uint8_t> base_mask;
  std::vector<std::uint8_t> allied;
  AllyBuild ally;
  const AllyBuild* ally_ptr = nullptr;
  bool wall = false;
  if (rules != nullptr) {
    if (!rules->base_normal.empty()) {
      base_mask = rules->base_normal;
      // Types past the end of the rules' table are filled in with 1, so they count as base
      // structures.
      if (base_mask.size() < types.size()) base_mask.resize(types.size(), 1);
    }
    wall = placement_marked(rules->wall, ti);
    if (rules->build_off_ally && !rules->ally_eligible.empty()) {
      allied.assign(static_cast<std::size_t>(std::max(house_count(), 0)), 0);
      for (int h = 0; h < house_count(); ++h)
        allied[static_cast<std::size_t>(h)] = h != house && allied_with(house, h) ? 1 : 0;
      // Only pointers are stored, so the allied table must outlive the check; that is why it is
      // declared outside this block.
      ally = AllyBuild{&allied, &rules->ally_eligible};
      ally_ptr = &ally;
    }
  }
  const BuildMask mask{&build_static_, &ore_, wall};
  // The terrain mask applies to land types only, and an unfilled one is left out.
  const BuildMask* mask_ptr = !water && !build_static_.empty() ? &mask : nullptr;

  PlacementCheck out = placement_check(x, y, t.foundation_w, t.foundation_h, house, t.adjacent,
                                       area, occ_, buildings_, false,
                                       base_mask.empty() ? nullptr : &base_mask, mask_ptr,
                                       ally_ptr);
  // Cells are numbered row by row: in a footprint three wide, row 1 and column 1 is cell 4.
  std::size_t i = 0;
  for (int row = 0; row < t.foundation_h; ++row)
    for (int col = 0; col < t.foundation_w; ++col, ++i)
      if (!cell_in_playfield(x + col, y + row)) {
        // One cell outside the playfield spoils the whole placement, but the other cells keep
        // their own results.
        out.cells[i] = false;
        out.ok = false;
      }
  return out;
}

}  // namespace qv7engine
