/*
 * Takes one world through six visibility stages in a fixed order and returns the log, a hash and
 * the failures. simulate_shroud moves units by writing their cells and then calls step_visibility;
 * it does not run the full world step, so nothing moves or fights by itself. shroud_count and
 * shroud_seen_by read the result, and shroud_fold mixes both into the running hash after each
 * stage. The stages share the world and the hash, so a stage moved or dropped changes the later
 * numbers. The pass or fail checks wait until the last stage, so a broken run still logs them all.
 */
#include "play/demo/demo_shroud.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// Scans the whole grid at each call and tests either the visible or the explored flag, so an
// explored count also takes in cells that are now in fog.
int shroud_count(const World& w, int house, bool visible) {
  int n = 0;
  for (int y = 0; y < w.grid_h_; ++y)
    for (int x = 0; x < w.grid_w_; ++x)
      if (visible ? w.visible_at(house, x, y) : w.explored_at(house, x, y)) ++n;
  return n;
}

// Bit h is set while house h sees the unit's cell.
std::uint32_t shroud_seen_by(const World& w, const Unit& u) {
  std::uint32_t mask = 0;
  // The cap at 8 houses keeps the mask inside the 0xff that shroud_fold keeps. Houses 0 and 2
  // seeing the cell give binary 101, which is 5.
  for (int h = 0; h < 8 && h < w.house_count(); ++h)
    if (w.visible_at(h, u.cell_x, u.cell_y)) mask |= 1u << h;
  return mask;
}

// Places a unit at once, with no path. The cell and the position are written together so that they
// agree; what the houses see stays as it was until the next step_visibility.
void shroud_put(World& w, int unit, int x, int y) {
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  u.cell_x = x;
  u.cell_y = y;
  u.pos_x = x;
  u.pos_y = y;
}

// Returns the new unit's index, which relies on add_combat_unit appending to the end of units_.
// The sight of 5 matters to the caller, whose walk of 8 cells has to leave that range.
int shroud_add_unit(World& w, const std::string& image, int house, int x, int y) {
  UnitCombat p;
  p.image = image;
  p.strength = 100;
  p.armor = "none";
  p.damage = 0;
  p.range = 0;
  p.sight = 5;
  w.add_combat_unit(x, y, house, p);
  return static_cast<int>(w.units_.size()) - 1;
}

const char* shroud_yes(bool v) { return v ? "yes" : "no"; }

}  // namespace

// The order of the mixing is part of the hash: explored comes before visible for each house, then
// the units follow in index order. Dead units are skipped, so a death also changes how many values
// go in.
std::uint64_t shroud_fold(std::uint64_t h, const World& world) {
  for (int house = 0; house < 3; ++house) {
    h = fnv_mix(h, static_cast<std::uint64_t>(shroud_count(world, house, false)));
    h = fnv_mix(h, static_cast<std::uint64_t>(shroud_count(world, house, true)));
  }
  for (const Unit& u : world.units_)
    if (u.alive) h = fnv_mix(h, static_cast<std::uint64_t>(shroud_seen_by(world, u) & 0xffu));
  return h;
}

DemoRun simulate_shroud(DemoData& data, const DemoFrame& frame) {
  DemoRun run;
  World w = build_world(data.assets, data.units, 0);
  w.enable_shroud(true);
  // Stage 3 depends on this flag: it expects a cell that is explored and yet no longer visible.
  w.fog_of_war_ = true;
  const int W = w.grid_w_;
  const int H = w.grid_h_;
  // Used when the map has no start cell. The limit of W - 2 and H - 2 keeps the scout off the last
  // column and row of a small map.
  int ux = std::min(20, W - 2), uy = std::min(20, H - 2);
  if (const qv7assets::MapCell* s = pick_start_cell(data.assets.map)) {
    ux = s->x > 0 ? std::min(s->x, W - 2) : 1;
    uy = s->y > 0 ? std::min(s->y, H - 2) : 1;
  }
  // The enemy goes to the far side from the scout, and d points the walk the same way, where there
  // is room. With W = 100, a scout at x = 30 gives ex = 97 and d = 1; one at x = 70 gives ex = 2
  // and d = -1.
  int ex = 0, ey = 0, d = 0;
  if (ux < W / 2) {
    ex = W - 3 <= 0 ? 1 : W - 3;
    d = 1;
  } else {
    ex = std::min(2, W - 2);
    d = -1;
  }
  // The same choice on y, so the two units stand near opposite corners and the enemy starts well
  // out of sight on a map of normal size.
  ey = uy < H / 2 ? (H - 3 <= 0 ? 1 : H - 3) : std::min(2, H - 2);
  auto clamp_x = [&](int x) { return std::clamp(x, 0, std::max(W - 1, 0)); };
  auto clamp_y = [&](int y) { return std::clamp(y, 0, std::max(H - 1, 0)); };
  // The last cell of the walk, 8 from home and so beyond the scout's sight of 5. Stage 3 tests
  // this cell after the scout has gone back.
  const int sx = clamp_x(ux + 8 * d);
  // The images of the infantry bundle's two types, so that the frames draw both units.
  const int scout = shroud_add_unit(w, data.units.e1.combat.image, 0, ux, uy);
  const int enemy = shroud_add_unit(w, data.units.e2.combat.image, 1, ex, ey);
  w.step_visibility();

  // 1: the scout's first sight.
  const int e1 = shroud_count(w, 0, false);
  std::uint64_t h = shroud_fold(kFnvOffsetBasis, w);
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.start_png);
  run.log("[shroud] stage1 initial reveal: house0 explored=%d visible=%d", e1, shroud_count(w, 0, true));

  // 2: walking explores more.
  const int before2 = shroud_count(w, 0, false);
  // Visibility is stepped at each cell of the walk, so the whole trail is explored and not just
  // the surroundings of its end.
  for (int k = 1; k <= 8; ++k) {
    shroud_put(w, scout, clamp_x(ux + k * d), uy);
    w.step_visibility();
  }
  const int after2 = shroud_count(w, 0, false);
  h = shroud_fold(h, w);
  run.log("[shroud] stage2 movement: house0 explored %d->%d grew=%s", before2, after2, shroud_yes(after2 > before2));

  // 3: back home, the far cell stays explored but falls into fog.
  shroud_put(w, scout, ux, uy);
  w.step_visibility();
  const int total3 = shroud_count(w, 0, false);
  const bool sticky_explored = w.explored_at(0, sx, uy);
  const bool sticky_visible = w.visible_at(0, sx, uy);
  h = shroud_fold(h, w);
  run.log("[shroud] stage3 fog sticky: house0 explored %d->%d sticky(%d,%d) explored=%s visible=%s", after2, total3, sx,
          uy, shroud_yes(sticky_explored), shroud_yes(sticky_visible));

  // 4: an enemy in the fog is not seen.
  shroud_put(w, enemy, ex, ey);
  w.step_visibility();
  // House 1 may see its own unit, so the mask need not be zero; the check below looks at house 0's
  // bit alone.
  const std::uint32_t mask = shroud_seen_by(w, w.units_[static_cast<std::size_t>(enemy)]);
  h = shroud_fold(h, w);
  run.log("[shroud] stage4 fogged enemy: enemy_idx=%d seen_by_mask=0x%02x house0_bit=%s", enemy, mask,
          (mask & 1u) ? "SET" : "clear");

  // 5: a spy in house 1's building wipes house 1's explored map.
  const int radar = w.add_building(0, ex, clamp_y(ey + 2), 1, 1, 1, 500, 0, 0, true, 0, false);
  const int before5 = shroud_count(w, 1, false);
  w.infiltrate_building(radar, 0, kInfiltrateReshroud, 0.5, 1000);
  // Counted straight after the infiltration. A step_visibility in between would let house 1's unit
  // explore its surroundings again, and the count would no longer be 0.
  const int after5 = shroud_count(w, 1, false);
  h = shroud_fold(h, w);
  run.log("[shroud] stage5 spy-radar sabotage: house1 explored %d->%d cleared=%s", before5, after5,
          shroud_yes(after5 == 0));

  // 6: a spy satellite reveals everything.
  w.add_building(0, ux, clamp_y(uy + 2), 1, 1, 0, 500, 0, 0, true, 4, true);
  w.step_visibility();
  const int e6 = shroud_count(w, 0, false);
  // The last fold continues from h, so the final hash covers all six stages and not just the end
  // state.
  run.hash = shroud_fold(h, w);
  run.log("[shroud] stage6 reveal-all: house0 explored=%d full=%d (%dx%d) full=%s", e6, W * H, W, H,
          shroud_yes(e6 == W * H));

  if (e1 == 0) run.fail("[shroud] WEDGE: initial reveal marked 0 cells explored");
  if (after2 <= before2) run.fail("[shroud] WEDGE: movement did not grow explored");
  // Three things must hold: no explored cell was lost on the way back, the far cell is still
  // explored, and it is no longer visible.
  if (total3 < after2 || !sticky_explored || sticky_visible)
    run.fail("[shroud] WEDGE: fog did not persist after the source left");
  if (mask & 1u) run.fail("[shroud] WEDGE: fogged enemy was still seen_by house 0");
  if (after5 != 0) run.fail("[shroud] WEDGE: spy-radar sabotage did not clear the victim's map");
  if (e6 != W * H) run.fail("[shroud] WEDGE: reveal-all did not set explored to full");
  run.log("[shroud] shroud_hash=%016llx", static_cast<unsigned long long>(run.hash));
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

// The callback builds a new World at every call, so no world state passes from one run to the
// next; the loaded data is shared by reference.
int run_demo_shroud() {
  DemoData data = load_demo_data();
  const Camera camera = centered_camera(data.assets.map, kDemoViewW, kDemoViewH);
  return run_demo_twice({"demo-shroud", "shroud"}, camera,
                        [&](const DemoFrame& frame) { return simulate_shroud(data, frame); });
}

}  // namespace qv7engine
