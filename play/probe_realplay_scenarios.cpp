/*
 * Runs the real-play probe's matches: each scenario builds a scene, deploys the construction
 * vehicle, sets up a base, steps the frames and turns what it then reads from the World or the
 * sidebar into gates through p.check. House 0 stands for the human and house 1 for the AI
 * opponent. A failed gate is only counted and the scenario runs on, so later steps guard against a
 * missing building, unit or spot themselves. Order matters inside a scenario: strips and
 * superweapon states are read after a few frames have followed a base change, and wallets are
 * sampled once the paid set-up is done.
 */
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <sstream>

#include "engine/world/factory.h"
#include "engine/world/superweapon.h"
#include "engine/world/wall_layout.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/interface/operational_radar.h"
#include "game/scene/game_scene.h"
#include "play/probe_combat.h"
#include "play/probe_realplay_steps.h"

namespace qv7engine {

namespace {

// Fixed notation with six decimals, so 7500 reads "7500.000000"; snprintf cuts longer text to the
// buffer instead of overrunning it.
std::string rps_f(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

// Default stream notation: six significant digits without trailing zeros, so 7500 reads "7500" and
// 1234567 reads "1.23457e+06".
std::string rps_g(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Adds up the density of every ore cell, so two readings show whether the field as a whole
// changed, not where.
long long rps_ore_total(const World& w) {
  long long sum = 0;
  for (int y = 0; y < w.ore_.h(); ++y)
    for (int x = 0; x < w.ore_.w(); ++x) sum += w.ore_.density_at(x, y);
  return sum;
}

// The mask is row-major: on a grid 100 wide, cell (7,2) is entry 207. The on-map test comes first
// because x = 100 on row 2 would otherwise read the first cell of row 3. A mask too short for the
// cell counts as dry.
bool rps_water(const World& w, int x, int y) {
  if (!w.on_map(x, y)) return false;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
  return i < w.water_passable_.size() && w.water_passable_[i] != 0;
}

// Null for an index the World does not accept, which lets a failed production's -1 be passed in
// directly. The pointer is to the live unit, so its cell and state change as frames are stepped.
const Unit* rps_unit(const World& w, int i) {
  return w.valid_unit(i) ? &w.units_[static_cast<std::size_t>(i)] : nullptr;
}

// Null for a negative or too large index, so the result of a roster lookup can be handed over
// before it is tested.
const BuildingTypeDef* rps_type(GameScene& scene, int type) {
  const auto& types = scene.building_assets().types;
  return type >= 0 && static_cast<std::size_t>(type) < types.size() ? &types[static_cast<std::size_t>(type)] : nullptr;
}

// Puts a building of house 0 straight into the World with its type's foundation, strength, armour
// and sight. It makes no placement test of its own: the caller asks econ_placement first. An
// unknown type gives -1 and adds nothing.
int rps_add_plain(GameScene& scene, int type, int x, int y) {
  const BuildingTypeDef* def = rps_type(scene, type);
  if (!def) return -1;
  return scene.world().add_building(type, x, y, def->foundation_w, def->foundation_h, 0, def->strength, def->armor, 0.0,
                                    true, def->sight, false);
}

// Adds the structures in list order. The returned indices are dropped, so a structure that found
// no spot shows only through the gates that depend on it.
void rps_add_all(GameScene& scene, std::initializer_list<const char*> ids) {
  for (const char* id : ids) RealPlayProbe::add_instant(scene, id);
}

SkirmishConfig rps_soviet_human(const SkirmishConfig& base) {
  SkirmishConfig cfg = base;
  // Both slots change together, which keeps the match one side against the other; a setup with
  // fewer than two slots is returned as it came.
  if (cfg.slots.size() >= 2) {
    cfg.slots[0].side = kSovietSide;
    cfg.slots[0].country = "Russians";
    cfg.slots[1].side = 0;
    cfg.slots[1].country = "Americans";
  }
  return cfg;
}

}  // namespace

// Follows money from the lobby setting to harvested income. The starting wallets are tested before
// anything is bought, then one refinery is placed and its miner watched for 150 seconds.
void realplay_economy(RealPlayProbe& p, const SkirmishConfig& base) {
  SkirmishConfig cfg = base;
  cfg.credits = 7500;
  auto scene = realplay_scene(cfg);
  World& w = scene->world();
  const int local = scene->local_house();
  RealPlayProbe::deploy_start(*scene);
  const auto pool = [&w](int h) {
    // A house beyond the end of the pool list reads as 0, so a pool that was never created passes
    // the "no second seed" gates just like an empty one.
    return static_cast<std::size_t>(h) < w.house_credits_.size() ? w.house_credits_[static_cast<std::size_t>(h)] : 0.0;
  };
  p.check(w.credits(local) == 7500, "G-21 human wallet == lobby Money (7500), got " + rps_f(w.credits(local)));
  p.check(pool(0) == 0, "G-21 no second house-0 seed left in the World pool");
  // With a single house in the World there is no pool of house 1 to compare, so only the AI wallet
  // is tested and the pool is reported as 0.
  const bool one_house = w.house_count() == 1;
  const double pool1 = one_house ? 0.0 : pool(1);
  p.check(w.ai_credits(1) == 7500 && (one_house || pool1 == 0),
          "G-21 AI wallet == lobby Money once (ai=" + rps_f(w.ai_credits(1)) + " pool=" + rps_f(pool1) + ")");
  RealPlayProbe::add_instant(*scene, "GAPOWR");
  const int refinery = roster_index(scene->building_assets(), "GAREFN");
  int sx = 0, sy = 0;
  const bool found = RealPlayProbe::find_spot(*scene, refinery, sx, sy);
  p.check(found, "G-20 found a legal GAREFN spot by the GACNST");
  // The refinery goes through the economy's placement and not add_instant, as a gate below expects
  // a miner to come with it.
  if (found) w.econ_place_building(local, refinery, sx, sy);
  // Read after the refinery is placed, so what that placement does to the wallet is not mistaken
  // for a loss or gain in harvest income.
  const double credits0 = w.credits(local);
  const long long ore0 = rps_ore_total(w);
  int pick = -1;
  bool left_dock = false, docked = false;
  // 2250 steps of 1/15 s are 150 seconds of play. The miner's state is sampled after every step
  // because harvesting and docking are passing states that a single look at the end could miss.
  for (int s = 0; s < 2250; ++s) {
    scene->update(1.0 / 15.0);
    // The search is repeated each step since the miner appears only some time after the placement;
    // with several, the one with the highest index is followed.
    for (std::size_t i = 0; i < w.units_.size(); ++i)
      if (w.units_[i].harvester && w.units_[i].house == 0) pick = static_cast<int>(i);
    if (const Unit* u = rps_unit(w, pick)) {
      // Both flags latch: once a state has been seen it stays recorded, even if pick later moves
      // to another miner.
      left_dock = left_dock || u->harvest_state == 3 || u->harvest_state == 4;
      docked = docked || u->harvest_state == 6;
    }
  }
  p.check(pick >= 0, "G-20 refinery grand opening spawned the human's CMIN");
  p.check(left_dock, "G-20 human miner left the dock and harvested");
  p.check(docked, "G-20 human miner docked and unloaded");
  const double credits1 = w.credits(local);
  p.check(credits1 > credits0,
          "G-20 harvest income reached the sidebar wallet (" + rps_f(credits0) + " -> " + rps_f(credits1) + ")");
  const long long ore1 = rps_ore_total(w);
  // Tested for any difference and not for a decrease, because growth can add more ore than the
  // miners take away.
  p.check(ore1 != ore0,
          "G-20 ore field changed (harvest/growth): " + std::to_string(ore0) + " -> " + std::to_string(ore1));
  // A miner counts once its harvest state has reached 2, so one that merely exists without having
  // started work does not satisfy the gate.
  int ai_miners = 0;
  for (const Unit& u : w.units_)
    if (u.alive && u.harvester && u.house == 1 && u.harvest_state >= 2) ++ai_miners;
  p.check(ai_miners != 0, "G-20 AI miners are working (" + std::to_string(ai_miners) + ")");
}

// Reads the strips twice, first with the lone construction yard and then with a base, so that both
// the withheld and the unlocked entries are tested. The units built afterwards show that the
// offers can really be produced.
void realplay_allied_sidebar(RealPlayProbe& p, const SkirmishConfig& base) {
  auto scene = realplay_scene(base);
  RealPlayProbe::deploy_start(*scene);
  const std::vector<std::string> start = realplay_tab(*scene, 0);
  std::cout << "[probe] allied start tab0=" << realplay_join(start) << "\n";
  p.check(RealPlayProbe::has(start, "GAPOWR") && !RealPlayProbe::has(start, "NAPOWR") &&
              !RealPlayProbe::has(start, "GAREFN"),
          "G-26 lone GACNST: strip offers GAPOWR only (no NA*, no unmet GAREFN)");
  rps_add_all(*scene, {"GAPOWR", "GAREFN", "GAPILE", "GAWEAP", "AMRADR"});
  // Two frames pass between adding the buildings and reading the strips, so the lists are taken
  // from a scene that has been updated with the new base.
  realplay_steps(*scene, 2);
  std::vector<std::string> lists[4];
  for (int t = 0; t < 4; ++t) lists[t] = realplay_tab(*scene, t);
  std::cout << "[probe] allied base tab0=" << realplay_join(lists[0])
            << "\n[probe] allied base tab1=" << realplay_join(lists[1])
            << "\n[probe] allied base tab2=" << realplay_join(lists[2])
            << "\n[probe] allied base tab3=" << realplay_join(lists[3]) << "\n";
  const auto has = RealPlayProbe::has;
  // Each of these gates pairs names that must be listed with names that must not, so neither an
  // empty strip nor an unfiltered one can pass.
  p.check(has(lists[1], "ATESLA") && has(lists[1], "GAPILL") && !has(lists[1], "NALASR") && !has(lists[1], "GTGCAN"),
          "G-26 defenses: ATESLA listed (was prefix-dropped), GTGCAN not for Americans");
  p.check(!has(lists[0], "GAAIRC"), "row 18 GAAIRC ForbiddenHouses=Americans honoured");
  p.check(has(lists[2], "E1") && has(lists[2], "ENGINEER") && has(lists[2], "ADOG") && has(lists[2], "JUMPJET") &&
              !has(lists[2], "E2") && !has(lists[2], "SNIPE"),
          "G-22 Allied infantry: E1/ENGINEER/ADOG/JUMPJET, no E2, no SNIPE");
  p.check(has(lists[3], "MTNK") && has(lists[3], "CMIN") && !has(lists[3], "HTNK") && !has(lists[3], "TNKD"),
          "G-22 Allied vehicles: MTNK + CMIN, no HTNK, no TNKD");
  const World& w = scene->world();
  const int miner = realplay_produce(*scene, 3, "CMIN", 1800);
  p.check(miner >= 0 && w.units_[static_cast<std::size_t>(miner)].harvester,
          "G-22 a sidebar-built CMIN rolled out as a working miner");
  // A unit in the World carries its roster entry's image name as type_name, not the rules id that
  // the strip shows. The image is therefore looked up first and compared with the produced unit
  // below.
  std::string engineer_image;
  for (const UnitTypeDef& t : scene->player_roster().types)
    if (t.name == "ENGINEER") engineer_image = t.combat.image;
  const int eng = realplay_produce(*scene, 2, "ENGINEER", 1800);
  p.check(eng >= 0 && w.units_[static_cast<std::size_t>(eng)].type_name == engineer_image,
          "G-22 a sidebar-built ENGINEER left the GAPILE");
  RealPlayProbe::add_instant(*scene, "GATECH");
  realplay_steps(*scene, 2);
  p.check(has(realplay_tab(*scene, 2), "TANY"), "G-22 TANY offered once a GATECH stands");
  const int tany = realplay_produce(*scene, 2, "TANY", 3000);
  // The strip is read again after the unit exists. Requiring tany >= 0 keeps a failed production
  // from passing, since an absent entry proves the limit only while one was built.
  p.check(tany >= 0 && !has(realplay_tab(*scene, 2), "TANY"),
          "row 17 BuildLimit=1: TANY leaves the strip while one is alive");
}

// Plays the match with the sides exchanged by rps_soviet_human and tests that the strips follow
// the human's side, then trains one infantry unit and one vehicle.
void realplay_soviet(RealPlayProbe& p, const SkirmishConfig& base) {
  auto scene = realplay_scene(rps_soviet_human(base));
  RealPlayProbe::deploy_start(*scene);
  rps_add_all(*scene, {"NAPOWR", "NAREFN", "NAHAND", "NAWEAP"});
  realplay_steps(*scene, 2);
  const std::vector<std::string> t0 = realplay_tab(*scene, 0), t2 = realplay_tab(*scene, 2),
                                 t3 = realplay_tab(*scene, 3);
  std::cout << "[probe] soviet tab0=" << realplay_join(t0) << "\n[probe] soviet tab2=" << realplay_join(t2)
            << "\n[probe] soviet tab3=" << realplay_join(t3) << "\n";
  const auto has = RealPlayProbe::has;
  p.check(!has(t0, "GAPOWR") && has(t0, "NARADR"), "row 19 Soviet human gets NA* structures, no GA*");
  p.check(has(t2, "E2") && has(t2, "DOG") && !has(t2, "E1"), "row 19 Soviet infantry (E2, DOG), no E1");
  p.check(has(t3, "HTNK") && has(t3, "HARV") && !has(t3, "MTNK"), "row 19 Soviet vehicles (HTNK, HARV), no MTNK");
  p.check(realplay_produce(*scene, 2, "E2", 1800) >= 0, "row 19 an E2 trained at the Soviet human's NAHAND");
  p.check(realplay_produce(*scene, 3, "HTNK", 1800) >= 0, "row 19 an HTNK rolled out of the Soviet human's NAWEAP");
}

// Tests the roster itself and not the strips, so no production buildings are needed. Tech level 3
// must drop an entry of level 8 yet keep one of level 3, which makes the limit inclusive.
void realplay_country_tech(RealPlayProbe& p, const SkirmishConfig& base) {
  SkirmishConfig cfg = base;
  cfg.tech_level = 3;
  if (!cfg.slots.empty()) cfg.slots[0].country = "Germans";
  auto scene = realplay_scene(cfg);
  RealPlayProbe::deploy_start(*scene);
  std::vector<std::string> ids;
  for (const UnitTypeDef& t : scene->player_roster().types) ids.push_back(t.name);
  p.check(!RealPlayProbe::has(ids, "SREF") && RealPlayProbe::has(ids, "FV"),
          "row 15 lobby TechLevel 3 drops the SREF (TL8), keeps the FV (TL3)");
  p.check(RealPlayProbe::has(ids, "TNKD"), "row 18 Germans get the TNKD (RequiredHouses=Germans)");
}

// Covers the two placement rules that differ from ordinary buildings: a yard that needs water
// under its whole foundation, and walls that fill the gap between them.
void realplay_naval_walls(RealPlayProbe& p, const SkirmishConfig& base) {
  auto scene = realplay_scene(base);
  World& w = scene->world();
  const int local = scene->local_house();
  RealPlayProbe::deploy_start(*scene);
  rps_add_all(*scene, {"GAPOWR", "GAREFN", "GAPILE", "GAWEAP"});
  long long water_cells = 0;
  for (std::uint8_t b : w.water_passable_) water_cells += b != 0 ? 1 : 0;
  std::cout << "[probe] water cells=" << water_cells << "\n";

  const int yard = roster_index(scene->building_assets(), "GAYARD");
  const int power = roster_index(scene->building_assets(), "GAPOWR");
  int lx = 0, ly = 0;
  const bool land = RealPlayProbe::find_spot(*scene, power, lx, ly);
  // A spot that is legal for a power plant serves as the land cell. The yard >= 0 test matters
  // because a yard missing from the roster must not pass as a refusal.
  p.check(land && yard >= 0 && !w.econ_placement(local, yard, lx, ly).ok, "G-24 GAYARD refused on a land cell");

  const Building* cy = nullptr;
  for (const Building& b : w.buildings_) {
    const BuildingTypeDef* def = rps_type(*scene, b.type);
    if (b.alive && b.house == 0 && b.state != kBuildingDestroyed && def && def->name == "GACNST") {
      cy = &b;
      break;
    }
  }
  p.check(cy != nullptr, "W2-AN-22 the deployed MCV gives the probe a GACNST");
  // The cell is copied out here because cy points into the building list, which the power plants
  // added below extend.
  const int rx = cy ? cy->cell_x : 0, ry = cy ? cy->cell_y : 0;

  // The water cell nearest the yard whose whole foundation is water.
  const BuildingTypeDef* yard_def = rps_type(*scene, yard);
  int spot_x = -1, spot_y = -1, best = -1;
  if (yard_def)
    for (int y = 0; y < w.grid_h_; ++y)
      for (int x = 0; x < w.grid_w_; ++x) {
        // Distance counts steps along both axes: from (40,30) to (46,33) is 6 + 3 = 9. Only a
        // strictly smaller distance replaces the best, so among equals the first in row order
        // stays.
        const int d = std::abs(x - rx) + std::abs(y - ry);
        if ((best < 0 || d < best) && water_bound_ok(x, y, yard_def->foundation_w, yard_def->foundation_h,
                                                     w.water_passable_, w.grid_w_, w.grid_h_)) {
          best = d;
          spot_x = x;
          spot_y = y;
        }
      }
  bool placed = false;
  if (spot_x >= 0) {
    // Power plants towards the water until the base reaches the yard's spot.
    const BuildingTypeDef* pw = rps_type(*scene, power);
    // The square around the yard's spot widens from 1 to 6 cells, and plants go wherever the base
    // already allows one. Each new plant can bring further cells within reach, and the search ends
    // as soon as the yard itself may be placed.
    for (int r = 1; r <= 6 && pw; ++r) {
      if (w.econ_placement(local, yard, spot_x, spot_y).ok) break;
      for (int y = spot_y - r; y <= spot_y + r; ++y)
        for (int x = spot_x - r; x <= spot_x + r; ++x) {
          // This leaves only the current row; the rows after it stop at their first cell by the
          // same test, so no more plants are added once the yard fits.
          if (w.econ_placement(local, yard, spot_x, spot_y).ok) break;
          if (!w.econ_placement(local, power, x, y).ok) continue;
          // A plant is skipped when even one cell of its foundation is water, which leaves the
          // water free for the yard.
          bool wet = false;
          for (int fy = 0; fy < pw->foundation_h; ++fy)
            for (int fx = 0; fx < pw->foundation_w; ++fx) wet = wet || rps_water(w, x + fx, y + fy);
          if (!wet) rps_add_plain(*scene, power, x, y);
        }
    }
    // Tried even when the plants did not reach the spot; the placement then decides, and its
    // result is what the gate reports.
    placed = w.econ_place_building(local, yard, spot_x, spot_y);
  }
  p.check(placed, "G-24 GAYARD placed on water (" + std::to_string(spot_x) + "," + std::to_string(spot_y) + ")");
  if (placed) {
    realplay_steps(*scene, 150);
    const int dest = realplay_produce(*scene, 3, "DEST", 3000);
    const Unit* d = rps_unit(w, dest);
    p.check(d && d->naval && rps_water(w, d->cell_x, d->cell_y),
            "G-24 a sidebar-built DEST launched from the yard onto water");
    if (d) {
      // The starting cell is copied before frames are stepped, since d refers to the live ship and
      // would show its new position afterwards.
      const int ox = d->cell_x, oy = d->cell_y;
      bool target = false;
      int tx = 0, ty = 0;
      // Radii run from 6 down to 3, so the farthest enterable cell found is taken and the ship has
      // a move long enough to notice.
      for (int r = 6; r >= 3 && !target; --r)
        for (const Cellxy& c : probe_ring(ox, oy, r))
          if (w.unit_can_enter_cell(dest, c.x, c.y)) {
            target = true;
            tx = c.x;
            ty = c.y;
            break;
          }
      scene->input().selection_.only(dest);
      const std::vector<std::int32_t> group{dest};
      // The cell must be open to the ship's group and closed to walking, which shows that the
      // order is judged by the ship's own movement and not by land rules.
      p.check(target && w.group_can_enter(group, 0, tx, ty) && !w.walkable(tx, ty),
              "W2-AN-09 a water cell is a Move target for the selected DEST");
      if (target) w.group_move(0, group, tx, ty);
      realplay_steps(*scene, 300);
      const Unit& moved = w.units_[static_cast<std::size_t>(dest)];
      p.check(moved.cell_x != ox || moved.cell_y != oy, "W2-AN-09 the DEST sailed (" + std::to_string(ox) + "," +
                                                            std::to_string(oy) + " -> " + std::to_string(moved.cell_x) +
                                                            "," + std::to_string(moved.cell_y) + ")");
    }
  }

  // Walls: the sidebar's wall item, then two walls four cells apart.
  const int wall = roster_index(scene->building_assets(), "GAWALL");
  realplay_click_entry(*scene, 1, "GAWALL");
  // The click is a production command, which the match carries out on a coming logic frame:
  // the queue is read once it has taken the order (half a second at most).
  for (int s = 0; s < 8 && w.econ(local) && w.econ(local)->queues[QueueCat::Defense].item < 0; ++s)
    scene->update(1.0 / 15.0);
  const HouseEcon* econ = w.econ(local);
  const int frames = econ ? econ->queues[QueueCat::Defense].total_frames : 1;
  const BuildingTypeDef* wall_def = rps_type(*scene, wall);
  // The queue must hold the wall itself before its frame count means anything: the count is
  // compared with wall_build_frames for the wall's cost, coefficient 0.7 and factor 3.
  p.check(econ && wall >= 0 && econ->queues[QueueCat::Defense].item == wall && wall_def &&
              frames == wall_build_frames(wall_def->cost, 0.7, 3),
          "G-30 GAWALL builds at WallBuildSpeedCoefficient x3 (" + std::to_string(frames) + " frames)");
  const Building* first = nullptr;
  for (const Building& b : w.buildings_)
    if (b.alive && b.house == 0) {
      first = &b;
      break;
    }
  // Counts the live walls of every owner, so it is useful mainly as a difference between two
  // moments.
  const auto count_walls = [&w, wall] {
    int n = 0;
    for (const Building& b : w.buildings_) n += b.alive && b.type == wall ? 1 : 0;
    return n;
  };
  bool walls_placed = false;
  int grown = 0;
  if (first && wall >= 0) {
    // Copied before the loop because first points into the building list, which every wall placed
    // below extends.
    const int bx = first->cell_x, by = first->cell_y;
    // Looks for a legal wall cell with four more legal cells to its right. Up to 400 passes each
    // use up one unsuitable cell; the loop also ends when no legal cell is left within radius 14.
    for (int fillers = 0; fillers <= 400 && !walls_placed; ++fillers) {
      bool found = false;
      int x = 0, y = 0;
      for (int r = 1; r <= 14 && !found; ++r)
        for (const Cellxy& c : probe_ring(bx, by, r))
          if (w.econ_placement(local, wall, c.x, c.y).ok) {
            found = true;
            x = c.x;
            y = c.y;
            break;
          }
      if (!found) break;
      bool row_ok = true;
      // All four cells are tested before anything is placed, because the three between the end
      // walls must be free for the gap to be filled.
      for (int i = 1; i <= 4; ++i) row_ok = row_ok && w.econ_placement(local, wall, x + i, y).ok;
      if (row_ok) {
        // Counted after the fillers are down, so grown holds only what the two placements add.
        // With x = 10, walls at 10 and 14 plus the filled 11, 12 and 13 make 5.
        const int before = count_walls();
        walls_placed = w.econ_place_building(local, wall, x, y);
        // The call stands before the && so that the second wall is tried even if the first was
        // refused; both must succeed.
        walls_placed = w.econ_place_building(local, wall, x + 4, y) && walls_placed;
        grown = count_walls() - before;
        break;
      }
      if (fillers == 400) break;
      // A single plain wall takes the cell whose row did not fit, so the next pass has to settle
      // on another one.
      w.add_building(wall, x, y, 1, 1, 0, 1, 0, 0.0, true, 0, false);
    }
  }
  const int n = walls_placed ? grown : count_walls();
  p.check(walls_placed && n == 5, "G-30 two walls 4 cells apart close the gap for free (+" + std::to_string(n) + ")");
}

// Plays the same match twice, the second time with the purifier added before the refinery, and
// compares the income of equal spans of 150 seconds.
void realplay_purifier(RealPlayProbe& p, const SkirmishConfig& base) {
  double income[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    auto scene = realplay_scene(base);
    World& w = scene->world();
    const int local = scene->local_house();
    RealPlayProbe::deploy_start(*scene);
    rps_add_all(*scene, {"GAPOWR", "GAPOWR"});
    if (run == 1) RealPlayProbe::add_instant(*scene, "GAOREP");
    const int refinery = roster_index(scene->building_assets(), "GAREFN");
    int x = 0, y = 0;
    if (RealPlayProbe::find_spot(*scene, refinery, x, y)) w.econ_place_building(local, refinery, x, y);
    // Sampled once the base stands, so set-up spending stays out of the income. If no refinery
    // spot was found the run still goes on, and the gate judges whatever was earned.
    const double before = w.credits(local);
    realplay_steps(*scene, 2250);
    income[run] = w.credits(local) - before;
  }
  std::cout << "[probe] income 150s without/with purifier = " << rps_g(income[0]) << " / " << rps_g(income[1]) << "\n";
  // The gate asks for a factor of 1.2, a little below the stated 25%: 1000 without the purifier
  // needs at least 1200 with it, which leaves room for a load not yet delivered.
  p.check(realplay_purifier_ok(income[0], income[1]), "G-27 a GAOREP raises harvest income (+25% per bale)");
}

// Takes one Nuke through its whole life: granted by the silo, halted by low power, resumed with
// power and revoked by the sale. Each stage starts from the state the last one left, so their
// order cannot be changed.
void realplay_superweapon(RealPlayProbe& p, const SkirmishConfig& base) {
  auto scene = realplay_scene(rps_soviet_human(base));
  World& w = scene->world();
  RealPlayProbe::deploy_start(*scene);
  realplay_steps(*scene, 2);
  p.check(w.sw_state(0) == nullptr && w.sw_state(1) == nullptr, "G-25 nobody holds a superweapon at game start");
  p.check(RealPlayProbe::add_instant(*scene, "NARADR") >= 0, "G-29 probe set-up: own NARADR placed");
  const int silo = RealPlayProbe::add_instant(*scene, "NAMISL");
  // More radar towers are added, at most 8, only until their drain exceeds the output; the loop
  // adds none if the base is already short of power.
  for (int i = 0; i < 8 && !w.house_low_power(0); ++i) RealPlayProbe::add_instant(*scene, "NARADR");
  realplay_steps(*scene, 2);
  // The radar towers grant a superweapon of their own: the silo's is looked up by its type.
  const HouseSuperweapon* sw = w.sw_state(0, SuperweaponType::Nuke);
  p.check(silo >= 0 && sw && sw->type == SuperweaponType::Nuke, "G-25 an operational NAMISL grants the Nuke");
  p.check(w.house_low_power(0), "G-29 base driven to low power (output < drain)");
  // Taken while power is already low. The comparison after 300 steps, 20 seconds, is exact on
  // purpose: even the smallest progress fails the gate.
  const double charge = w.sw_charge_fraction(0, SuperweaponType::Nuke);
  realplay_steps(*scene, 300);
  p.check(w.sw_charge_fraction(0, SuperweaponType::Nuke) == charge, "G-29 IsPowered Nuke does not charge on low power");
  p.check(!house_owns_operational_radar(w, scene->building_assets(), 0), "G-29 radar offline on low power");
  // Power plants are added one at a time until the shortage ends, at most 8. The old charge value
  // stays the reference, so the next gate proves progress from the halted level.
  for (int i = 0; i < 8 && w.house_low_power(0); ++i) RealPlayProbe::add_instant(*scene, "NAPOWR");
  realplay_steps(*scene, 300);
  p.check(!w.house_low_power(0) && w.sw_charge_fraction(0, SuperweaponType::Nuke) > charge,
          "G-29 charge resumes once power is restored");
  p.check(house_owns_operational_radar(w, scene->building_assets(), 0), "G-29 radar back online with power");
  // The sale is only begun here; the 150 steps after it give it ten seconds to finish before the
  // Nuke must be gone.
  if (silo >= 0) w.begin_sell(silo, 0, false);
  realplay_steps(*scene, 150);
  p.check(w.sw_state(0, SuperweaponType::Nuke) == nullptr, "G-25 selling the NAMISL revokes the Nuke");
}

}  // namespace qv7engine
