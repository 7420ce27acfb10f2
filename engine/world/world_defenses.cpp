// The base defences' frame: every complete, armed structure checks its power, keeps or
// acquires a target (units first, structures only when no unit is in reach), turns its
// turret, waits out its rearm time and fires or starts charging.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/defense_step.h"
#include "engine/world/facing.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Each house's power state, asked at most once per frame: a power count walks every structure.
class PowerCache {
 public:
  explicit PowerCache(const World& w)
      : w_(w), state_(static_cast<std::size_t>(std::max(w.house_count(), 0)), kUnknown) {}

  bool ok(int house) {
    if (house < 0 || static_cast<std::size_t>(house) >= state_.size())
      return w_.defense_power_ok(house);
    std::int8_t& s = state_[static_cast<std::size_t>(house)];
    if (s == kUnknown) s = w_.defense_power_ok(house) ? 1 : 0;
    return s == 1;
  }

 private:
  static constexpr std::int8_t kUnknown = -1;
  const World& w_;
  std::vector<std::int8_t> state_;
};

bool defense_offline(const World& w, const Building& b, const BuildingTypeDef& t,
                     PowerCache& power) {
  if (b.powered_down) return true;
  if (!t.powered) return false;
  if (b.warping) return true;
  if (w.w5_.enabled) return power_follows_owner(t, b) && !power.ok(b.house);
  return !power.ok(b.house);
}

// One frame's turn of the turret toward (dx, dy); true when it then points there exactly.
// A structure without a turret always points at its target.
bool turret_on_target(Building& b, const BuildingTypeDef& t, double dx, double dy, double dt) {
  if (!t.turret) return true;
  const double wanted = facing_u16_from_delta(dx, dy);
  b.turret_facing = turn_toward(b.turret_facing, wanted, std::max(1, t.rot) * 3840 * dt);
  return b.turret_facing == wanted;
}

void engage_unit(World& w, const DefenseView& d, int target, double dt) {
  Building& b = w.buildings_[static_cast<std::size_t>(d.index)];
  const BuildingTypeDef& t = *d.type;
  b.target_building = -1;
  const Unit& u = w.units_[static_cast<std::size_t>(target)];
  const int slot = defense_unit_slot(d, u);
  if (slot < 0) return;
  if (!turret_on_target(b, t, u.pos_x - d.cx, u.pos_y - d.cy, dt)) return;
  if (b.rearm_frames > 0) return;
  if (d.w5 && t.delayed_fire_delay > 0) {
    if (t.prism_type) {
      defense_prism_start(w, d);
    } else {
      b.prism_charge_frames = t.delayed_fire_delay;
      b.prism_state = 1;
    }
    return;
  }
  defense_fire(w, d.index, slot, target, -1);
}

// The structures by square, made when the frame's first defence looks for a structure.
class LazyBuildingSpots {
 public:
  const DefenseBuildingSpots* get(const World& w) {
    if (!filled_) {
      fill_defense_building_spots(w, spots());
      filled_ = true;
    }
    return &spots();
  }

 private:
  static DefenseBuildingSpots& spots() {
    thread_local DefenseBuildingSpots s;
    return s;
  }
  bool filled_ = false;
};

void engage_building(World& w, const DefenseView& d, double dt, LazyBuildingSpots& spots) {
  Building& b = w.buildings_[static_cast<std::size_t>(d.index)];
  const BuildingTypeDef& t = *d.type;
  // A charged shot is aimed at units only.
  if (d.w5 && t.delayed_fire_delay > 0) {
    b.target_building = -1;
    return;
  }
  const int target = defense_acquire_building(w, d, b.target_building, spots.get(w));
  b.target_building = target;
  if (target < 0) return;
  const Building& k = w.buildings_[static_cast<std::size_t>(target)];
  const int slot = defense_building_slot(w, d, k);
  if (slot < 0) return;
  const double kx = k.cell_x + (k.width - 1) * 0.5;
  const double ky = k.cell_y + (k.height - 1) * 0.5;
  if (!turret_on_target(b, t, kx - d.cx, ky - d.cy, dt)) return;
  if (b.rearm_frames > 0) return;
  defense_fire(w, d.index, slot, -1, target);
}

}  // namespace

void World::step_building_combat(double dt) {
  const auto& types = building_types();
  if (types.empty()) return;
  PowerCache power(*this);
  thread_local DefenseUnitSpots spots;
  bool spotted = false;
  LazyBuildingSpots building_spots;
  const std::size_t count = buildings_.size();
  for (std::size_t i = 0; i < count && i < buildings_.size(); ++i) {
    const int self = static_cast<int>(i);
    Building& b = buildings_[i];
    if (!b.alive || b.state != kBuildingComplete) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
    if (!t.armed) continue;

    b.fire_cooldown = std::max(0.0, b.fire_cooldown - dt);
    if (w5_.enabled && b.prism_state != 0) {
      defense_charge_tick(*this, self);
      continue;
    }
    b.offline = false;
    if (defense_offline(*this, b, t, power)) {
      b.offline = true;
      b.target_unit = -1;
      continue;
    }
    if (b.rearm_frames > 0) --b.rearm_frames;

    const DefenseView d = defense_view(*this, self);
    if (!spotted) {
      fill_defense_unit_spots(*this, spots);
      spotted = true;
    }
    const int target = defense_acquire_unit(*this, d, b.target_unit, &spots);
    buildings_[i].target_unit = target;
    if (target >= 0)
      engage_unit(*this, d, target, dt);
    else
      engage_building(*this, d, dt, building_spots);
  }
}

std::vector<FireEvent> World::take_fire_events() {
  std::vector<FireEvent> out;
  out.swap(fire_events_);
  return out;
}

}  // namespace qv7engine
