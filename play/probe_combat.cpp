/*
 * Plays short, separate matches in which chosen units and defences are put straight into the
 * world, time is advanced in fixed steps, and health, speed, paths or weapon slots are compared
 * with what the rules lead one to expect. The match functions share one CombatProbe, whose failure
 * count becomes the summary line and the exit code. Units are tracked by index and looked up again
 * after steps, because spawning and stepping can change the unit list. Most gates compare a
 * target's health before and after a run of steps, so the starting value must be read before time
 * moves on.
 */
#include "play/probe_combat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <tuple>
#include <utility>

#include "app/paths.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/weapon_resolve.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/rules/unit_resolve.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish.h"
#include "play/probe_realplay.h"

namespace qv7engine {

namespace {

// Fifteen steps make one second of match time, so the limits below read as 300 steps = 20 s, 150 =
// 10 s, 90 = 6 s and 60 = 4 s.
constexpr double kCombatStepSeconds = 1.0 / 15.0;
constexpr int kCombatSpawnRadius = 12;

std::string combat_fixed6(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

void combat_steps(GameScene& scene, int n) {
  for (int i = 0; i < n; ++i) scene.update(kCombatStepSeconds);
}

// The map test comes first so that the lookups after it are asked only about cells on the map. The
// unit and building lookups give an index, negative when the cell is empty.
bool combat_free_cell(const World& w, int x, int y) {
  return w.on_map(x, y) && w.walkable(x, y) && w.unit_at_cell(x, y) < 0 && w.building_at_cell(x, y) < 0;
}

// The first free cell in ring order for radius 0 to kCombatSpawnRadius; false when none is.
bool combat_first_free(const World& w, int x, int y, Cellxy& out) {
  // Radius 0 is the requested cell itself, so a free request is honoured exactly. When nothing is
  // free, out keeps the caller's value.
  for (int k = 0; k <= kCombatSpawnRadius; ++k)
    for (const Cellxy& c : probe_ring(x, y, k))
      if (combat_free_cell(w, c.x, c.y)) {
        out = c;
        return true;
      }
  return false;
}

// The mean cell need not be walkable itself, for example when open ground surrounds a lake; spawn
// copes by searching outwards from it.
Cellxy combat_centroid(const World& w) {
  return probe_walkable_centroid(w.grid_w_, w.grid_h_, [&w](int x, int y) { return w.walkable(x, y); });
}

// An index that is no longer valid reads as 0 health, so a destroyed target shows up as a drop
// just like a damaged one.
int combat_health(const World& w, int unit) {
  return w.valid_unit(unit) ? w.units_[static_cast<std::size_t>(unit)].strength : 0;
}

// Steps while the unit's health is above 0, at most `limit` steps; returns (h0, h1).
std::pair<int, int> combat_watch(GameScene& scene, int unit, int limit) {
  // Read before the first step, as it is the value the damage is measured against. The loop goes
  // on after the first hit until the target is dead or the limit is reached, and asks for the
  // health by index each time rather than holding a reference across update.
  const int h0 = combat_health(scene.world(), unit);
  for (int i = 0; i < limit && combat_health(scene.world(), unit) > 0; ++i) scene.update(kCombatStepSeconds);
  return {h0, combat_health(scene.world(), unit)};
}

// The closing parenthesis matches the one that ends the caller's text: "(" followed by
// combat_pair(400, 320) reads "(400 -> 320)".
std::string combat_pair(int h0, int h1) { return std::to_string(h0) + " -> " + std::to_string(h1) + ")"; }

// A finished structure of house 0 on the first placeable cell in ring order, radius 2 to 10,
// around the base cell; its building index, or -1.
int combat_place_near(GameScene& scene, const std::string& id, int bx, int by) {
  const int type = roster_index(scene.building_assets(), id);
  if (type < 0 || static_cast<std::size_t>(type) >= scene.building_assets().types.size()) return -1;
  const BuildingTypeDef& def = scene.building_assets().types[static_cast<std::size_t>(type)];
  World& w = scene.world();
  // The scan starts two cells out from the base cell. econ_placement only answers whether the cell
  // is allowed; add_building then puts the structure down directly, without the production queue,
  // and its return value is passed on as the index.
  for (int k = 2; k <= 10; ++k)
    for (const Cellxy& c : probe_ring(bx, by, k))
      if (w.econ_placement(scene.local_house(), type, c.x, c.y).ok)
        return w.add_building(type, c.x, c.y, def.foundation_w, def.foundation_h, 0, def.strength, def.armor, 0.0, true,
                              def.sight, def.spy_sat);
  return -1;
}

const BuildingTypeDef* combat_building_type(GameScene& scene, int building) {
  const World& w = scene.world();
  // Two indices are checked in turn: the building in the world, then its type in the roster. The
  // pointer returned leads into the scene's own type list.
  if (!w.valid_building(building)) return nullptr;
  const int t = w.buildings_[static_cast<std::size_t>(building)].type;
  const auto& types = scene.building_assets().types;
  if (t < 0 || static_cast<std::size_t>(t) >= types.size()) return nullptr;
  return &types[static_cast<std::size_t>(t)];
}

// Every call builds a new match, so units and damage from one group of gates cannot reach the
// next.
std::unique_ptr<GameScene> combat_scene(const qv7assets::Rules& rules) {
  SkirmishConfig cfg = default_skirmish_config(rules);
  cfg.map_file = kProbeMatchMap;
  cfg.use_map_file = true;
  return std::make_unique<GameScene>(true, cfg);
}

void combat_vehicle_match(CombatProbe& p, GameScene& scene) {
  const Cellxy c = combat_centroid(scene.world());
  const UnitCombat sref = CombatProbe::combat_of(scene, "SREF");
  // Checked apart from the fight, so that a weapon that fails to resolve can be told from one that
  // resolves but does no harm.
  p.check(sref.damage >= 1 && sref.range > 0, "G-41 SREF resolves its weapon: damage=" + std::to_string(sref.damage) +
                                                  " range=" + combat_fixed6(sref.range));
  const int a = CombatProbe::spawn(scene, "SREF", 0, c.x, c.y);
  // Five cells to the side is a request; spawn moves the tank to the nearest ring with a free
  // cell. Neither side gets an attack order, so the gate also needs the vehicles to engage by
  // themselves.
  const int b = CombatProbe::spawn(scene, "HTNK", 1, c.x + 5, c.y);
  p.check(a >= 0 && b >= 0, "G-41 spawned SREF + HTNK in the real skirmish world");
  // The watch below would have no target or no shooter, and the failure has already been counted.
  if (a < 0 || b < 0) return;
  const auto [h0, h1] = combat_watch(scene, b, 300);
  p.check(h1 < h0, "G-41 SREF damaged the HTNK (" + combat_pair(h0, h1));
}

void combat_aa_match(CombatProbe& p, GameScene& scene) {
  const Cellxy c = combat_centroid(scene.world());
  const UnitCombat htk = CombatProbe::combat_of(scene, "HTK");
  p.check(htk.secondary.present && htk.secondary.anti_air, "G-44 HTK secondary " + htk.secondary.name + " is AA");
  const int a = CombatProbe::spawn(scene, "HTK", 0, c.x, c.y);
  const int b = CombatProbe::spawn(scene, "ZEP", 1, c.x + 3, c.y);
  if (a < 0 || b < 0) {
    p.check(false, "G-44 spawn HTK/ZEP");
    return;
  }
  // Taken only after both spawns: each one appends to units_, and a vector that grows would leave
  // an earlier reference dangling.
  Unit& z = scene.world().units_[static_cast<std::size_t>(b)];
  // The height is written by hand so that the target is in the air from the first step. A type
  // without a flight level of its own gets 500.
  z.altitude = z.flight_level > 0 ? z.flight_level : 500.0;
  z.flight_state = 2;
  const auto [h0, h1] = combat_watch(scene, b, 300);
  p.check(h1 < h0, "G-44 HTK hit the airborne ZEP (" + combat_pair(h0, h1));
  // Slot 1 is the secondary. Lost health alone would not show which weapon was used, so the
  // shooter's slot is looked at as well.
  p.check(scene.world().units_[static_cast<std::size_t>(a)].weapon_slot == 1,
          "G-44 the shot came from the AA secondary slot");
}

void combat_defence_match(CombatProbe& p, GameScene& scene) {
  World& w = scene.world();
  // A skirmish starts with a construction vehicle, not a yard: the base is the yard it unpacks.
  RealPlayProbe::deploy_start(scene);
  int base = -1;
  // The base < 0 condition ends the loop at the first match, so the lowest index wins.
  for (std::size_t i = 0; i < w.buildings_.size() && base < 0; ++i)
    if (w.buildings_[i].alive && w.buildings_[i].house == 0) base = static_cast<int>(i);
  p.check(base >= 0, "G-40 player base exists");
  if (base < 0) return;
  const int bx = w.buildings_[static_cast<std::size_t>(base)].cell_x;
  const int by = w.buildings_[static_cast<std::size_t>(base)].cell_y;

  const int pill = combat_place_near(scene, "GAPILL", bx, by);
  p.check(pill >= 0, "G-40 placed a GAPILL by the GACNST");
  const BuildingTypeDef* pill_def = pill >= 0 ? combat_building_type(scene, pill) : nullptr;
  // The null test comes first in both expressions, so a pillbox that could not be placed fails the
  // gate and prints "?" instead of being dereferenced.
  p.check(pill_def && pill_def->armed,
          "G-40 GAPILL resolved armed with " + (pill_def ? pill_def->weapons[0].name : std::string("?")));
  if (pill >= 0) {
    const Building& pb = w.buildings_[static_cast<std::size_t>(pill)];
    const int e = CombatProbe::spawn(scene, "E2", 1, pb.cell_x + 3, pb.cell_y);
    // With no target both values stay 0 and the gate fails, because it asks for a valid index as
    // well as a drop.
    int h0 = 0, h1 = 0;
    if (e >= 0) std::tie(h0, h1) = combat_watch(scene, e, 150);
    p.check(e >= 0 && h1 < h0, "G-40 GAPILL shot the E2 (" + combat_pair(h0, h1));
  }

  const int sam = combat_place_near(scene, "NASAM", bx, by);
  if (sam < 0) {
    p.check(false, "G-40 place NASAM");
    return;
  }
  // Read after both defences stand, since they can change the power balance. The answer picks
  // which outcome is expected: an offline launcher that does nothing, or a powered one that hits.
  const bool low = w.house_low_power(0);
  const int sx = w.buildings_[static_cast<std::size_t>(sam)].cell_x;
  const int sy = w.buildings_[static_cast<std::size_t>(sam)].cell_y;
  const int z = CombatProbe::spawn(scene, "ZEP", 1, sx + 3, sy + 1);
  int h0 = 0;
  if (z >= 0) {
    Unit& u = w.units_[static_cast<std::size_t>(z)];
    u.flight_state = 2;
    u.altitude = 500.0;
    h0 = u.strength;
  }
  // A fixed wait instead of combat_watch, because in the low power case the target is meant to
  // survive and the full six seconds must pass before "untouched" means something.
  combat_steps(scene, 90);
  if (low) {
    const bool offline = w.valid_building(sam) && w.buildings_[static_cast<std::size_t>(sam)].offline;
    // Equality is wanted here, not just survival: a single lost point means that something fired.
    p.check(z >= 0 && offline && combat_health(w, z) == h0, "G-29/G-40 NASAM offline at low power (ZEP untouched)");
  } else {
    const int h1 = z >= 0 ? combat_health(w, z) : 0;
    p.check(z >= 0 && h1 < h0, "G-40 powered NASAM shot the ZEP (" + combat_pair(h0, h1));
  }
}

void combat_infantry_match(CombatProbe& p, GameScene& scene, const qv7assets::Rules& rules) {
  World& w = scene.world();
  const Cellxy c = combat_centroid(w);
  const int g = CombatProbe::spawn(scene, "E1", 0, c.x, c.y);
  if (g >= 0) {
    // The walking speed the movement rules give the soldier's rules Speed, and what 60 frames
    // of it cover.
    const int rules_speed = rules.speed("E1");
    const double expect = probe_speed_rule_cps(rules_speed);
    const double v = w.units_[static_cast<std::size_t>(g)].speed;
    p.check(probe_gi_speed_ok(v, expect), "G-42 GI speed_cps = trunc(" + std::to_string(rules_speed) +
                                              "*2.56)*15/256 = " + combat_fixed6(expect) + " (got " +
                                              combat_fixed6(v) + ")");
    // Copied as values before the steps, as the unit's own position changes while it walks.
    const double x0 = w.units_[static_cast<std::size_t>(g)].pos_x, y0 = w.units_[static_cast<std::size_t>(g)].pos_y;
    // The goal is sought from a point eight cells along x, and (0, 0) stands if no cell near it is
    // free.
    Cellxy target{0, 0};
    combat_first_free(w, w.units_[static_cast<std::size_t>(g)].cell_x + 8, w.units_[static_cast<std::size_t>(g)].cell_y,
                      target);
    w.order_unit_move(g, target.x, target.y);
    combat_steps(scene, 60);
    const Unit& u = w.units_[static_cast<std::size_t>(g)];
    // The straight line from start to end, not the length of the path, so a detour makes it
    // shorter; the lower bound of the band leaves room for that.
    const double d = std::hypot(u.pos_x - x0, u.pos_y - y0);
    p.check(probe_gi_walk_ok(d, 4 * expect), "G-42 GI covered " + combat_fixed6(d) + " cells in 4 s (expect ~" +
                                                 combat_fixed6(4 * expect) + ")");
  }
  const UnitCombat e1 = CombatProbe::combat_of(scene, "E1");
  p.check(e1.deploy_fire && e1.secondary.name == "Para", "G-45 E1 resolves DeployFire with Para");
  // Asked for well away from the centroid, where the walking soldier started.
  const int f = CombatProbe::spawn(scene, "E1", 0, c.x - 6, c.y + 4);
  if (f >= 0) {
    combat_steps(scene, 3);
    const bool dep = w.order_deploy(f);
    // The target is placed relative to the soldier's actual cell, which spawn may have shifted
    // from the requested one.
    const int t = CombatProbe::spawn(scene, "E2", 1, w.units_[static_cast<std::size_t>(f)].cell_x + 4,
                                     w.units_[static_cast<std::size_t>(f)].cell_y);
    // Read before the steps, so that it is the undamaged value.
    const int h0 = t >= 0 ? combat_health(w, t) : 0;
    combat_steps(scene, 60);
    const Unit& fu = w.units_[static_cast<std::size_t>(f)];
    p.check(dep && fu.deployed && !fu.frozen, "G-45 deployed GI is a firing post (deployed, not frozen)");
    const int h1 = t >= 0 ? combat_health(w, t) : 0;
    // A drop in health is not enough: slot 1 must also be the one in use, which ties the hit to
    // the secondary weapon.
    p.check(t >= 0 && h1 < h0 && fu.weapon_slot == 1, "G-45 deployed GI fires Para (E2 " + combat_pair(h0, h1));
  }

  // Water: the naval grid's non-zero cells, which no ground unit may walk or path across.
  const auto water_at = [&w](int x, int y) {
    if (!w.on_map(x, y)) return false;
    // Cells are stored row by row: on a grid 100 wide, cell (3, 2) is entry 203. The size test
    // after it covers a map whose water grid is empty or shorter than the map.
    const std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
    return i < w.water_passable_.size() && w.water_passable_[i] != 0;
  };
  int count = 0, walkable = 0;
  Cellxy first{-1, -1};
  for (int y = 0; y < w.grid_h_; ++y)
    for (int x = 0; x < w.grid_w_; ++x)
      if (water_at(x, y)) {
        // The increment comes after the comparison, so only the first water cell in row order is
        // remembered.
        if (count++ == 0) first = {x, y};
        if (w.walkable(x, y)) ++walkable;
      }
  std::cout << "[probe] water cells on xmp31s2: " << count << "\n";
  if (count > 0) {
    p.check(walkable == 0, "G-43 no water cell is walkable for ground units (" + std::to_string(walkable) + " of " +
                               std::to_string(count) + ")");
    const int m = CombatProbe::spawn(scene, "MTNK", 0, first.x, first.y);
    bool dry = true;
    if (m >= 0) {
      // The tank stands on the nearest free cell found by spawn and is sent to the water cell
      // itself.
      w.order_unit_move(m, first.x, first.y);
      // The path is read straight after the order, before any step could use part of it up. An
      // empty path counts as dry, since refusing the order is a right answer too.
      for (const Cellxy& pc : w.units_[static_cast<std::size_t>(m)].path) dry = dry && !water_at(pc.x, pc.y);
    }
    p.check(dry, "G-43 an MTNK ordered onto water gets no path across it");
  }
}

void combat_roster_match(CombatProbe& p, GameScene& scene, const qv7assets::Rules& rules) {
  int total = 0, armed_count = 0, unresolved_count = 0;
  for (const UnitRoster* roster : {&scene.player_roster(), &scene.ai_roster()})
    for (const UnitTypeDef& t : roster->types) {
      const UnitCombat& c = t.combat;
      // The weapon name comes from the rules directly, so it can be held against the profile that
      // the roster carries.
      const std::string w0 = type_weapon_id(rules, t.name, 0, false);
      // Testing damage against 0 rather than for being positive lets a weapon with negative damage
      // count as armed.
      const bool armed = c.damage != 0 || c.range > 0;
      const bool present = !w0.empty() && resolve_weapon_slot(rules, w0).present;
      // Only a weapon that the rules resolve and the profile lacks is a failure; a unit with no
      // weapon at all is neither armed nor unresolved.
      const bool unresolved = present && !armed;
      ++total;
      armed_count += armed ? 1 : 0;
      unresolved_count += unresolved ? 1 : 0;
      std::ostringstream line;
      line << "[probe] unit " << t.name << " w0=" << (w0.empty() ? std::string("-") : w0) << " dmg=" << c.damage
           << " rof=" << c.rof << " range=" << c.range
           << " w1=" << (c.secondary.present ? c.secondary.name : std::string("-"))
           << (c.secondary.anti_air ? "(AA)" : "") << (c.primary_aa ? " primaryAA" : "") << " speed_cps=" << c.speed
           << (c.deploy_fire ? " deployfire" : "") << (c.crusher ? " crusher" : "") << (c.crushable ? " crushable" : "")
           << (unresolved ? "  <-- UNRESOLVED" : "") << "\n";
      std::cout << line.str();
    }
  // One gate covers both rosters, and the printed lines marked UNRESOLVED tell which types made it
  // fail.
  p.check(unresolved_count == 0, "roster: every unit with a weapon key resolves it (" + std::to_string(armed_count) +
                                     "/" + std::to_string(total) + " armed, " + std::to_string(unresolved_count) +
                                     " unresolved)");
}

}  // namespace

void CombatProbe::check(bool ok, const std::string& what) {
  // Flushed line by line, so the results so far are visible even if a later match ends the program
  // early.
  std::cout << (ok ? "[probe] PASS " : "[probe] FAIL ") << what << "\n" << std::flush;
  if (!ok) ++fail_count;
}

UnitCombat CombatProbe::combat_of(GameScene& scene, const std::string& type) {
  UnitCombat c;
  // The scene looks in both rosters first and resolves the rules only for a type in neither.
  scene.cheat_unit_combat(type, false, c);
  return c;
}

int CombatProbe::spawn(GameScene& scene, const std::string& type, int house, int x, int y) {
  World& w = scene.world();
  Cellxy cell;
  if (!combat_first_free(w, x, y, cell)) return -1;
  w.add_combat_unit(cell.x, cell.y, house, combat_of(scene, type));
  // Relies on add_combat_unit appending exactly one unit: the new one is then the last entry.
  return static_cast<int>(w.units_.size()) - 1;
}

std::vector<Cellxy> probe_ring(int cx, int cy, int k) {
  std::vector<Cellxy> out;
  if (k < 0) return out;
  // The whole square is walked and only its rim is kept: k = 1 gives 8 cells, k = 2 gives 16, and
  // k = 0 just the centre.
  for (int dy = -k; dy <= k; ++dy)
    for (int dx = -k; dx <= k; ++dx)
      if (std::max(std::abs(dx), std::abs(dy)) == k) out.push_back({cx + dx, cy + dy});
  return out;
}

Cellxy probe_walkable_centroid(int w, int h, const std::function<bool(int, int)>& walkable) {
  // Wide sums keep a large grid from overflowing an int while the coordinates add up.
  long long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (walkable(x, y)) {
        sx += x;
        sy += y;
        ++n;
      }
  // Avoids dividing by zero. Otherwise cells (0, 0), (1, 0) and (3, 1) give 4 / 3 and 1 / 3, which
  // is cell (1, 0).
  if (n == 0) return {0, 0};
  return {static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

double probe_speed_rule_cps(int rules_speed) {
  if (rules_speed <= 0) return 0.0;
  if (rules_speed > 99) return 255.0 * 15.0 / 256.0;
  // The division is done in integers before the cast, and that is the truncation the rule asks
  // for: Speed 4 gives 1024 / 100 = 10, then 10 * 15 / 256 = 0.5859375. Casting earlier would keep
  // 10.24 and miss the tolerance of the speed gate.
  return static_cast<double>(rules_speed * 256 / 100) * 15.0 / 256.0;
}

bool probe_gi_speed_ok(double cells_per_second, double expected) {
  return std::abs(cells_per_second - expected) < 1e-9;
}

// The band around the expected distance: from two thirds of it to 1.12 times it, both open.
bool probe_gi_walk_ok(double cells, double expected) { return cells > expected * 2 / 3 && cells < expected * 1.12; }

std::string combat_summary_line(int fails) {
  return std::string("[probe] combat: ") + (fails == 0 ? "ALL PASS" : "FAIL") + " fails=" + std::to_string(fails) +
         "\n";
}

int combat_exit_code(int fails) { return fails == 0 ? 0 : 1; }

int run_probe_combat() {
  const std::string data = env_install_dir();
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data, "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  CombatProbe probe;
  {
    // The braces end each scene's life before the next one is built, so two matches do not exist
    // at once. The rules and the probe outlive them all.
    auto scene = combat_scene(rules);
    combat_vehicle_match(probe, *scene);
  }
  {
    auto scene = combat_scene(rules);
    combat_aa_match(probe, *scene);
  }
  {
    auto scene = combat_scene(rules);
    combat_defence_match(probe, *scene);
  }
  {
    auto scene = combat_scene(rules);
    combat_infantry_match(probe, *scene, rules);
  }
  {
    auto scene = combat_scene(rules);
    combat_roster_match(probe, *scene, rules);
  }
  std::cout << combat_summary_line(probe.fail_count) << std::flush;
  return combat_exit_code(probe.fail_count);
}

}  // namespace qv7engine
