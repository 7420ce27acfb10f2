// Sprite frames for the frame just stepped: infantry play their sequence tables, everything
// else shows its firing or death frames from the shared sequence sets.
#include <algorithm>

#include "assets/map.h"
#include "engine/world/anim_seq.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr int kLandWater = 6;  // the speed class of open water
// A tick is due at a whole count; the margin absorbs the rounding of 15 * (1/15) sums.
constexpr double kTickDue = 0.999999999;

int clamped_step(double seconds, int length) {
  const std::int64_t step = om::ftol(seconds * 15.0);
  return static_cast<int>(std::clamp<std::int64_t>(step, 0, std::max(length - 1, 0)));
}

bool ticks_a_table(const Unit& u) {
  return !u.vehicle && (!u.flier || u.infantry) && !u.naval && u.carrier < 0;
}

}  // namespace

const InfTable* World::inf_table_for(const Unit& u) const {
  const auto& tables = inf_tables_.tables;
  if (!u.tgt.tgt_type.name.empty()) {
    const auto it = tables.find(u.tgt.tgt_type.name);
    if (it != tables.end()) return &it->second;
  }
  const auto it = tables.find(u.type_name);
  return it == tables.end() ? nullptr : &it->second;
}

void World::tick_infantry_table(int index, Unit& u, const InfTable& table, double dt) {
  InfAnimState& s = u.anim;
  if (!s.has_sequences) {
    s.has_sequences = true;
    s.fearless = table.fearless;
    s.panicky = table.fraidycat;
    if (s.idle_rng == 0) s.idle_rng = static_cast<std::uint32_t>(index) * 0x9E3779B1u + 0x9E3779B9u;
  }
  InfTickCtx ctx;
  ctx.has_route = !u.path.empty();
  ctx.moving = ctx.has_route && u.path_step < static_cast<std::int64_t>(u.path.size());
  ctx.friendly = u.house == inf_tables_.friendly_house || human_commanded(u.house);
  const bool water_cell = on_map(u.cell_x, u.cell_y) &&
                          static_cast<std::size_t>(u.cell_y * grid_w_ + u.cell_x) < water_passable_.size() &&
                          water_passable_[static_cast<std::size_t>(u.cell_y * grid_w_ + u.cell_x)] != 0;
  ctx.in_water = u.on_deck == 0 &&
                 (water_cell || (land_speed_armed_ && speed_land_at(u.cell_x, u.cell_y) == kLandWater));
  ctx.has_target = u.target_unit >= 0 || u.target_building >= 0;
  ctx.dying = u.death_clock >= 0;
  ctx.deployed = u.deployed;
  ctx.fire_pose = u.fire_timer;
  ctx.active_slot = u.weapon_slot;
  ctx.airborne = u.flier && u.altitude > 0;
  ctx.idle_scale = inf_tables_.idle_scale;
  if (s.panicky) ctx.scatter = [this, index] { order_scatter(index, false); };

  s.tick_accum += 15.0 * dt;
  if (s.tick_accum < kTickDue) {
    u.anim_frame = inf_anim_frame(s, table, u.facing);
    return;
  }
  while (s.tick_accum >= kTickDue) {
    s.tick_accum -= 1.0;
    u.anim_frame = inf_anim_tick(s, table, u.facing, ctx);
  }
}

void World::step_infantry_anims(double dt) {
  auto animate = [&](std::size_t i) {
    if (!units_[i].alive) return;
    if (valid_unit(units_[i].target_unit) && units_[static_cast<std::size_t>(units_[i].target_unit)].alive) {
      const Unit& t = units_[static_cast<std::size_t>(units_[i].target_unit)];
      const int f = facing_from_delta(t.pos_x - units_[i].pos_x, t.pos_y - units_[i].pos_y);
      if (f >= 0) units_[i].facing = f;
    }
    Unit& u = units_[i];
    const InfTable* table = inf_anims_ && ticks_a_table(u) ? inf_table_for(u) : nullptr;
    if (table != nullptr) {
      tick_infantry_table(static_cast<int>(i), u, *table, dt);
    } else if (u.death_clock >= 0) {
      // The sequences are looked up by image name only for the few units that play one.
      const UnitAnimSeq& set = anim_for_image(anims_, u.type_name);
      u.anim_frame = u.facing * set.die1.facing_stride + set.die1.start +
                     clamped_step(u.death_clock, set.die1.count);
    } else if (u.fire_timer > 0) {
      const UnitAnimSeq& set = anim_for_image(anims_, u.type_name);
      u.anim_frame = u.facing * set.fire_up.facing_stride + set.fire_up.start +
                     clamped_step(0.4 - u.fire_timer, set.fire_up.count);
    }
  };
  auto stand = [&](std::size_t i) {
    Unit& u = units_[i];
    const qv7assets::MapCell* c = u.alive ? map_->at(u.cell_x, u.cell_y) : nullptr;
    if (c != nullptr) u.height = c->level;
  };
  // A unit turns to its target first: the target's record is asked for a few units ahead.
  const auto none = [](const Unit*) {};
  const auto target = [this](const Unit* u) { fetch_target_head(units_, u); };
  if (map_ == nullptr) {
    live_units_.for_each(units_, none, target, animate);
    return;
  }
  // A cell's height lies behind two lines of the map far apart, its index entry and its
  // record: the entry is asked for once the unit's record is at hand, and the cell record a
  // visit later, when the entry has arrived. Only fetches: the visit reads the map itself.
  const qv7assets::MapFile& map = *map_;
  std::size_t entry_asked = units_.size();
  auto cell_ahead = [&](const Unit* u) {
    if (entry_asked < units_.size())
      map.fetch_cell(units_[entry_asked].cell_x, units_[entry_asked].cell_y);
    map.fetch_index(u->cell_x, u->cell_y);
    entry_asked = static_cast<std::size_t>(u - units_.data());
  };
  // Without sequence tables a unit's frame is its own: it turns and picks a frame from what it
  // and its target hold, which the heights do not touch, so one visit does both while the
  // record is at hand. A table's scatter may order moves, so with tables every unit has its
  // frame before any stands on its cell's height.
  if (!inf_anims_) {
    live_units_.for_each(units_, none,
                         [&](const Unit* u) {
                           target(u);
                           cell_ahead(u);
                         },
                         [&](std::size_t i) {
                           animate(i);
                           stand(i);
                         });
    return;
  }
  live_units_.for_each(units_, none, target, animate);
  live_units_.for_each(units_, none, cell_ahead, stand);
}

}  // namespace qv7engine
