/*
 * Plays a scripted fight between house 0 and house 1 and judges it by comparing two runs.
 * combat_fight serves both the infantry and the tank variant: it selects and orders house 0, then
 * repeats re-targeting, one world step and a strength comparison until a side is gone or the time
 * cap is reached. combat_drive calls it first with a window and then without, and turns the
 * matching logs and the flags in CombatRun into the exit code. The selection is kept in the global
 * g_demo_selection, which the fight rewrites on each step.
 */
#include "play/demo/demo_combat.h"

#include <cstddef>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/demo_window.h"
#include "engine/world/world.h"
#include "play/demo/demo_move.h"
#include "game/interface/ingame_input.h"
#include "engine/world/world_map.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"

namespace qv7engine {

namespace {

// Time advances by this fixed amount per step, whatever the drawing speed, which lets two runs
// give the same log. Up to the cap that is about 120 * 60 = 7200 steps.
constexpr double kCombatDt = 1.0 / 60;
constexpr double kCombatTimeCap = 120.0;

// True for an empty path or once the step index has passed the last entry: with 4 entries, step 3
// is still under way and step 4 is done.
bool combat_path_done(const Unit& u) {
  return u.path.empty() || u.path_step >= static_cast<std::int64_t>(u.path.size());
}

bool combat_side_active(const World& w, int house) {
  for (const Unit& u : w.units_)
    if (u.house == house && u.alive_not_dying()) return true;
  return false;
}

// The first target: the unit of another house nearest to house 0's centroid.
int combat_first_target(const World& w) {
  double cx = 0, cy = 0;
  int n = 0;
  for (const Unit& u : w.units_) {
    if (u.house != 0) continue;
    cx += u.cell_x;
    cy += u.cell_y;
    ++n;
  }
  // Without a house 0 unit the centroid stays at (0, 0) instead of dividing by zero.
  if (n > 0) {
    cx /= n;
    cy /= n;
  }
  int best = -1;
  double best_d = 0;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    if (u.house == 0) continue;
    const double dx = u.cell_x - cx, dy = u.cell_y - cy;
    const double d = dx * dx + dy * dy;
    // Squared distances order the same as real ones, so no root is taken. The strict comparison
    // keeps the lowest index on a tie, which makes the choice repeatable.
    if (best < 0 || d < best_d) {
      best = static_cast<int>(i);
      best_d = d;
    }
  }
  return best;
}

// The active house-1 unit nearest (by continuous position) to unit `from`; -1 when none.
int combat_nearest_enemy(const World& w, const Unit& from) {
  int best = -1;
  double best_d = 0;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    if (u.house != 1 || !u.alive_not_dying()) continue;
    const double dx = u.pos_x - from.pos_x, dy = u.pos_y - from.pos_y;
    const double d = dx * dx + dy * dy;
    if (best < 0 || d < best_d) {
      best = static_cast<int>(i);
      best_d = d;
    }
  }
  return best;
}

// The format must fit the flag: with `died` set it may use only the time, index and type, and `a`
// and `b` are ignored; otherwise it takes both numbers too. Text beyond 159 characters is cut off.
void combat_log(CombatRun& r, const char* format, double t, std::size_t i, const std::string& type, int a, int b,
                bool died) {
  char buf[160];
  if (died)
    std::snprintf(buf, sizeof buf, format, t, i, type.c_str());
  else
    std::snprintf(buf, sizeof buf, format, t, i, type.c_str(), a, b);
  r.lines.emplace_back(buf);
}

}  // namespace

// Does not spawn when the map has no start cell. With the start at x = 50 the squads are placed
// from x = 46 and x = 62, so 16 cells separate them.
void spawn_tank_squads(World& world, const qv7assets::MapFile& map, const VehicleAssets& tank_art) {
  if (const qv7assets::MapCell* s = pick_start_cell(map)) {
    spawn_squad(world, s->x - 4, s->y, 3, 0, tank_art.combat);
    spawn_squad(world, s->x + 12, s->y, 3, 1, tank_art.combat);
  }
  std::cerr << "[world] spawned 3 tank(s)/side; total units now " << world.units_.size() << "\n";
}

namespace {

// `vehicles` null: the infantry fight; else its first bundle is the tank of the tank fight.
CombatRun combat_fight(DemoData& data, const std::vector<VehicleAssets>* vehicles, const DemoFrame& frame) {
  CombatRun r;
  World w = build_world(data.assets, data.units, 5);
  const bool tanks = vehicles && !vehicles->empty();
  std::string tank_type;
  if (tanks) {
    // Relies on new units being appended: the old size is then the index of the first tank, whose
    // type name later tells tanks from other units. If none was added, tank_type stays empty.
    const std::size_t first_tank = w.units_.size();
    spawn_tank_squads(w, data.assets.map, vehicles->front());
    if (w.units_.size() > first_tank) tank_type = w.units_[first_tank].type_name;
  }
  std::vector<std::int32_t> group;
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (w.units_[i].house == 0) group.push_back(static_cast<std::int32_t>(i));
  for (std::int32_t i : group) demo_select(i);
  const int first = combat_first_target(w);
  if (first >= 0) w.group_attack(0, group, first);

  // The per-unit tables are sized once here, and the log and final checks cover only these
  // indices, so units must keep their place in units_ during the fight.
  const std::size_t n0 = w.units_.size();
  std::vector<std::int32_t> last(n0);
  // 1 until the unit's death has been logged, so that a dead unit is counted once and not on each
  // later step.
  std::vector<std::uint8_t> unreported(n0, 1);
  for (std::size_t i = 0; i < n0; ++i) last[i] = w.units_[i].strength;

  draw_demo_frame(frame, data, w, vehicles);
  capture_demo_frame(frame, frame.start_png);
  double t = 0;
  long stepped = 0;
  while (combat_side_active(w, 0) && combat_side_active(w, 1) && t < kCombatTimeCap) {
    // Gives a new target to house 0 units that have finished their path and have no target. House
    // 1 gets no orders here.
    for (std::size_t i = 0; i < w.units_.size(); ++i) {
      const Unit& u = w.units_[i];
      if (u.house != 0 || !u.alive_not_dying() || !combat_path_done(u) || u.target_unit != -1)
        continue;
      const int enemy = combat_nearest_enemy(w, u);
      // The search filter does not depend on the asking unit, so when one finds no enemy none of
      // the others would either.
      if (enemy < 0) break;
      w.group_attack(0, {static_cast<std::int32_t>(i)}, enemy);
    }
    // Rebuilt on each step so that dying units drop out of the selection before the next drawing.
    g_demo_selection.clear();
    for (std::size_t i = 0; i < w.units_.size(); ++i)
      if (w.units_[i].house == 0 && w.units_[i].alive_not_dying()) demo_select(static_cast<int>(i));
    w.step(kCombatDt);
    t += kCombatDt;
    for (std::size_t i = 0; i < n0; ++i) {
      const Unit& u = w.units_[i];
      // Hits are inferred from strength before and after a step, so several in one step merge into
      // one line. A fall from 125 to 103 logs hp=125->103, adds one to hits and, for a non-tank in
      // the tank fight, sets hit22.
      if (u.strength != last[i]) {
        combat_log(r, "t=%.3f victim=%zu(%s) hp=%d->%d", t, i, u.type_name, last[i], u.strength,
                   false);
        if (tanks) {
          const int drop = last[i] - u.strength;
          const bool tank = u.type_name == tank_type;
          if (tank && drop == 90) r.hit90 = true;
          if (!tank && drop == 22) r.hit22 = true;
        }
        ++r.hits;
        last[i] = u.strength;
      }
      if (unreported[i] && !u.alive) {
        combat_log(r, "t=%.3f unit %zu(%s) died", t, i, u.type_name, 0, 0, true);
        ++r.deaths;
        unreported[i] = 0;
      }
    }
    if (demo_frame_drawn(++stepped)) draw_demo_frame(frame, data, w, vehicles);
  }
  r.sim_time = t;
  draw_demo_frame(frame, data, w, vehicles);
  capture_demo_frame(frame, frame.end_png);
  for (const Unit& u : w.units_) {
    if (!u.alive_not_dying()) continue;
    if (u.house == 0) ++r.survivors0;
    if (u.house == 1) ++r.survivors1;
  }
  for (std::size_t i = 0; i < n0; ++i) {
    const Unit& u = w.units_[i];
    // -1 means no target and is valid; anything lower, or at or beyond n0, is flagged. This comes
    // before the liveness test, so dead units are checked as well.
    if (u.target_unit < -1 || u.target_unit >= static_cast<std::int32_t>(n0)) r.dangling = true;
    if (!u.alive_not_dying()) continue;
    // Starting at i + 1 compares each pair once and never a unit with itself.
    for (std::size_t j = i + 1; j < n0; ++j) {
      const Unit& o = w.units_[j];
      if (o.alive_not_dying() && o.cell_x == u.cell_x && o.cell_y == u.cell_y) r.overlap = true;
    }
  }
  return r;
}

}  // namespace

CombatRun simulate_combat(DemoData& data, const DemoFrame& frame) { return combat_fight(data, nullptr, frame); }

CombatRun simulate_tank_combat(DemoData& data, const std::vector<VehicleAssets>& tank_art, const DemoFrame& frame) {
  return combat_fight(data, &tank_art, frame);
}

namespace {

int combat_drive(DemoData& data, const std::vector<VehicleAssets>* vehicles) {
  const bool tanks = vehicles != nullptr;
  const std::string mode = tanks ? "tank" : "combat";
  const std::string dir = demo_image_dir();
  const Camera camera = centered_camera(data.assets.map, kDemoViewW, kDemoViewH);
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = dir + "demo_" + mode + "_start.png";
  drawn.end_png = dir + "demo_" + mode + "_end.png";
  CombatRun r1;
  {
    // The window lives only in this block. Its renderer and cache pointers in `drawn` must not be
    // used afterwards; below, only the image paths are read.
    DemoWindow window("QV7 Engine (demo-" + mode + ")", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = combat_fight(data, vehicles, drawn);
  }
  // Runs on a newly built world with a default frame, so a difference in the logs would show that
  // drawing or leftover state affects the fight.
  const CombatRun r2 = combat_fight(data, vehicles, DemoFrame{});
  const bool identical = r1.lines == r2.lines;
  auto yn = [](bool v) { return v ? "Y" : "n"; };
  std::cerr << "[demo-" << mode << "] run1 lines=" << r1.lines.size() << " run2 lines=" << r2.lines.size()
            << " identical=" << (identical ? "yes" : "NO") << " deaths(r1/r2)=" << r1.deaths << "/" << r2.deaths
            << " overlap(r1/r2)=" << yn(r1.overlap) << "/" << yn(r2.overlap) << " dangling(r1/r2)="
            << yn(r1.dangling) << "/" << yn(r2.dangling);
  if (tanks) std::cerr << " hit90_tank=" << yn(r1.hit90) << " hit22_infantry=" << yn(r1.hit22);
  std::cerr << "\n";
  std::ostringstream time;
  time << r1.sim_time;
  const std::size_t n = r1.lines.size();
  std::cout << "survivors: gi=" << r1.survivors0 << " cons=" << r1.survivors1 << " sim_time=" << time.str() << "s\n";
  std::cout << "--- first 5 log lines ---\n";
  for (std::size_t i = 0; i < n && i < 5; ++i) std::cout << r1.lines[i] << "\n";
  std::cout << "--- last 5 log lines ---\n";
  // With 7 lines this prints indices 2 to 6; with 5 or fewer it starts at 0 and repeats the block
  // above.
  for (std::size_t i = n > 5 ? n - 5 : 0; i < n; ++i) std::cout << r1.lines[i] << "\n";
  std::cout << "shots=" << r1.hits << " deaths=" << r1.deaths;
  if (tanks)
    std::cout << " hit90_tank=" << (r1.hit90 ? "yes" : "no") << " hit22_infantry=" << (r1.hit22 ? "yes" : "no");
  std::cout << "\n"
            << "start_png=" << drawn.start_png << "\nend_png=" << drawn.end_png << "\n"
            << "deterministic=" << (identical ? "yes" : "no") << " logs=" << n << " lines\n";
  std::cout.flush();
  // Two empty logs would also match, so a death is required in both runs. The two hit flags are
  // read from the first run alone, as equal logs imply equal hits.
  const bool pass = r1.deaths > 0 && r2.deaths > 0 && identical && !r1.overlap && !r2.overlap && !r1.dangling &&
                    !r2.dangling && (!tanks || (r1.hit90 && r1.hit22));
  return pass ? 0 : 1;
}

}  // namespace

int run_demo_combat() {
  DemoData data = load_demo_data();
  return combat_drive(data, nullptr);
}

int run_demo_tank() {
  DemoData data = load_demo_data();
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load_vehicle_assets(data.data_dir, *data.main, data.units.pal, "HTNK"));
  // Checked before the fight because combat_fight uses the first bundle without looking at `ok`.
  if (!vehicles.front().ok) {
    std::cerr << "[demo-tank] FAILED: vehicle assets unavailable (see [vehicle] log)\n";
    return 1;
  }
  return combat_drive(data, &vehicles);
}

}  // namespace qv7engine
