// Airstrikes: a designator attacking an enemy structure within its reach calls a team of
// strike planes in from the nearer side of the map; once a plane has turned home after its
// run it flies off the far side.
#include <algorithm>
#include <cstddef>

#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/veterancy.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr int kStrikeRun = 1;
constexpr int kStrikeHome = 3;
constexpr int kStrikeLeave = 5;

bool live_free(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

// Whether a plane of the designator's last team is still in the air.
bool team_out(const World& w, int designator) {
  for (const Unit& u : w.units_)
    if (u.alive && u.w5.strike_caller == designator) return true;
  return false;
}

// Distance in cells from the designator to the nearest point of the structure's foundation.
double reach_to(const Unit& u, const Building& b) {
  const double nx = std::clamp(u.pos_x, static_cast<double>(b.cell_x),
                               static_cast<double>(b.cell_x + b.width - 1));
  const double ny = std::clamp(u.pos_y, static_cast<double>(b.cell_y),
                               static_cast<double>(b.cell_y + b.height - 1));
  const double dx = nx - u.pos_x, dy = ny - u.pos_y;
  return om::sqrt(dx * dx + dy * dy);
}

void arm_strike_plane(World& w, int plane, int designator, int building, double column) {
  Unit& p = w.units_[static_cast<std::size_t>(plane)];
  p.w5.strike_target = building;
  p.w5.strike_caller = designator;
  p.pos_x = column;
  p.flight_state = kFlightAirborne;
  p.altitude = w.an_.params.flight_level;
  p.air_naval.ammo = std::max(1, p.air_naval.an_type.ammo);
  p.air_naval.wing_state = kStrikeRun;
  p.air_naval.target_unit = -1;
  p.air_naval.target_building = building;
  p.air_naval.spawner = -1;
}

// One designator's call; false when it calls nothing this frame.
bool call_strike(World& w, int n) {
  const Unit& d = w.units_[static_cast<std::size_t>(n)];
  // A copy: the planes called below are added to the unit table, which may move `d`.
  const UnitProfileW5 prof = d.w5.profile;
  if (prof.airstrike_team <= 0 || !live_free(d)) return false;
  const int bi = d.target_building;
  if (!w.valid_building(bi)) return false;
  const Building& b = w.buildings_[static_cast<std::size_t>(bi)];
  if (!b.alive || b.state == kBuildingDestroyed || !w.is_enemy(d.house, b.house)) return false;
  if (w.w5_.w5_frame < d.w5.next_strike_frame || team_out(w, n)) return false;
  if (reach_to(d, b) > prof.airstrike_range) return false;
  const bool elite = is_elite(d.vet.veterancy);
  const int k = elite ? prof.elite_airstrike_team : prof.airstrike_team;
  if (k <= 0) return false;

  const int cx = b.cell_x + b.width / 2;
  const int column = cx < w.grid_w_ / 2 ? 0 : w.grid_w_ - 1;
  const int r0 = b.cell_y + b.height / 2 - k / 2;
  const std::string type = prof.airstrike_team_type;
  const int house = d.house;
  for (int j = 0; j < k; ++j) {
    const int row = std::clamp(r0 + j, 0, std::max(0, w.grid_h_ - 1));
    const int plane = w.an_spawn(type, house, column, row);
    if (plane < 0) {
      if (j == 0) return false;
      break;
    }
    arm_strike_plane(w, plane, n, bi, column);
  }
  Unit& des = w.units_[static_cast<std::size_t>(n)];
  des.w5.next_strike_frame = w.w5_.w5_frame + static_cast<std::uint64_t>(std::max(
                                                  0, elite ? prof.elite_airstrike_recharge_time
                                                           : prof.airstrike_recharge_time));
  ++w.w5_.airstrike_counter();
  w.fire_events_.push_back(FireEvent{n, -1, -1, bi, 1, "Flare"});
  return true;
}

}  // namespace

void World::w5_step_airstrike() {
  if (!w5_.enabled) return;
  for (std::size_t i = 0; i < units_.size(); ++i) call_strike(*this, static_cast<int>(i));

  // Planes that turned home after their run leave by the far side instead.
  for (Unit& u : units_) {
    if (u.w5.strike_caller < 0 || !u.alive || u.death_clock >= 0) continue;
    if (u.air_naval.wing_state != kStrikeHome) continue;
    u.air_naval.wing_state = kStrikeLeave;
    u.air_naval.drops_left = 0;
    u.air_naval.route[2] = u.pos_x < grid_w_ * 0.5 ? grid_w_ - 1 : 0;
    u.air_naval.route[3] = u.cell_y;
  }
}

}  // namespace qv7engine
