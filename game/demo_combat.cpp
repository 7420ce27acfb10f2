/*
 * Plays the same infantry fight twice, first drawn in a window and then without one, and compares
 * the two event logs to show that the simulation is deterministic. Each run builds its own World,
 * orders house 0 to attack, steps at a fixed rate and logs changes of health and deaths. The end
 * state is then checked for shared cells and bad target indexes. The process exit code sums up
 * both runs.
 */
#include "game/demo_combat.h"

#include <cstddef>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/demo_window.h"
#include "engine/world/world.h"
#include "game/demo_move.h"
#include "game/ingame_input.h"
#include "game/skirmish_launch.h"

namespace qv7engine {

namespace {

// A fixed step in simulated time keeps the result independent of how long drawing takes.
constexpr double kCombatDt = 1.0 / 60;
constexpr double kCombatTimeCap = 120.0;

// A path counts as done when there is none or when the position has run past its last entry.
bool combat_path_done(const Unit& u) {
  return u.path.empty() || u.path_pos >= static_cast<std::int64_t>(u.path.size());
}

bool combat_side_active(const World& w, int house) {
  for (const Unit& u : w.units_)
    if (u.owner == house && u.alive_not_dying()) return true;
  return false;
}

// The first target: the unit of another house nearest to house 0's centroid.
int combat_first_target(const World& w) {
  // The centroid averages the cells of all house 0 units; with none it stays at 0,0 and the
  // division is skipped.
  double cx = 0, cy = 0;
  int n = 0;
  for (const Unit& u : w.units_) {
    if (u.owner != 0) continue;
    cx += u.cell_x;
    cy += u.cell_y;
    ++n;
  }
  if (n > 0) {
    cx /= n;
    cy /= n;
  }
  int best = -1;
  double best_d = 0;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    if (u.owner == 0) continue;
    const double dx = u.cell_x - cx, dy = u.cell_y - cy;
    const double d = dx * dx + dy * dy;
    // The strict comparison keeps the lowest index on a tie, so the choice is repeatable. Squared
    // distances suffice because they are only compared.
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
    if (u.owner != 1 || !u.alive_not_dying()) continue;
    const double dx = u.pos_x - from.pos_x, dy = u.pos_y - from.pos_y;
    const double d = dx * dx + dy * dy;
    if (best < 0 || d < best_d) {
      best = static_cast<int>(i);
      best_d = d;
    }
  }
  return best;
}

// `format` must fit `died`: a death line takes time, index and type, while a health line takes two
// more integers. Text beyond 159 characters is cut off by snprintf.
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

CombatRun simulate_combat(DemoData& data, const DemoFrame& frame) {
  CombatRun r;
  World w = build_world(data.assets, data.units, 5);
  std::vector<std::int32_t> group;
  // House 0's indexes are gathered once, for both the selection and the opening attack order.
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (w.units_[i].owner == 0) group.push_back(static_cast<std::int32_t>(i));
  for (std::int32_t i : group) demo_select(i);
  const int first = combat_first_target(w);
  if (first >= 0) w.group_attack(0, group, first);

  const std::size_t n0 = w.units_.size();
  // Health and death reports are tracked for the units present at the start. The loops below index
  // the table up to n0, so those units must keep their places in it.
  std::vector<std::int32_t> last(n0);
  std::vector<std::uint8_t> unreported(n0, 1);
  for (std::size_t i = 0; i < n0; ++i) last[i] = w.units_[i].health;

  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.start_png);
  double t = 0;
  // The fight ends when either side has no active unit, or at the time cap, which stops a run
  // whose units never meet.
  while (combat_side_active(w, 0) && combat_side_active(w, 1) && t < kCombatTimeCap) {
    for (std::size_t i = 0; i < w.units_.size(); ++i) {
      const Unit& u = w.units_[i];
      // A new order goes to house 0 units that are active, have finished their path and hold no
      // target (-1). Units still walking or attacking keep their orders.
      if (u.owner != 0 || !u.alive_not_dying() || !combat_path_done(u) || u.target_unit != -1) continue;
      const int enemy = combat_nearest_enemy(w, u);
      // Whether an enemy exists does not depend on which unit asks, so the remaining units would
      // find none either.
      if (enemy < 0) break;
      w.group_attack(0, {static_cast<std::int32_t>(i)}, enemy);
    }
    // The shared selection is rebuilt before each step, so dying units drop out of it.
    g_demo_selection.clear();
    for (std::size_t i = 0; i < w.units_.size(); ++i)
      if (w.units_[i].owner == 0 && w.units_[i].alive_not_dying()) demo_select(static_cast<int>(i));
    w.step(kCombatDt);
    t += kCombatDt;
    for (std::size_t i = 0; i < n0; ++i) {
      const Unit& u = w.units_[i];
      // Health is compared once per step, so two hits on one unit within a step make one line and
      // one count, for example hp=125->95.
      if (u.health != last[i]) {
        combat_log(r, "t=%.3f victim=%zu(%s) hp=%d->%d", t, i, u.type_name, last[i], u.health, false);
        ++r.hits;
        last[i] = u.health;
      }
      // The flag makes a death count once, although the unit stays not alive in later steps.
      if (unreported[i] && !u.alive) {
        combat_log(r, "t=%.3f unit %zu(%s) died", t, i, u.type_name, 0, 0, true);
        ++r.deaths;
        unreported[i] = 0;
      }
    }
    draw_demo_frame(frame, data, w, nullptr);
  }
  r.sim_time = t;
  // The final state is drawn before the end image is captured.
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.end_png);
  for (const Unit& u : w.units_) {
    if (!u.alive_not_dying()) continue;
    if (u.owner == 0) ++r.survivors0;
    if (u.owner == 1) ++r.survivors1;
  }
  for (std::size_t i = 0; i < n0; ++i) {
    const Unit& u = w.units_[i];
    // -1 means no target and is allowed; otherwise the index must lie in 0 to n0 - 1. Units that
    // are no longer active are checked for this too, but skipped for the cell test below.
    if (u.target_unit < -1 || u.target_unit >= static_cast<std::int32_t>(n0)) r.dangling = true;
    if (!u.alive_not_dying()) continue;
    // Starting at i + 1 visits each pair once and never compares a unit with itself.
    for (std::size_t j = i + 1; j < n0; ++j) {
      const Unit& o = w.units_[j];
      if (o.alive_not_dying() && o.cell_x == u.cell_x && o.cell_y == u.cell_y) r.overlap = true;
    }
  }
  return r;
}

int run_demo_combat() {
  const std::string dir = demo_image_dir();
  DemoData data = load_demo_data();
  const Camera camera = centered_camera(data.assets.map, kDemoViewW, kDemoViewH);
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = dir + "demo_combat_start.png";
  drawn.end_png = dir + "demo_combat_end.png";
  CombatRun r1;
  {
    DemoWindow window("QV7 Engine (demo-combat)", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate_combat(data, drawn);
  }
  const CombatRun r2 = simulate_combat(data, DemoFrame{});
  // The lines hold time, index, type and health, so equal logs mean the same events in the same
  // order, to the millisecond.
  const bool identical = r1.lines == r2.lines;
  auto yn = [](bool v) { return v ? "Y" : "n"; };
  std::cerr << "[demo-combat] run1 lines=" << r1.lines.size() << " run2 lines=" << r2.lines.size()
            << " identical=" << (identical ? "yes" : "NO") << " deaths(r1/r2)=" << r1.deaths << "/" << r2.deaths
            << " overlap(r1/r2)=" << yn(r1.overlap) << "/" << yn(r2.overlap) << " dangling(r1/r2)="
            << yn(r1.dangling) << "/" << yn(r2.dangling) << "\n";
  std::ostringstream time;
  time << r1.sim_time;
  const std::size_t n = r1.lines.size();
  std::cout << "survivors: gi=" << r1.survivors0 << " cons=" << r1.survivors1 << " sim_time=" << time.str() << "s\n";
  std::cout << "--- first 5 log lines ---\n";
  for (std::size_t i = 0; i < n && i < 5; ++i) std::cout << r1.lines[i] << "\n";
  std::cout << "--- last 5 log lines ---\n";
  // With 7 lines this starts at index 2, so short logs repeat lines already printed above.
  for (std::size_t i = n > 5 ? n - 5 : 0; i < n; ++i) std::cout << r1.lines[i] << "\n";
  std::cout << "shots=" << r1.hits << " deaths=" << r1.deaths << "\n"
            << "start_png=" << drawn.start_png << "\nend_png=" << drawn.end_png << "\n"
            << "deterministic=" << (identical ? "yes" : "no") << " logs=" << n << " lines\n";
  std::cout.flush();
  // At least one death is required in both runs; otherwise two empty logs would match and pass.
  const bool pass = r1.deaths > 0 && r2.deaths > 0 && identical && !r1.overlap && !r2.overlap && !r1.dangling &&
                    !r2.dangling;
  return pass ? 0 : 1;
}

}  // namespace qv7engine
