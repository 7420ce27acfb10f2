// Gap generators: a powered generator covers a disc around it from the view of enemy human
// houses. Covered cells they do not see right now fall back to the unexplored shroud.
#include <algorithm>

#include "engine/world/world.h"
#include "engine/world/world_w5.h"

namespace qv7engine {

namespace {

constexpr std::uint64_t kGapReshroudPeriod = 120;

bool has_grid(const std::vector<std::vector<std::uint8_t>>& grids, int h, std::size_t cells) {
  return h >= 0 && static_cast<std::size_t>(h) < grids.size() &&
         grids[static_cast<std::size_t>(h)].size() >= cells && cells > 0;
}

}  // namespace

void World::w5_gap_pass(int pass) {
  if (!w5_.enabled || grid_w_ <= 0 || grid_h_ <= 0) return;
  const std::size_t cells = static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_);
  const int houses = std::min(house_count(), 32);
  auto reveal_flag = [&](int h) {
    return static_cast<std::size_t>(h) < map_reveal_.size() &&
           map_reveal_[static_cast<std::size_t>(h)] != 0;
  };

  if (pass == 1) {
    if (w5_hide_.size() != cells || house_count() < 1) return;
    for (int h = 0; h < houses; ++h) {
      if (!reveal_flag(h) || !has_grid(visible_, h, cells) || !has_grid(explored_, h, cells))
        continue;
      const std::uint32_t bit = 1u << h;
      auto& vis = visible_[static_cast<std::size_t>(h)];
      auto& exp = explored_[static_cast<std::size_t>(h)];
      for (std::size_t c = 0; c < cells; ++c) {
        const bool seen = c < w5_own_.size() && (w5_own_[c] & bit) != 0;
        if ((w5_hide_[c] & bit) == 0 || seen) continue;
        exp[c] = 0;
        vis[c] = 0;
      }
    }
    return;
  }

  // The hidden-cell grid is cleared only once a generator covers something: a match without
  // one, the usual case, writes no grid at all each frame.
  bool cover = false;
  const auto& types = building_types();
  for (Building& b : buildings_) {
    const bool typed = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size();
    const int r = typed ? types[static_cast<std::size_t>(b.type)].w5.gap_radius : 0;
    const auto index = static_cast<int>(&b - buildings_.data());
    if (r <= 0 || !b.alive || b.state != kBuildingComplete || !w5_power_online(index)) {
      b.gap_active = false;
      continue;
    }
    const bool was_active = b.gap_active;
    b.gap_active = true;
    std::uint32_t mask = 0;
    for (int h = 0; h < houses; ++h)
      if (h != b.house && house_combatant(h) && !ai_enabled(h) && !are_allied(b.house, h))
        mask |= 1u << h;
    if (mask == 0) continue;
    if (!cover) w5_hide_.assign(cells, 0);
    cover = true;
    const int cx = b.cell_x + b.width / 2;
    const int cy = b.cell_y + b.height / 2;
    const std::int64_t reach = static_cast<std::int64_t>(r + 1) * (r + 1);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy >= reach ||
            !on_map(cx + dx, cy + dy))
          continue;
        w5_hide_[static_cast<std::size_t>(cy + dy) * static_cast<std::size_t>(grid_w_) +
                 static_cast<std::size_t>(cx + dx)] |= mask;
      }
    if (!was_active) w5_.gap_dirty = true;
  }
  if (!cover) {
    w5_hide_.clear();
    w5_.gap_dirty = false;
    return;
  }

  const bool every_house = w5_.gap_dirty || w5_.w5_frame % kGapReshroudPeriod == 0;
  w5_.gap_dirty = false;
  for (int h = 0; h < houses; ++h) {
    if (!has_grid(visible_, h, cells) || !has_grid(explored_, h, cells)) continue;
    if (!reveal_flag(h) && !every_house) continue;
    const std::uint32_t bit = 1u << h;
    const auto& vis = visible_[static_cast<std::size_t>(h)];
    auto& exp = explored_[static_cast<std::size_t>(h)];
    for (std::size_t c = 0; c < cells; ++c)
      if ((w5_hide_[c] & bit) != 0 && vis[c] == 0) exp[c] = 0;
  }

  w5_own_.assign(cells, 0);
  for (std::size_t c = 0; c < cells; ++c) {
    if (w5_hide_[c] == 0) continue;
    for (int k = 0; k < houses; ++k)
      if (has_grid(visible_, k, cells) && visible_[static_cast<std::size_t>(k)][c] != 0)
        w5_own_[c] |= 1u << k;
  }
}

int World::w5_gap_hidden(int house) const {
  if (house < 0 || house > 31 || w5_hide_.empty()) return 0;
  if (static_cast<std::size_t>(house) >= explored_.size()) return 0;
  const auto& exp = explored_[static_cast<std::size_t>(house)];
  if (exp.empty()) return 0;
  const std::uint32_t bit = 1u << house;
  int n = 0;
  for (std::size_t c = 0; c < w5_hide_.size() && c < exp.size(); ++c)
    if ((w5_hide_[c] & bit) != 0 && exp[c] == 0) ++n;
  return n;
}

}  // namespace qv7engine
