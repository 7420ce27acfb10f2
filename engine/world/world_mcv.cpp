// Construction vehicles turning into their structure: the fit test, the deploy order with its
// search for a nearby cell, the per-frame turn to the deploy facing, and the hand-over from
// unit to structure.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/world/building_placement.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

struct Offset {
  std::int8_t dx;
  std::int8_t dy;
};

// Cells tried around a vehicle that cannot deploy where it stands: north first, then south,
// then west and east, nearest rows first.
constexpr std::array<Offset, 36> kDeployRing = {{
    {0, -1}, {0, -2}, {1, -2}, {-1, -2}, {0, -3}, {1, -3}, {-1, -3}, {2, -3}, {-2, -3},
    {0, -4}, {1, -4}, {-1, -4}, {2, -4}, {-2, -4},
    {0, 1},  {0, 2},  {1, 2},  {-1, 2},  {0, 3},  {1, 3},  {-1, 3},  {2, 3},  {-2, 3},
    {0, 4},  {1, 4},  {-1, 4},  {2, 4},  {-2, 4},
    {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0},  {1, 0},  {2, 0},  {3, 0},  {4, 0},
}};


// A facing in 256ths of a turn, from the 16-bit facing rounded to the nearest integer.
int facing_byte(double facing) {
  const double r = std::round(facing);
  if (!(r >= std::numeric_limits<std::int32_t>::min() &&
        r <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  const auto whole = static_cast<std::int32_t>(om::ftol(r));
  return (((whole >> 7) + 1) >> 1) & 0xFF;
}

// Whether the unit may stand in the cell on one layer; an absent layer is free. A unit that
// uses infantry spots needs the cell without a whole-cell holder and a spot free or its own.
bool layer_free_for(const Occupancy& occ, int unit, std::size_t c,
                    const std::vector<std::int32_t>& whole,
                    const std::vector<std::int32_t>& spots) {
  if (whole.empty()) return true;
  if (!spots.empty() && occ.is_spot_user(unit)) {
    if (whole[c] != Occupancy::kEmpty) return false;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t s = spots[3 * c + k];
      if (s == Occupancy::kEmpty || s == unit) return true;
    }
    return false;
  }
  if (whole[c] != Occupancy::kEmpty && whole[c] != unit) return false;
  if (!spots.empty())
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t s = spots[3 * c + k];
      if (s != Occupancy::kEmpty && s != unit) return false;
    }
  return true;
}

bool cell_free_for(const Occupancy& occ, int unit, int x, int y) {
  if (!occ.inside(x, y)) return false;
  const std::size_t c = occ.cell_index(x, y);
  return layer_free_for(occ, unit, c, occ.holder, occ.spots) &&
         layer_free_for(occ, unit, c, occ.deck_holder, occ.deck_spots);
}

}  // namespace

bool World::is_mcv(int unit) const {
  if (!valid_unit(unit)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  const auto& types = building_types();
  return u.alive_not_dying() && u.carrier < 0 && u.deploys_into >= 0 &&
         static_cast<std::size_t>(u.deploys_into) < types.size();
}

bool World::can_deploy_at(int unit, int x, int y, int& left, int& top) const {
  left = x;
  top = y;
  if (!is_mcv(unit)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  const BuildingTypeDef& t = building_types()[static_cast<std::size_t>(u.deploys_into)];
  if (t.foundation_w > 2 || t.foundation_h > 2) {
    left = x - 1;
    top = y - 1;
  }
  // The vehicle stands where its structure will: it must not block itself.
  Occupancy occ = occ_;
  occ.release_all_of(unit, -1, -1);
  const PlacementArea area{&passable_, grid_w_, grid_h_};
  const BuildMask mask{&build_static_, &ore_, false};
  return placement_check(left, top, t.foundation_w, t.foundation_h, u.house, t.adjacent, area, occ,
                         buildings_, true, nullptr, build_static_.empty() ? nullptr : &mask,
                         nullptr)
      .ok;
}

bool World::order_deploy_mcv(int unit) {
  if (!is_mcv(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (u.frozen || (u.flier && u.altitude > 0)) return false;
  deploy_any_ = true;
  int left = 0;
  int top = 0;
  if (can_deploy_at(unit, u.cell_x, u.cell_y, left, top)) {
    if (!unit_path_done(u)) {
      occ_.release_all_of(unit, u.cell_x, u.cell_y);
      occ_.set(u.cell_x, u.cell_y, unit, -1);
      u.path.clear();
      u.path_step = 0;
      u.pos_x = u.cell_x;
      u.pos_y = u.cell_y;
    }
    u.target_unit = -1;
    u.target_building = -1;
    u.attack_ordered = false;
    u.mcv_state = 1;
    return true;
  }
  for (const Offset& o : kDeployRing) {
    const int x = u.cell_x + o.dx;
    const int y = u.cell_y + o.dy;
    if (!on_map(x, y) || !can_deploy_at(unit, x, y, left, top) || !walkable(x, y)) continue;
    if (!cell_free_for(occ_, unit, x, y)) continue;
    u.target_unit = -1;
    u.target_building = -1;
    u.attack_ordered = false;
    u.mcv_x = x;
    u.mcv_y = y;
    u.mcv_state = 2;
    order_unit_move(unit, x, y);
    return true;
  }
  deploy_events_.push_back(DeployEvent{1, unit, -1, u.house});
  u.mcv_state = 0;
  return false;
}

void World::step_deploy(double dt) {
  if (!deploy_any_) return;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (units_[i].mcv_state == 0) continue;
    const int unit = static_cast<int>(i);
    if (!is_mcv(unit)) {
      units_[i].mcv_state = 0;
      continue;
    }
    Unit& u = units_[i];
    if (u.mcv_state == 2) {
      if (!unit_path_done(u)) {
        const Cellxy& end = u.path.back();
        if (end.x != u.mcv_x || end.y != u.mcv_y) u.mcv_state = 0;
        continue;
      }
      u.mcv_state = 1;
    }
    if (!unit_path_done(u)) {
      u.mcv_state = 0;
      continue;
    }
    int left = 0;
    int top = 0;
    if (!can_deploy_at(unit, u.cell_x, u.cell_y, left, top)) {
      deploy_events_.push_back(DeployEvent{1, unit, -1, u.house});
      u.mcv_state = 0;
      continue;
    }
    const BuildingTypeDef& t = building_types()[static_cast<std::size_t>(u.deploys_into)];
    // A facing outside the byte circle could never be reached; the rules keep it to 8 bits.
    const int wanted = t.deploy_facing & 0xFF;
    if (facing_byte(u.body_facing) == wanted) {
      finish_deploy(unit);
      continue;
    }
    const double step = u.turn_rate > 0 ? u.turn_rate * dt : 65536.0;
    const double next = turn_toward(u.body_facing, wanted * 256.0, step);
    u.body_facing = next;
    u.turret_facing = next;
    if (facing_byte(next) == wanted) finish_deploy(unit);
  }
}

void World::finish_deploy(int unit) {
  if (!is_mcv(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  const int type = u.deploys_into;
  int left = 0;
  int top = 0;
  can_deploy_at(unit, u.cell_x, u.cell_y, left, top);
  const double ratio = u.max_strength > 0 ? static_cast<double>(u.strength) / u.max_strength : 1.0;
  const int owner = u.house;

  consume_unit(unit);
  u.remove_pending = true;
  u.mcv_state = 0;

  const BuildingTypeDef& t = building_types()[static_cast<std::size_t>(type)];
  const double buildup = static_cast<std::size_t>(type) < buildup_totals_.size()
                             ? buildup_totals_[static_cast<std::size_t>(type)]
                             : 0.0;
  const int b = add_building(type, left, top, t.foundation_w, t.foundation_h, owner, t.strength,
                             t.armor, buildup, buildup <= 0, t.sight, t.spy_sat);
  Building& built = buildings_[static_cast<std::size_t>(b)];
  if (!human_commanded(owner)) built.ai_repairable = true;
  const auto strength = static_cast<std::int32_t>(om::ftol(built.max_strength * ratio));
  built.strength = strength < 1 ? 1 : strength;
  deploy_events_.push_back(DeployEvent{0, unit, b, owner});
}

}  // namespace qv7engine
