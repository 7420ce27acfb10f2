/*
 * Plays a scripted match of four houses in five stages: setup, target choice, shared sight, defeat
 * and victory. The stages share one World and build on each other, so their order matters: the
 * building killed in stage 4 is what lets a team win in stage 5. After each stage multihouse_fold
 * adds the house state to the running hash. run_demo_twice runs the scenario drawn and headless
 * and compares the two.
 */
#include "play/demo/demo_multihouse.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/world/building.h"
#include "engine/world/house.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// The returned index relies on the World adding the new unit at the end of its list. Damage is 0
// for all of them; range and sight differ by role.
int multihouse_add_unit(World& w, int house, int x, int y, const std::string& image, double range, int sight) {
  UnitCombat p;
  p.strength = 100;
  p.armor = "none";
  p.damage = 0;
  p.rof = 10;
  p.image = image;
  p.range = range;
  p.sight = sight;
  w.add_combat_unit(x, y, house, p);
  return static_cast<int>(w.units_.size()) - 1;
}

const char* multihouse_yes(bool v) { return v ? "yes" : "no"; }

}  // namespace

// For four houses this mixes 12 values for the houses, 16 for the enemy table in both directions
// and one for the winner. Positions and health are left out, so a unit that merely moves does not
// change the hash.
std::uint64_t multihouse_fold(std::uint64_t h, const World& world) {
  const int n = world.house_count();
  for (int i = 0; i < n; ++i) {
    std::uint64_t standing = 0, living = 0;
    for (const Building& b : world.buildings_)
      if (b.house == i && b.alive && b.state != kBuildingDestroyed) ++standing;
    for (const Unit& u : world.units_)
      if (u.house == i && u.alive_not_dying()) ++living;
    h = fnv_mix(h, standing);
    h = fnv_mix(h, living);
    h = fnv_mix(h, world.house_defeated(i));
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) h = fnv_mix(h, world.is_enemy(i, j));
  return fnv_mix(h, static_cast<std::int32_t>(world.winning_team()));
}

DemoRun simulate_multihouse(DemoData& data, const DemoFrame& frame) {
  DemoRun run;
  World w = build_world(data.assets, data.units, 0);
  // Houses 0 and 2 are the allied pair on team 0, house 1 is their enemy and house 3 the neutral
  // that does not count as a combatant. The checks below use these numbers directly.
  w.set_house(0, HouseRec{0, 5, "Americans", 0, true, false});
  w.set_house(1, HouseRec{1, 1, "Russians", 1, true, false});
  w.set_house(2, HouseRec{0, 6, "British", 0, true, false});
  w.set_house(3, HouseRec{3, 3, "Civilian", 3, false, false});
  w.enable_shroud(true);
  w.ally_reveal_ = true;
  w.enable_victory(true, true);
  const int W = w.grid_w_;
  const int H = w.grid_h_;
  int x0 = std::min(20, W - 7), y0 = std::min(20, H - 7);
  if (const qv7assets::MapCell* s = pick_start_cell(data.assets.map)) {
    // The scene reaches from 4 cells above the start to 3 cells right of it, so the start is kept
    // away from the edges. On a grid 80 wide, x = 100 becomes 73 and x = 3 becomes 6.
    x0 = s->x > 5 ? std::min(s->x, W - 7) : 6;
    y0 = s->y > 5 ? std::min(s->y, H - 7) : 6;
  }
  // Puts the scout near the corner across from the start, beyond the sight of the other units on a
  // map of usual size. On a grid 80 wide, x0 = 20 gives 76 and x0 = 60 gives 3.
  const int ox = x0 < W / 2 ? std::max(W - 4, 0) : std::min(3, W - 1);
  const int oy = y0 < H / 2 ? std::max(H - 4, 0) : std::min(3, H - 1);

  // The images of the infantry bundle's two types, so that the frames draw every unit.
  const std::string& soldier = data.units.e1.combat.image;
  const std::string& engineer = data.units.e2.combat.image;
  // The enemy stands 3 cells from this unit, but the ally and the neutral stand only 2 away.
  // Picking the nearest unit without regard to teams would choose wrongly, and stage 2 would show
  // it.
  const int a = multihouse_add_unit(w, 0, x0, y0, soldier, 5.0, 5);
  multihouse_add_unit(w, 2, x0 - 2, y0, soldier, 3.0, 3);
  multihouse_add_unit(w, 1, x0 + 3, y0, engineer, 3.0, 3);
  multihouse_add_unit(w, 3, x0, y0 - 2, soldier, 0, 2);
  multihouse_add_unit(w, 2, ox, oy, soldier, 0, 5);
  // The four houses get one building apiece, so that losing a single one can decide a defeat.
  w.add_building(0, x0, y0 + 2, 1, 1, 0, 500, 0, 0, true, 0, false);
  w.add_building(0, x0 - 2, y0 + 2, 1, 1, 2, 500, 0, 0, true, 0, false);
  const int enemy_building = w.add_building(0, x0 + 3, y0 + 2, 1, 1, 1, 500, 0, 0, true, 0, false);
  w.add_building(0, x0, y0 - 4, 1, 1, 3, 500, 0, 0, true, 0, false);
  w.step_visibility();

  // 1: the house model as configured.
  std::uint64_t h = multihouse_fold(kFnvOffsetBasis, w);
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.start_png);
  run.log("[mh] stage1 configure: houses=%d team(0,1,2,3)=(%d,%d,%d,%d) allied(0,2)=%s enemy(0,1)=%s house3=%s",
          w.house_count(), w.house_team(0), w.house_team(1), w.house_team(2), w.house_team(3),
          multihouse_yes(w.are_allied(0, 2)), multihouse_yes(w.is_enemy(0, 1)),
          w.house_combatant(3) ? "combatant" : "noncombatant");

  // 2: house 0 picks its targets among enemies only.
  bool enemy_acquired = false, friend_acquired = false;
  // Two seconds of game. Targets are looked at after each step, not just at the end, so a wrong
  // target held for one step is still caught.
  for (int f = 0; f < 30; ++f) {
    w.step(kDemoFrameDt);
    for (const Unit& u : w.units_) {
      // A negative target means none; the upper bound is checked before the number is used as an
      // index.
      if (!u.alive || u.house != 0 || u.target_unit < 0 ||
          static_cast<std::size_t>(u.target_unit) >= w.units_.size())
        continue;
      const int th = w.units_[static_cast<std::size_t>(u.target_unit)].house;
      if (th == 1) enemy_acquired = true;
      if (th == 2 || th == 3) friend_acquired = true;
    }
  }
  const int target = w.units_[static_cast<std::size_t>(a)].target_unit;
  const int target_house = target >= 0 && static_cast<std::size_t>(target) < w.units_.size()
                               ? w.units_[static_cast<std::size_t>(target)].house
                               : -1;
  h = multihouse_fold(h, w);
  run.log("[mh] stage2 acquire: house0 u%d target=%d target_house=%d enemy_acquired=%s allies_dont_fight=%s", a,
          target, target_house, multihouse_yes(enemy_acquired), multihouse_yes(!friend_acquired));

  // 3: the ally's far scout lights the map for house 0, not for the enemy.
  w.step_visibility();
  // All three views are needed: house 2 must see its own scout's cell, house 0 must see it too,
  // and house 1 must not. Without the last one, a map lit for everybody would pass.
  const bool va = w.visible_at(0, ox, oy), vb = w.visible_at(1, ox, oy), vc = w.visible_at(2, ox, oy);
  const bool shared = va && vc && !vb;
  h = multihouse_fold(h, w);
  run.log("[mh] stage3 ally-reveal: scout(%d,%d) vis house2=%s house0(ally)=%s house1(enemy)=%s shared=%s", ox, oy,
          multihouse_yes(vc), multihouse_yes(va), multihouse_yes(vb), multihouse_yes(shared));

  // 4: house 1 loses its only building.
  if (enemy_building >= 0 && static_cast<std::size_t>(enemy_building) < w.buildings_.size())
    kill_building(w.buildings_[static_cast<std::size_t>(enemy_building)]);
  // House 1's engineer has not been removed, so this stage passes only when losing the building is
  // enough for defeat.
  w.step_victory();
  const bool defeated1 = w.house_defeated(1);
  h = multihouse_fold(h, w);
  run.log("[mh] stage4 defeat: killed b%d house1_defeated=%s house0_defeated=%s house2_defeated=%s", enemy_building,
          multihouse_yes(defeated1), multihouse_yes(w.house_defeated(0)), multihouse_yes(w.house_defeated(2)));

  // 5: the last team standing wins; the neutral is not in the way.
  w.step_victory();
  // The neutral must also be undefeated, which shows that the win did not depend on eliminating
  // it.
  const bool team_wins = w.winning_team() == 0 && !w.house_defeated(3);
  run.hash = multihouse_fold(h, w);
  run.log("[mh] stage5 victory: winning_team=%d neutral(3)_defeated=%s team_wins=%s", w.winning_team(),
          multihouse_yes(w.house_defeated(3)), multihouse_yes(team_wins));

  // Failures are raised after the last stage, so the log holds all five stage lines whichever
  // check failed.
  if (friend_acquired) run.fail("[mh] WEDGE: an allied/neutral unit was auto-acquired");
  if (!enemy_acquired) run.fail("[mh] WEDGE: the enemy team was never auto-acquired");
  if (!shared) run.fail("[mh] WEDGE: AllyReveal did not share the scout's sight");
  if (!defeated1) run.fail("[mh] WEDGE: eliminated house was not marked defeated");
  if (!team_wins) run.fail("[mh] WEDGE: last team standing did not win");
  run.log("[mh] multihouse_hash=%016llx", static_cast<unsigned long long>(run.hash));
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_multihouse() {
  DemoData data = load_demo_data();
  const Camera camera = centered_camera(data.assets.map, kDemoViewW, kDemoViewH);
  // Both runs share `data`, but each call builds its own World, so nothing killed or revealed in
  // the first run carries over to the second.
  return run_demo_twice({"demo-multihouse", "multihouse"}, camera,
                        [&](const DemoFrame& frame) { return simulate_multihouse(data, frame); });
}

}  // namespace qv7engine
