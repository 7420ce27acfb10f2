// The parachute fall: a jumper sinks toward the ground at the fall rate, playing its paradrop
// sequence as the ground nears, and takes a cell on landing, the nearest free one when its
// own is taken.
#include <algorithm>
#include <cmath>

#include "engine/world/group_move.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::an_step_parachutes(double dt) {
  const double rate = std::max(an_.params.parachute_fall_rate, 1) * 15 * dt;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (u.carrier != kParachuteCarrier) continue;
    if (!u.alive) {
      u.carrier = -1;
      u.air_naval.chute_height = 0;
      continue;
    }
    u.air_naval.chute_height -= rate;
    const auto table = inf_tables_.tables.find(u.type_name);
    if (table != inf_tables_.tables.end()) {
      const InfSeq& s = table->second.seqs[kInfParadrop];
      if (s.defined) {
        const int count = std::max(s.count, 1);
        int start = s.start;
        if (s.facing_stride > 0) start += s.facing_stride * (((u.facing % 8) + 8) % 8);
        const auto step = static_cast<std::int64_t>(
            std::floor(u.air_naval.chute_height / std::max(rate, 1.0) * 0.5));
        const auto back = static_cast<int>(((step % count) + count) % count);
        u.anim_frame = count + start - 1 - back;
      }
    }
    if (u.air_naval.chute_height > 0) continue;
    u.air_naval.chute_height = 0;
    u.carrier = -1;
    const int self = static_cast<int>(i);
    // A jumper that already holds its cell (or a spot in it) keeps it.
    const bool own = occ_.holds_cell(self, u.cell_x, u.cell_y);
    if (!own && occ_.at(u.cell_x, u.cell_y) < 0) {
      occ_.set(u.cell_x, u.cell_y, self, u.on_deck != 0 ? 1 : 0);
    } else if (!own) {
      const std::vector<Cellxy> free =
          nearest_free_cells({u.cell_x, u.cell_y}, 1, passable_, grid_w_, grid_h_, occ_);
      if (!free.empty()) {
        occ_.release_all_of(self, -1, -1);
        u.cell_x = free.front().x;
        u.cell_y = free.front().y;
        u.pos_x = u.cell_x;
        u.pos_y = u.cell_y;
        u.height = cell_level(u.cell_x, u.cell_y);
        u.on_deck = 0;
        occ_.set(u.cell_x, u.cell_y, self, 0);
      }
    }
    u.anchor_x = u.cell_x;
    u.anchor_y = u.cell_y;
  }
}

}  // namespace qv7engine
