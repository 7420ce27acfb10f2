/*
 * Runs three movement demos that build a World, order its infantry to a cell and step it in fixed
 * 1/60 s steps until the paths are walked or a cap is reached. Orders go through demo_move_order,
 * and their outcome is read back from the units' own `path` and `path_step`. The walk and the
 * group are drawn through a DemoMoveView; the retarget demo opens no window. Results go to stdout,
 * and the exit code carries the verdict.
 */
#include "play/demo/demo_move.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_window.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/interface/ingame_input.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

namespace {

constexpr double kDemoMoveDt = 1.0 / 60;
// 900 steps of 1/60 s are 15 seconds of game.
constexpr int kDemoMoveFrameCap = 900;
// The first leg ends after at most 91 steps, about 1.52 s. The retarget check needs the unit to be
// between two cells at that moment, so changing this number or the step can make the demo fail.
constexpr int kDemoRetargetFirstLeg = 91;
// Compared with the simulated time, not the clock: 30 s are about 1800 steps.
constexpr double kDemoMoveTimeCap = 30.0;

// An empty path counts as done, so this alone cannot tell an arrival from an order that found no
// way. The single-unit demos therefore check the path length right after ordering.
bool demo_move_path_done(const World& w, int unit) {
  const Unit& u = w.units_[static_cast<std::size_t>(unit)];
  return u.path.empty() || u.path_step >= static_cast<std::int64_t>(u.path.size());
}

// The length of the whole path, whatever part of it has been walked; callers read it straight
// after an order.
std::size_t demo_move_path_len(const World& w, int unit) {
  return w.units_[static_cast<std::size_t>(unit)].path.size();
}

// Orders the group to (x, y). The target is developer input: a cell off the grid is not
// clamped onto it, it leaves the units without a path.
void demo_move_order(World& w, const std::vector<std::int32_t>& units, int x, int y) {
  if (!w.on_map(x, y)) {
    for (std::int32_t i : units) {
      // Path and step are reset together because demo_move_path_done compares one with the other.
      // The length is then 0, which the single-unit demos report as no path.
      w.units_[static_cast<std::size_t>(i)].path.clear();
      w.units_[static_cast<std::size_t>(i)].path_step = 0;
    }
    return;
  }
  w.group_move(-1, units, x, y);
}

// The hidden window of a drawn movement demo, drawing and capturing the World.
struct DemoMoveView {
  DemoWindow window;
  DemoFrame frame;
  // Kept as a copy because callers pass a temporary, while `frame.camera` needs an address that
  // stays valid. That address points into this object, so a copied view would still refer to the
  // camera of the one it was copied from.
  Camera camera;

  DemoMoveView(const std::string& title, const Camera& cam) : window(title, kDemoViewW, kDemoViewH), camera(cam) {
    frame.render = true;
    frame.renderer = window.renderer();
    frame.cache = &window.cache();
    frame.camera = &camera;
  }
  void draw(DemoData& data, const World& w) { draw_demo_frame(frame, data, w, nullptr); }
  // Draws first, since the steps between captures are mostly not drawn and the last drawn frame
  // may be up to 14 steps old.
  void shot(DemoData& data, const World& w, const std::string& path) {
    draw(data, w);
    capture_demo_frame(frame, path);
  }
};

// The double as the stream's default format prints it (six significant digits).
std::string demo_move_num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// A negative index is ignored. The list grows as needed with unselected entries: index 3 on an
// empty list gives 0, 0, 0, 1. Earlier marks stay set.
void demo_select(int index) {
  if (index < 0) return;
  if (g_demo_selection.size() <= static_cast<std::size_t>(index))
    g_demo_selection.resize(static_cast<std::size_t>(index) + 1, 0);
  g_demo_selection[static_cast<std::size_t>(index)] = 1;
}

int run_demo_move(int x, int y) {
  const std::string dir = demo_image_dir();
  const std::string start_png = dir + "task12_start.png";
  const std::string end_png = dir + "task12_end.png";
  DemoData data = load_demo_data();
  World w = build_world(data.assets, data.units, 1);
  if (w.units_.empty()) {
    std::cerr << "[demo] no path to target (unreachable / off-grid / == start); aborting.\n";
    return 2;
  }
  // Saved now because the unit's cell changes as it walks, and the report and the camera need the
  // start.
  const int sx = w.units_[0].cell_x;
  const int sy = w.units_[0].cell_y;
  demo_select(0);
  demo_move_order(w, {0}, x, y);
  const std::size_t path_len = demo_move_path_len(w, 0);
  std::cerr << "[demo] start=(" << sx << "," << sy << ") target=(" << x << "," << y
            << ") path_len=" << path_len << " goal_walkable=" << (w.walkable(x, y) ? "yes" : "no") << "\n";
  if (path_len == 0) {
    std::cerr << "[demo] no path to target (unreachable / off-grid / == start); aborting.\n";
    return 2;
  }
  double sim_time = 0;
  int fx = 0, fy = 0;
  {
    // Halves truncate toward zero, as C's integer division does.
    DemoMoveView view("QV7 Engine (demo-move)", demo_camera_on((sx + x) / 2, (sy + y) / 2));
    view.shot(data, w, start_png);
    // The cap ends the loop when the unit never finishes its path; the exit code is 0 in that case
    // too, and the log line says that the cap was hit.
    for (int frames = 0; !demo_move_path_done(w, 0) && frames < kDemoMoveFrameCap; ++frames) {
      w.step(kDemoMoveDt);
      sim_time += kDemoMoveDt;
      // Counted from 1, after the step: the 15th step is the first one drawn, and a walk of 900
      // steps draws 60 frames besides the two captures.
      if (demo_frame_drawn(frames + 1)) view.draw(data, w);
    }
    fx = w.units_[0].cell_x;
    fy = w.units_[0].cell_y;
    view.shot(data, w, end_png);
  }
  std::cerr << "[demo] finished sim_time=" << demo_move_num(sim_time) << "s final=(" << fx << "," << fy
            << ") arrived=" << (demo_move_path_done(w, 0) ? "yes" : "no (hit cap)") << "\n";
  std::cout << "start_cell=(" << sx << "," << sy << ") target=(" << x << "," << y << ") path_len=" << path_len
            << " final_cell=(" << fx << "," << fy << ")\n"
            << "start_png=" << start_png << "\nend_png=" << end_png << "\n";
  return 0;
}

int run_demo_group(int n, int x, int y) {
  const std::string dir = demo_image_dir();
  const std::string start_png = dir + "demo_group_start.png";
  const std::string end_png = dir + "demo_group_end.png";
  DemoData data = load_demo_data();
  // The count is developer input: never more units than the map has cells.
  const int cells = static_cast<int>(data.assets.map.cells.size());
  // With 500 cells, a count of -3 becomes 0 and 900 becomes 500.
  World w = build_world(data.assets, data.units, n < 0 ? 0 : (n > cells ? cells : n));
  // Taken from the World rather than from `n`, so the loops below cover exactly the units that
  // exist. With none, nothing moves and the result is 0.
  const int count = static_cast<int>(w.units_.size());
  std::vector<std::int32_t> group;
  for (int i = 0; i < count; ++i) {
    group.push_back(i);
    demo_select(i);
  }
  demo_move_order(w, group, x, y);
  // True as long as one unit still has path left, so the group is stepped until its last member is
  // done.
  auto moving = [&] {
    for (int i = 0; i < count; ++i)
      if (!demo_move_path_done(w, i)) return true;
    return false;
  };
  bool overlap_seen = false;
  double sim_time = 0;
  {
    DemoMoveView view("QV7 Engine (demo-group)", demo_camera_on(x, y));
    view.shot(data, w, start_png);
    long stepped = 0;
    while (moving() && sim_time < kDemoMoveTimeCap) {
      w.step(kDemoMoveDt);
      // The two squads fight on the way: the dead lie where they fell and a live unit may
      // walk over them, so only live units count.
      std::vector<std::pair<int, int>> cells_now;
      for (const Unit& u : w.units_)
        if (u.alive_not_dying()) cells_now.emplace_back(u.cell_x, u.cell_y);
      // Sorting puts equal cells next to each other, so comparing neighbours finds any shared
      // cell: (4,7), (5,2), (4,7) becomes (4,7), (4,7), (5,2). The flag is never cleared, so one
      // shared cell in one step fails the demo.
      std::sort(cells_now.begin(), cells_now.end());
      for (std::size_t i = 1; i < cells_now.size(); ++i)
        if (cells_now[i] == cells_now[i - 1]) overlap_seen = true;
      sim_time += kDemoMoveDt;
      if (demo_frame_drawn(++stepped)) view.draw(data, w);
    }
    view.shot(data, w, end_png);
  }
  std::cout << "units=" << count << " target=(" << x << "," << y << ") sim_time=" << demo_move_num(sim_time)
            << "s overlap_seen=" << (overlap_seen ? "YES" : "no") << "\n";
  for (int i = 0; i < count; ++i) {
    const Unit& u = w.units_[static_cast<std::size_t>(i)];
    std::cout << "  unit " << i << " final=(" << u.cell_x << "," << u.cell_y << ")\n";
  }
  std::cout << "start_png=" << start_png << "\nend_png=" << end_png << "\n";
  return overlap_seen ? 1 : 0;
}

int run_demo_retarget(int a, int b, int c, int d) {
  DemoData data = load_demo_data();
  World w = build_world(data.assets, data.units, 1);
  if (w.units_.empty()) {
    std::cerr << "[demo-retarget] no path to first target; aborting.\n";
    return 2;
  }
  const int sx = w.units_[0].cell_x;
  const int sy = w.units_[0].cell_y;
  demo_select(0);
  demo_move_order(w, {0}, a, b);
  const std::size_t len1 = demo_move_path_len(w, 0);
  std::cerr << "[demo-retarget] start=(" << sx << "," << sy << ") first_target=(" << a << "," << b
            << ") path_len1=" << len1 << "\n";
  if (len1 == 0) {
    std::cerr << "[demo-retarget] no path to first target; aborting.\n";
    return 2;
  }
  double sim_time = 0;
  for (int frames = 0; !demo_move_path_done(w, 0) && frames < kDemoRetargetFirstLeg; ++frames) {
    w.step(kDemoMoveDt);
    sim_time += kDemoMoveDt;
  }
  // False when the first route was so short that it ended before the leg did; the demo then
  // returns 1, as there was no walk to interrupt.
  const bool moving = !demo_move_path_done(w, 0);
  const Unit& u = w.units_[0];
  // Copied, because `u` refers to the live unit and the position must be compared after the new
  // order.
  const double mid_x = u.pos_x;
  const double mid_y = u.pos_y;
  // A unit at rest has its position equal to its cell. At 12.25 in cell 12 it is between cells,
  // which is the case under test.
  const bool fractional = mid_x != static_cast<double>(u.cell_x) || mid_y != static_cast<double>(u.cell_y);
  demo_move_order(w, {0}, c, d);
  const std::size_t len2 = demo_move_path_len(w, 0);
  // Compared exactly and before any further step, so a difference can come only from the order
  // itself.
  const bool no_snap = w.units_[0].pos_x == mid_x && w.units_[0].pos_y == mid_y;
  std::cerr << "[demo-retarget] retargeted at t=" << demo_move_num(sim_time) << "s (moving=" << moving
            << " fractional=" << fractional << ") mid_pos=(" << demo_move_num(mid_x) << "," << demo_move_num(mid_y)
            << ") second_target=(" << c << "," << d << ") path_len2=" << len2 << " no_backward_snap=" << no_snap
            << "\n";
  if (len2 == 0) {
    std::cerr << "[demo-retarget] no path to second target; aborting.\n";
    return 3;
  }
  // The time of the first leg counts toward the cap, since `sim_time` is not reset.
  while (!demo_move_path_done(w, 0) && sim_time < kDemoMoveTimeCap) {
    w.step(kDemoMoveDt);
    sim_time += kDemoMoveDt;
  }
  const int fx = w.units_[0].cell_x;
  const int fy = w.units_[0].cell_y;
  // Compares cells instead of asking whether the path is done, so a path that ends short of the
  // target does not count as arrival.
  const bool arrived = fx == c && fy == d;
  std::cout << "start=(" << sx << "," << sy << ") first_target=(" << a << "," << b << ") second_target=(" << c
            << "," << d << ") mid_pos=(" << demo_move_num(mid_x) << "," << demo_move_num(mid_y)
            << ") no_backward_snap=" << (no_snap ? "yes" : "no") << " final_cell=(" << fx << "," << fy
            << ") arrived_at_second=" << (arrived ? "yes" : "no") << " sim_time=" << demo_move_num(sim_time)
            << "s\n";
  return fractional && moving && no_snap && arrived ? 0 : 1;
}

}  // namespace qv7engine
