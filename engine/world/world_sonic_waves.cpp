// Sonic waves: a sonic shot starts a wave that runs from the shooter toward its target while
// the shooter keeps the target, and hurts everything on the ground in the cells it covers,
// every frame, friends included. Once the shooter lets go, the back of the wave catches up
// with its front and the wave ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/world/damage_hooks.h"
#include "engine/world/damage_math.h"
#include "engine/world/om.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Each frame first turns fresh shots into waves, then moves every held wave, new ones included, so
// a shot can hurt in the frame it is fired. A wave is a line from source to target, with head and
// tail as fractions of it. Following the shooter either updates that line or ends the firing; then
// the head advances, then the tail, and the cells between them are hurt. A wave not moved into the
// kept list is gone.
constexpr double kWaveStep = 0.05;         // of the way, per frame
constexpr double kWaveFront = 0.025;       // the damage reaches this far past the head
constexpr double kWaveLength = 0.1;        // the back starts moving past this length
// At 256 leptons to a cell this is about 8.49 cells. It is tested every frame while the wave is
// firing, and exactly this distance still counts.
constexpr double kWaveReach = 2172.232032;  // leptons between shooter and target
// Repeated sums of 0.05 can miss 1; this lands the head exactly there.
constexpr double kHeadSnap = 0.98;

bool elite(const Unit& u) { return u.vet.vet_armed && is_elite(u.vet.veterancy); }

int wave_nearest_cell(double v) { return static_cast<int>(om::ftol(std::round(v))); }

}  // namespace

void World::an_step_waves() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (u.air_naval.an_type.ambient_damage <= 0 || !unit_free_in_play(u)) continue;
    if (u.fire_timer < kFiredThisFrame || u.weapon_slot != 0) continue;
    double x = 0, y = 0, z = 0;
    if (!rocket_target_point(u.target_unit, u.target_building, x, y, z)) continue;
    SonicWave w;
    w.shooter = static_cast<std::int32_t>(i);
    w.target_unit = u.target_unit;
    w.target_building = u.target_building;
    w.source_x = u.pos_x;
    w.source_y = u.pos_y;
    w.target_x = x;
    w.target_y = y;
    w.firing = true;
    w.damage =
        elite(u) ? u.air_naval.an_type.elite_ambient_damage : u.air_naval.an_type.ambient_damage;
    w.verses = primary_view(u).verses;
    w.parasite_hitter = u.w6.parasite_hitter != 0;
    an_.waves.push_back(std::move(w));
  }

  std::vector<SonicWave> kept;
  kept.reserve(an_.waves.size());
  for (SonicWave& w : an_.waves) {
    // Measured before this frame's advance. Head 0.15 and tail 0 release the wave, which then
    // moves to 0.20 and 0.05, so its length holds at 0.15 until the head stops.
    if (w.head - w.tail > kWaveLength) w.released = true;
    if (w.firing) an_wave_follow(w);
    if (w.head < 1 && w.firing) {
      w.head += kWaveStep;
      if (w.head > kHeadSnap) w.head = 1;
    }
    const double front = w.head + kWaveFront;
    if (w.released && front >= w.tail) {
      w.tail += kWaveStep;
      // A wave whose tail has caught the head is dropped before it does damage this frame.
      if (w.head <= w.tail) continue;
    }
    an_wave_hit(w, front);
    kept.push_back(std::move(w));
  }
  an_.waves = std::move(kept);
}

void World::an_wave_follow(SonicWave& w) {
  const bool owned = valid_unit(w.shooter) && unit_free_in_play(units_[static_cast<std::size_t>(w.shooter)]);
  if (owned) {
    const Unit& o = units_[static_cast<std::size_t>(w.shooter)];
    double x = 0, y = 0, z = 0;
    if (o.target_unit == w.target_unit && o.target_building == w.target_building &&
        rocket_target_point(w.target_unit, w.target_building, x, y, z)) {
      const double dx = (x - o.pos_x) * kLeptonsPerCell;
      const double dy = (y - o.pos_y) * kLeptonsPerCell;
      if (om::sqrt(dx * dx + dy * dy) <= kWaveReach) {
        w.source_x = o.pos_x;
        w.source_y = o.pos_y;
        w.target_x = x;
        w.target_y = y;
        return;
      }
    }
  }
  // Any failed test ends the firing for good. The line keeps its last end points, the head stops
  // and the tail closes in, even on a wave still short.
  w.firing = false;
  w.released = true;
}

void World::an_wave_hit(const SonicWave& w, double front) {
  std::vector<Cellxy> cells;
  // Samples start at the tail: tail 0.05 and head 0.20 give front 0.225, so 0.05, 0.10, 0.15 and
  // 0.20 are tested and 0.25 is not. The small margin absorbs rounding in the sum.
  for (double c = w.tail; c <= front + 1e-9; c += kWaveStep) {
    const Cellxy cell{wave_nearest_cell(w.source_x + c * (w.target_x - w.source_x)),
                      wave_nearest_cell(w.source_y + c * (w.target_y - w.source_y))};
    if (!on_map(cell.x, cell.y)) continue;
    // Neighbouring samples often round to the same cell; without this check a unit there would be
    // hurt repeatedly in one frame.
    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
  }
  const int house = valid_unit(w.shooter) ? units_[static_cast<std::size_t>(w.shooter)].house : -1;
  const DamageFeed& feed = damage_feed();
  for (const Cellxy& c : cells) {
    for (std::size_t i = 0; i < units_.size(); ++i) {
      Unit& v = units_[i];
      if (static_cast<int>(i) == w.shooter || !unit_free_in_play(v)) continue;
      if (v.cell_x != c.x || v.cell_y != c.y || (v.flier && v.altitude > 0)) continue;
      const int d = damage_vs(w.damage, w.verses, v.armor);
      if (d <= 0) continue;
      an_damage_unit(static_cast<int>(i), d, w.shooter, -1);
      if (house >= 0) feed.tell(false, static_cast<int>(i), house, d);
      if (w.parasite_hitter && v.ability_bound) v.w6.parasite_hit = 1;
    }
    // Buildings are hurt once for each covered cell they stand on, so a wide one can be damaged
    // several times in a frame.
    const int b = building_at_cell(c.x, c.y);
    if (b < 0) continue;
    const int d = damage_vs(w.damage, w.verses, buildings_[static_cast<std::size_t>(b)].armor);
    an_damage_building(b, d);
    if (house >= 0 && d > 0) feed.tell(true, b, house, d);
  }
}

}  // namespace qv7engine
