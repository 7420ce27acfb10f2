// Two habits of computer units outside the house and team steps: deployable units deploy to
// fire when their target is in reach, pack up when it leaves and deploy on their own after
// standing idle; and an idle engineer goes to capture a nearby neutral building.
#include <algorithm>

#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Cells from the base centre within which a neutral building is worth capturing.
constexpr double kAiCaptureReach = 30;

}  // namespace

// Gives the target's position in leptons. A live target unit goes before a target building, and x
// and y are left as they were when the result is false.
bool World::ai_target_point(const Unit& u, double& x, double& y) const {
  if (unit_alive_not_dying(u.target_unit)) {
    const Unit& t = units_[static_cast<std::size_t>(u.target_unit)];
    x = t.pos_x * kLeptonsPerCell;
    y = t.pos_y * kLeptonsPerCell;
    return true;
  }
  if (valid_building(u.target_building)) {
    const Building& b = buildings_[static_cast<std::size_t>(u.target_building)];
    if (!b.alive || b.state == kBuildingDestroyed) return false;
    // Centre of the foundation: a building at cell 10 with width 3 gives 11.5 cells.
    x = (b.cell_x + b.width / 2.0) * kLeptonsPerCell;
    y = (b.cell_y + b.height / 2.0) * kLeptonsPerCell;
    return true;
  }
  return false;
}

void World::step_ai_unit_rules() {
  const auto now = static_cast<std::int64_t>(repair_frame_);
  for (std::size_t h = 0; h < ai_houses_.size(); ++h) {
    const HouseAiRec& rec = ai_houses_[h];
    // A negative delay switches off the whole rule for the house, including deploying at a target
    // in reach.
    if (!rec.enabled || rec.config->auto_deploy_delay < 0) continue;
    const std::int64_t d = rec.config->auto_deploy_delay;
    live_units_.for_each(units_, [&](std::size_t i) {
      Unit& u = units_[i];
      if (u.house != static_cast<int>(h) || !u.alive_not_dying() || !u.deploy_fire) return;
      const int unit = static_cast<int>(i);
      // Time spent in a carrier does not count as standing idle.
      if (u.carrier >= 0) {
        u.idle_since = -1;
        return;
      }
      double tx = 0;
      double ty = 0;
      const bool target = ai_target_point(u, tx, ty);
      if (target) {
        const double ux = u.pos_x * kLeptonsPerCell;
        const double uy = u.pos_y * kLeptonsPerCell;
        const double reach = static_cast<double>(om::ftol(kLeptonsPerCell * u.range));
        // Both sides are squared, which saves the root; a target exactly at the limit is in reach.
        const bool in_reach = reach * reach >= (ux - tx) * (ux - tx) + (uy - ty) * (uy - ty);
        if (u.deployed || u.attack_ordered) {
          u.idle_since = -1;
          // The same order deploys and packs up, so it is given only when the state is wrong:
          // standing with the target in reach, or deployed with it out of reach.
          if (u.attack_ordered && u.deployed != in_reach) order_deploy(unit);
          return;
        }
      } else if (u.deployed || u.attack_ordered) {
        u.idle_since = -1;
        return;
      }
      if (u.path_step < static_cast<std::int64_t>(u.path.size())) {
        u.idle_since = -1;
        return;
      }
      if (u.idle_since < 0) u.idle_since = now;
      // The comparison is strict: idle since frame 100 with a delay of 50, the unit deploys at
      // frame 151.
      if (u.idle_since + d < now) order_deploy(unit);
    });
  }
}

// Sends at most one engineer per house and pass, to the nearest suitable building around the base
// centre. A house without buildings is passed over.
void World::w5_ai_pass() {
  for (std::size_t h = 0; h < ai_houses_.size(); ++h) {
    const HouseAiRec& rec = ai_houses_[h];
    if (!rec.enabled || !rec.config->team.enabled) continue;
    const int house = static_cast<int>(h);
    const BaseView view = make_ai_base_view(house, rec);
    if (view.buildings.empty()) continue;
    const auto& types = building_types();
    int best = -1;
    double best_d = 0;
    for (std::size_t b = 0; b < buildings_.size(); ++b) {
      const Building& s = buildings_[b];
      if (!s.alive || s.state == kBuildingDestroyed || house_combatant(s.house)) continue;
      if (s.type < 0 || static_cast<std::size_t>(s.type) >= types.size()) continue;
      const BuildingTypeDef& t = types[static_cast<std::size_t>(s.type)];
      if (!t.capturable || t.can_be_occupied) continue;
      const int bi = static_cast<int>(b);
      // A building that any live unit is already going to capture is left out, whichever house
      // that unit belongs to.
      if (std::any_of(units_.begin(), units_.end(),
                      [&](const Unit& u) { return u.alive_not_dying() && u.capture_target == bi; }))
        continue;
      const double dx = s.cell_x + s.width / 2.0 - view.base_x;
      const double dy = s.cell_y + s.height / 2.0 - view.base_y;
      const double dist = om::sqrt(dx * dx + dy * dy);
      if (dist > kAiCaptureReach) continue;
      // On equal distances the building earlier in the table is kept.
      if (best < 0 || dist < best_d) {
        best = bi;
        best_d = dist;
      }
    }
    if (best < 0) continue;
    for (const IdleUnitView& v : ai_idle_units(house, rec)) {
      // An engineer already on a capture keeps its target, and the first free one in the idle list
      // goes.
      if (!unit_is_engineer(v.unit) || units_[static_cast<std::size_t>(v.unit)].capture_target >= 0) continue;
      order_engineer_capture(v.unit, best);
      ++w5_.counter(kW5AiTechCaptures);
      break;
    }
  }
}

}  // namespace qv7engine
