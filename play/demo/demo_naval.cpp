/*
 * Plays a move, an order to a land cell, an attack and a settling time on one World, folding the
 * state into a single running hash after each. The phases address the ship as units_[0] and its
 * enemy as units_[1]. Frames pass only through NavalScene::step, so the counters in NavalWatch
 * miss none. The checks on those counters come last, after the final hash. The driver first picks
 * a camera from the same two water cells, then hands the simulation to run_demo_twice.
 */
#include "play/demo/demo_naval.h"

#include <cstddef>
#include <iostream>
#include <utility>

#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/map_bundle.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

constexpr int kNavalMinRegion = 12;
constexpr long kNavalMoveCap = 4000;
constexpr int kNavalLandFrames = 60;
// Both caps are compared with the frame count of the whole run, not of their phase: after a move
// that used all 4000 frames and 60 frames of the land order, 4940 are left for the attack.
constexpr long kNavalAttackCap = 9000;
constexpr int kNavalSettleFrames = 150;

using qv7assets::LandType;

// The last_ fields hold the previous frame's values and must be set before the first step;
// otherwise the start cell could count as entered and a hit in the first frame would be missed.
struct NavalWatch {
  long frame = 0;
  // Counts frames in which the target lost strength, so two hits in one frame count once.
  int hits = 0;
  // Counts entries, not distinct cells: going from A to B and back to A gives 2.
  std::uint64_t water_cells = 0;
  bool moved_on_water = false;
  Cellxy last_cell;
  std::int32_t last_strength = 0;
};

// Water at (x, y), false off the map.
bool naval_water_at(const std::vector<LandType>& land, int width, int height, int x, int y) {
  // Must come before the index: with a width of 10, (-1, 2) would wrap to index 19, the last cell
  // of row 1.
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  return i < land.size() && land[i] == LandType::Water;
}

// The path is used up once path_step equals its length.
bool naval_path_left(const Unit& u) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
}

const char* naval_yes(bool v) { return v ? "yes" : "no"; }

// The first clear cell of each row, the first row's that is not (0, 0); (0, 0) when none.
Cellxy naval_land_target(const std::vector<LandType>& land, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if (i >= land.size() || land[i] != LandType::Clear) continue;
      if (x != 0 || y != 0) return {x, y};
      // Leaves row 0 altogether: with (0, 0) and (3, 0) both clear, the search goes on in row 1.
      break;
    }
  return {0, 0};
}

// Holds references only, so the World, the watch and the land list must outlive it.
struct NavalScene {
  World& w;
  NavalWatch& s;
  const std::vector<LandType>& land;
  DemoData& data;
  const DemoFrame& frame;
  const std::vector<VehicleAssets>& vehicles;

  void step() {
    w.step(kDemoFrameDt);
    const Unit& ship = w.units_[0];
    // Only a change of cell counts, so a ship lying still on water adds nothing.
    if ((ship.cell_x != s.last_cell.x || ship.cell_y != s.last_cell.y) &&
        naval_water_at(land, w.grid_w_, w.grid_h_, ship.cell_x, ship.cell_y)) {
      ++s.water_cells;
      s.moved_on_water = true;
    }
    // Updated on land cells too, so a return from land to water counts as a new entry.
    s.last_cell = {ship.cell_x, ship.cell_y};
    const std::int32_t strength = w.units_[1].strength;
    // Only a fall counts; a rise just moves the level that the next frame is compared with.
    if (strength < s.last_strength) ++s.hits;
    s.last_strength = strength;
    // The first frame is the start image's.
    if (demo_frame_drawn(s.frame++)) draw();
  }
  void draw() { draw_demo_frame(frame, data, w, &vehicles); }
};

}  // namespace

// Flood-fills each unlabelled water cell with an explicit stack and keeps the ends of the largest
// region. Neighbours differ by 1 in x + y, so a region of two or more cells has two different
// ends.
bool pick_water_cell(const std::vector<LandType>& land, int width, int height, Cellxy& first, Cellxy& second) {
  if (width <= 0 || height <= 0) return false;
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> labelled(cells, 0);
  std::vector<Cellxy> stack;
  int best_size = 0;
  Cellxy best_low, best_high;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t seed = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if (labelled[seed] || !naval_water_at(land, width, height, x, y)) continue;
      // Cells are labelled when pushed, not when popped; otherwise a cell reached from two
      // neighbours would be stacked twice and inflate the size.
      labelled[seed] = 1;
      stack.push_back({x, y});
      Cellxy low{x, y}, high{x, y};
      int size = 0;
      while (!stack.empty()) {
        const Cellxy c = stack.back();
        stack.pop_back();
        ++size;
        if (c.x + c.y < low.x + low.y) low = c;
        if (c.x + c.y > high.x + high.y) high = c;
        const Cellxy around[4] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
        for (const Cellxy& n : around) {
          if (!naval_water_at(land, width, height, n.x, n.y)) continue;
          const std::size_t k = static_cast<std::size_t>(n.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(n.x);
          if (labelled[k]) continue;
          labelled[k] = 1;
          stack.push_back(n);
        }
      }
      // The strict comparison keeps the earlier of two equally large regions.
      if (size > best_size) {
        best_size = size;
        best_low = low;
        best_high = high;
      }
    }
  if (best_size < kNavalMinRegion) return false;
  first = best_low;
  second = best_high;
  return true;
}

std::uint64_t naval_fold(std::uint64_t h, const World& world, std::uint64_t water_cells) {
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.alive);
    h = fnv_mix(h, u.strength);
  }
  for (const Unit& u : world.units_) {
    if (!u.naval) continue;
    h = fnv_mix(h, u.move_class);
    h = fnv_mix(h, static_cast<std::uint64_t>(u.path.size()));
    // A target of -1 folds as 0 and unit 0 as 1.
    h = fnv_mix(h, u.target_unit + 1);
  }
  return fnv_mix(h, water_cells);
}

// Needs a non-empty `vehicles` once `ship.found` is set, since the profile is read from its front.
// Both ships get that same profile and differ in house and cell.
DemoRun simulate_naval(DemoData& data, const ChosenVehicle& ship, const std::vector<VehicleAssets>& vehicles,
                       const DemoFrame& frame) {
  DemoRun run;
  if (!ship.found) {
    run.ok = false;
    return run;
  }
  World w = build_world(data.assets, data.units, 0);
  const std::vector<LandType> land = resolve_land_types(data.assets.map, data.assets.theater, w.grid_w_, w.grid_h_);
  // The World gets the same land list that the checks below read, so both agree on which cells are
  // water.
  w.set_water_terrain(land);
  Cellxy a, b;
  if (!pick_water_cell(land, w.grid_w_, w.grid_h_, a, b)) {
    run.fail("[naval] WEDGE: no materialized contiguous water region");
    return run;
  }
  const UnitCombat& p = vehicles.front().combat;
  w.add_combat_unit(a.x, a.y, 0, p);
  Unit& enemy = w.add_combat_unit(b.x, b.y, 1, UnitCombat(p));
  enemy.strength = enemy.max_strength;
  run.log("[naval] variant=%s ship=(%d,%d) enemy=(%d,%d) range=%.1f", ship.id.c_str(), a.x, a.y, b.x, b.y, p.range);

  NavalWatch s;
  s.last_cell = a;
  // Read after the enemy was raised to its full strength, or that rise would not be in the
  // starting level.
  s.last_strength = w.units_[1].strength;
  NavalScene scene{w, s, land, data, frame, vehicles};

  // The goal is the integer midpoint: (3, 4) and (10, 9) give (6, 6).
  w.order_unit_move(0, (a.x + b.x) / 2, (a.y + b.y) / 2);
  if (frame.render) {
    scene.step();
    capture_demo_frame(frame, frame.start_png);
  }
  while (s.frame < kNavalMoveCap && naval_path_left(w.units_[0])) scene.step();
  std::uint64_t h = naval_fold(kFnvOffsetBasis, w, s.water_cells);
  run.log("[naval] moved cells=%llu path_water=%s arrived=(%d,%d) frame=%ld",
          static_cast<unsigned long long>(s.water_cells), naval_yes(s.moved_on_water), w.units_[0].cell_x,
          w.units_[0].cell_y, s.frame);

  const Cellxy l = naval_land_target(land, w.grid_w_, w.grid_h_);
  w.order_unit_move(0, l.x, l.y);
  // Read before another frame passes, so it shows what the order itself left as a path.
  const bool no_path = w.units_[0].path.empty();
  bool left_water = false;
  for (int i = 0; i < kNavalLandFrames; ++i) {
    scene.step();
    // Stays set once true, so a ship that leaves the water and returns still fails the check.
    if (!naval_water_at(land, w.grid_w_, w.grid_h_, w.units_[0].cell_x, w.units_[0].cell_y)) left_water = true;
  }
  const bool land_blocked = no_path && !left_water;
  h = naval_fold(h, w, s.water_cells);
  run.log("[naval] land-block ordered=(%d,%d) moved=%s frame=%ld", l.x, l.y, land_blocked ? "no" : "YES-BUG", s.frame);

  w.group_attack(0, {0}, 1);
  while (s.frame < kNavalAttackCap && w.units_[1].alive_not_dying()) scene.step();
  h = naval_fold(h, w, s.water_cells);
  run.log("[naval] hit target=%d dmg-events=%d target_dead=%s frame=%ld", 1, s.hits,
          naval_yes(!w.units_[1].alive_not_dying()), s.frame);

  for (int i = 0; i < kNavalSettleFrames; ++i) scene.step();
  run.hash = naval_fold(h, w, s.water_cells);
  run.log("[naval] final moved_on_water=%s land_blocked=%s hits=%d water_cells=%llu frame=%ld",
          naval_yes(s.moved_on_water), naval_yes(land_blocked), s.hits, static_cast<unsigned long long>(s.water_cells),
          s.frame);
  run.log("[naval] naval_hash=%016llx", static_cast<unsigned long long>(run.hash));

  if (!s.moved_on_water) run.fail("[naval] WEDGE: no move on water");
  if (!land_blocked) run.fail("[naval] WEDGE: not blocked from land");
  if (s.hits <= 0) run.fail("[naval] WEDGE: no hit landed on the target");
  // The last step may have fallen on a frame that is not drawn, so the final state is drawn again
  // for the image.
  scene.draw();
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_naval() {
  DemoData data = load_demo_data();
  ChosenVehicle ship =
      choose_demo_vehicle(data, {"HYD", "DRED", "DEST"}, [](const UnitCombat& c) { return c.naval; });
  if (!ship.found) {
    std::cerr << "[naval] unavailable (HYD/DRED/DEST art missing or not naval)\n"
              << "[demo-naval] FAILED: naval art unavailable (HYD/DRED/DEST)\n";
    return 1;
  }
  const UnitCombat& p = ship.art.combat;
  std::cerr << "[naval] id=" << ship.id << " strength=" << p.strength << " speed=" << p.speed
            << " range=" << p.range << " domain=" << (p.move_class == 1 ? "water" : "land") << "\n";
  Camera camera;
  {
    // This World only supplies the grid size for the camera choice and is gone before the runs
    // start.
    World scratch = build_world(data.assets, data.units, 0);
    const std::vector<LandType> land =
        resolve_land_types(data.assets.map, data.assets.theater, scratch.grid_w_, scratch.grid_h_);
    Cellxy a, b;
    if (pick_water_cell(land, scratch.grid_w_, scratch.grid_h_, a, b))
      camera = demo_camera_on((a.x + b.x) / 2, (a.y + b.y) / 2);
    else if (pick_start_cell(data.assets.map))
      camera = demo_start_camera(data.assets.map, 0, 0);
    else
      camera = demo_camera_on(scratch.grid_w_ / 2, scratch.grid_h_ / 2);
  }
  std::vector<VehicleAssets> vehicles;
  // Moves the art out of `ship`, so `p` must not be read from here on; the simulation uses only
  // the id and the found flag of `ship`.
  vehicles.push_back(std::move(ship.art));
  return run_demo_twice({"demo-naval", "naval"}, camera, [&](const DemoFrame& frame) {
    return simulate_naval(data, ship, vehicles, frame);
  });
}

}  // namespace qv7engine
