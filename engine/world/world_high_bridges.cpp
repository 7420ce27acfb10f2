// High bridges: decks four levels above their cells, the deck grids that path-finding and
// locomotion read per movement domain, and what a breaking deck does.
#include <vector>

#include "engine/world/bridges.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Land units take the deck as the only way over unusable ground (2) or as a second layer above
// usable ground (1); amphibious units may use the ground under every deck, so 1 everywhere.
constexpr std::uint8_t kDeckOnly = 2;
constexpr std::uint8_t kDeckAbove = 1;


// The high-bridge byte of a cell; 0 off the map or past a grid of the wrong size.
std::uint8_t deck_cell(const World& w, int x, int y) {
  if (!w.on_map(x, y)) return 0;
  const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
  return i < w.hbridge_.size() ? w.hbridge_[i] : 0;
}

}  // namespace

void World::set_high_bridges(std::vector<std::uint8_t> grid) {
  hbridge_ = std::move(grid);
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) * static_cast<std::size_t>(std::max(grid_h_, 0));
  hbridge_.resize(cells, 0);
  // A deck over water or rock carries ground units over cells they could not enter.
  for (std::size_t i = 0; i < cells && i < passable_.size(); ++i)
    if (deck_kind(hbridge_[i]) == 1) passable_[i] = 1;
  ++bridge_version_;
}

bool World::high_bridge_cell(int x, int y) const { return deck_kind(deck_cell(*this, x, y)) != 0; }

bool World::high_bridge_destroyed(int x, int y) const { return deck_broken(deck_cell(*this, x, y)); }

int World::deck_z(int x, int y) const {
  return cell_level(x, y) * kLeptonsPerLevel + (deck_standing(deck_cell(*this, x, y)) ? kDeckHeight : 0);
}

const std::vector<std::uint8_t>* World::deck_grid(int domain) {
  if (domain == 1 || hbridge_.empty()) return nullptr;
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) * static_cast<std::size_t>(std::max(grid_h_, 0));
  if (deck_ver_ != bridge_version_ || deck_land_.size() != cells || deck_amph_.size() != cells) {
    deck_land_.assign(cells, 0);
    deck_amph_.assign(cells, 0);
    for (std::size_t i = 0; i < cells && i < hbridge_.size(); ++i) {
      if (!deck_standing(hbridge_[i])) continue;
      deck_land_[i] = deck_kind(hbridge_[i]) == 1 ? kDeckOnly : kDeckAbove;
      deck_amph_[i] = kDeckAbove;
    }
    deck_ver_ = bridge_version_;
  }
  return domain == 2 ? &deck_amph_ : &deck_land_;
}

void World::sync_deck_layer(Unit& unit) {
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) * static_cast<std::size_t>(std::max(grid_h_, 0));
  if (level_grid_.empty() || level_grid_.size() != cells) return;
  const std::vector<std::uint8_t>* decks = deck_grid(unit.move_class);
  std::uint8_t v = 0;
  if (decks != nullptr && on_map(unit.cell_x, unit.cell_y))
    v = (*decks)[static_cast<std::size_t>(unit.cell_y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(unit.cell_x)];
  if (v == kDeckOnly) unit.on_deck = 1;
  if (v == 0) unit.on_deck = 0;
  // 1: the unit may be above or below the deck; it stays on the layer it is on.
}

int World::break_high_bridge(int x, int y) {
  if (hbridge_.empty()) return 0;
  auto standing_at = [&](int cx, int cy) { return deck_standing(deck_cell(*this, cx, cy)); };
  // The cell itself, else the first standing deck around it.
  Cellxy start{-1, -1};
  if (standing_at(x, y)) start = {x, y};
  for (int k = 0; k < 9 && start.x < 0; ++k)
    if (standing_at(x - 1 + k % 3, y - 1 + k / 3)) start = {x - 1 + k % 3, y - 1 + k / 3};
  if (start.x < 0) return 0;
  std::vector<Cellxy> stack{start};
  int count = 0;
  while (!stack.empty()) {
    const Cellxy c = stack.back();
    stack.pop_back();
    const auto i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(c.x);
    if (!deck_standing(hbridge_[i])) continue;
    hbridge_[i] |= kDeckBroken;
    if (deck_kind(hbridge_[i]) == 1 && i < passable_.size()) passable_[i] = 0;
    high_bridge_cell_kill(c.x, c.y);
    for (int k = 0; k < 8; ++k) {
      const int nx = c.x + kBridgeFloodDx[k], ny = c.y + kBridgeFloodDy[k];
      if (standing_at(nx, ny)) stack.push_back({nx, ny});
    }
    ++count;
  }
  ++bridge_version_;
  return count;
}

void World::high_bridge_cell_kill(int x, int y) {
  // Whatever stands on the cell dies, on the deck or beneath it; fliers in the air are spared.
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0 || unit_airborne(u)) continue;
    if (u.cell_x == x && u.cell_y == y) bridge_kill_unit(static_cast<int>(i));
  }
}

}  // namespace qv7engine
