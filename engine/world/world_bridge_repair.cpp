// Bridge repair huts: whether a hut has a bridge to mend, and the mending of a whole low bridge
// or a broken high bridge near it.
#include <vector>

#include "engine/world/bridges.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// A hut reaches low-bridge pieces two cells beyond its foundation and decks four cells beyond.
constexpr int kLowReach = 2;
constexpr int kHighReach = 4;

// The cells of the rectangle `reach` cells around a foundation, row by row from the top, left
// to right, for which `keep` holds.
template <typename Keep>
std::vector<Cellxy> cells_around(const Building& b, int reach, Keep keep) {
  std::vector<Cellxy> out;
  for (int y = b.cell_y - reach; y <= b.cell_y + b.height + reach - 1; ++y)
    for (int x = b.cell_x - reach; x <= b.cell_x + b.width + reach - 1; ++x)
      if (keep(x, y)) out.push_back({x, y});
  return out;
}

// Walks the low bridges connected to the pieces near a hut, from the last seed, each piece
// once. `visit` returns whether to go on to the piece's neighbours.
template <typename Visit>
void flood_low_bridges(const World& w, const Building& b, Visit visit) {
  auto piece = [&](int x, int y) { return is_low_bridge_overlay(w.bridge_overlay_at(x, y)); };
  std::vector<Cellxy> stack = cells_around(b, kLowReach, piece);
  std::vector<std::uint8_t> visited(w.bridge_ovl_.size(), 0);
  while (!stack.empty()) {
    const Cellxy c = stack.back();
    stack.pop_back();
    std::uint8_t& seen = visited[static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(c.x)];
    if (seen != 0) continue;
    seen = 1;
    if (!visit(c)) continue;
    for (int k = 0; k < 8; ++k)
      if (piece(c.x + kBridgeFloodDx[k], c.y + kBridgeFloodDy[k])) stack.push_back({c.x + kBridgeFloodDx[k], c.y + kBridgeFloodDy[k]});
  }
}

}  // namespace

int World::repair_bridge_near(int building) {
  if (bridge_ovl_.empty()) return repair_high_bridge_near(building);
  if (!valid_building(building)) return 0;
  int changed = 0;
  flood_low_bridges(*this, buildings_[static_cast<std::size_t>(building)], [&](Cellxy c) {
    const int id = bridge_overlay_at(c.x, c.y);
    const int repaired = low_bridge_repaired(id);
    if (repaired != id) {
      set_bridge_cell(c.x, c.y, repaired);
      ++changed;
    }
    return true;
  });
  return changed > 0 ? changed : repair_high_bridge_near(building);
}

bool World::bridge_needs_repair_near(int building) const {
  if (!valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!bridge_ovl_.empty()) {
    bool needs = false;
    flood_low_bridges(*this, b, [&](Cellxy c) {
      const int id = bridge_overlay_at(c.x, c.y);
      if (low_bridge_repaired(id) != id) needs = true;
      return !needs;  // only intact pieces lead on; the first damaged one answers
    });
    if (needs) return true;
  }
  if (!hbridge_.empty() &&
      !cells_around(b, kHighReach, [&](int x, int y) { return high_bridge_destroyed(x, y); }).empty())
    return true;
  return false;
}

int World::repair_high_bridge_near(int building) {
  if (hbridge_.empty() || !valid_building(building)) return 0;
  std::vector<Cellxy> stack = cells_around(buildings_[static_cast<std::size_t>(building)], kHighReach,
                                           [&](int x, int y) { return high_bridge_destroyed(x, y); });
  int count = 0;
  while (!stack.empty()) {
    const Cellxy c = stack.back();
    stack.pop_back();
    const auto i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(c.x);
    if ((hbridge_[i] & kDeckBroken) == 0) continue;
    hbridge_[i] = static_cast<std::uint8_t>(hbridge_[i] & ~kDeckBroken);
    if (deck_kind(hbridge_[i]) == 1 && i < passable_.size()) passable_[i] = 1;
    for (int k = 0; k < 8; ++k) {
      const int nx = c.x + kBridgeFloodDx[k], ny = c.y + kBridgeFloodDy[k];
      if (high_bridge_destroyed(nx, ny)) stack.push_back({nx, ny});
    }
    ++count;
  }
  if (count > 0) ++bridge_version_;
  return count;
}

}  // namespace qv7engine
