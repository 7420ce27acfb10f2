// Every special of the game folder in one eight-house skirmish on the eight-player map, armed in
// the order the in-game scene arms a match and played for 5,000 frames: superweapons of every
// standard kind granted from the structures the houses hold and fired, a spy and an engineer
// entering enemy structures, a carrier taking a squad across and letting it out, a deck ship
// launching its hornets, a fighter flying from its airstrip, paratroopers, ships and a
// submarine in the lake, a diver calling bombers, a haze mast, crates and a service bay. Two
// runs of the same set-up end in the same World.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/commands/apply_command.h"
#include "engine/save/sync_hash.h"
#include "engine/world/capture.h"
#include "engine/world/crate.h"
#include "engine/world/flight.h"
#include "engine/world/group_move.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/superweapon.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/depth_setup.h"
#include "game/rules/p5_features.h"
#include "game/rules/real_play.h"
#include "game/rules/superweapon_rules.h"
#include "game/rules/terrain_arming.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/w5_wiring.h"
#include "game/skirmish/skirmish_launch.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/match_config.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"

namespace specials_match_test {

using namespace qv7gamedata;
using qv7engine::Command;
using qv7engine::SkirmishConfig;
using qv7engine::SuperweaponType;
using qv7engine::Target;
using qv7engine::Unit;
using qv7engine::World;
using T = SuperweaponType;

// The last scripted action falls on frame 1900, which leaves 3100 frames for strikes, flights and
// repairs to play out before the digest is taken.
constexpr int kFrames = 5000;
constexpr int kHouses = 8;
constexpr int kMissionAttack = 1;
constexpr int kMissionMove = 2;
constexpr int kMissionEnter = 7;
constexpr int kMissionCapture = 8;
constexpr int kMissionSabotage = 17;
constexpr int kBlackoutFrames = 900;
// Besides placing the ships, this is the point that base units are set towards, so they stand on
// the open side of their start.
constexpr int kLake = 64;  // the lake's middle cell, in both axes

// A faster game mode over the folder's rules: every superweapon charges within the match.
constexpr const char* kFastMode =
    "\n[NukeSpecial]\nRechargeTime=2\n[LightningStormSpecial]\nRechargeTime=2\n"
    "[IronCurtainSpecial]\nRechargeTime=2\n[ChronoSphereSpecial]\nRechargeTime=2\n"
    "[ParaDropSpecial]\nRechargeTime=1\n[AmerParaDropSpecial]\nRechargeTime=1\n";

// Fires a superweapon as a player does, through its command; true when it went off.
bool special_place(World& w, int house, T type, int x, int y, int x2, int y2) {
  // Readiness is read before the command because the result is judged by its change: a firing
  // counts only if the weapon was ready before and is no longer ready after.
  const bool was_ready = w.sw_ready(house, type);
  Command c;
  c.type = qv7engine::EventType::SpecialPlace;
  c.house = static_cast<std::int8_t>(house);
  c.value = static_cast<std::int32_t>(type);
  // The second cell is the destination of a ChronoSphere jump; the other weapons fired here pass
  // -1, -1.
  c.cells = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x2),
             static_cast<std::int16_t>(y2)};
  qv7engine::apply_command(w, c, nullptr);
  return was_ready && !w.sw_ready(house, type);
}

// Gives apply_command the infiltration rules that play() fills in. Commands applied with a null
// host, as in special_place, do not see them.
struct Host : qv7engine::CommandHost {
  qv7engine::OrderRules rules;
  const qv7engine::OrderRules* order_rules() override { return &rules; }
};

// What one match showed, gathered frame by frame in play(). Most flags are sticky: once true in
// some frame they stay true, so the test can check passing states after the match has ended.
struct Played {
  std::map<T, int> granted, ready, fired;  // frame of the first such event or firing
  int launched = 0, detonated = 0, bolts = 0, activated = 0, dropped = 0;
  int curtain_frames = 0;
  bool sphere_jumped = false;
  bool captured = false, infiltrated = false;
  // Read after the last frame, so it shows who holds the derrick at the end and not merely that a
  // capture took place.
  int captured_owner = -1;
  std::int32_t blackout = 0;
  int boarded = 0, unloaded = 0;
  int hornets_out = 0;
  int fighter_shots = 0;
  bool fighter_flew = false, fighter_home = false;
  int bombers = 0;
  bool submerged = false, surfaced = false, sensed = false, waves = false;
  bool skiff_afloat = false;
  // The largest number of hidden cells seen in a single frame, not a sum over frames.
  int gap_cells = 0;
  int crates = 0;
  std::set<int> crate_kinds;
  bool depot_mended = false;
  std::uint64_t digest = 0;
};

class SpecialsMatch : public qv7gamedata::MatchSuite {
 protected:
  // Builds a new World on each call and returns only plain results, so two calls can be compared
  // as separate runs.
  static Played play();
};

// The first free spot for a foundation on dry land at least `ring` cells from (cx, cy), with a
// cell of room around it.
qv7engine::Cellxy spot(const World& w, int cx, int cy, int fw, int fh, int ring) {
  // Searches square rings outwards and gives up after ring 29. A larger starting ring keeps a
  // structure clear of the centre; ring 0 tries the centre cell itself first.
  for (int r = ring; r < 30; ++r)
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        // Skips the inside of the square, so that only cells at exactly distance r are tried and
        // nearer spots win over farther ones.
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
        bool free = true;
        // The tested area is the foundation plus one cell on every side: a 2 by 2 foundation at
        // (10, 10) needs x and y from 9 to 12 free, 16 cells in all.
        for (int yy = y - 1; yy <= y + fh && free; ++yy)
          for (int xx = x - 1; xx <= x + fw && free; ++xx)
            free = w.on_map(xx, yy) && w.walkable(xx, yy) && w.building_at_cell(xx, yy) < 0 &&
                   w.unit_at_cell(xx, yy) < 0;
        if (free) return {x, y};
      }
  return {-1, -1};
}

Played SpecialsMatch::play() {
  // The fast mode is joined to the rules text before parsing, so everything later resolved from
  // `rules` or `ini` is built from the same combined text.
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini() + kFastMode);
  const qv7assets::Ini art_ini = qv7engine::load_ini_from_qv7md(folder(), "artmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  const qv7assets::MixFile main =
      qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
  qv7engine::Assets assets = qv7engine::load_assets(folder(), main, {"multimd.mix", 0, kEightMapName});
  qv7engine::UnitAssets unit_art;
  unit_art.e1 = qv7engine::resolve_combat_unit(rules, "E1");
  unit_art.e2 = qv7engine::resolve_combat_unit(rules, "E2");
  qv7engine::BuildingAssets buildings = folder_building_assets(folder(), rules, battle().art);

  SkirmishConfig cfg = match_config(kHouses, kEightMapName);
  // Has to be set before the launch and before enable_p5_features, as both are handed this
  // configuration.
  cfg.crates = true;
  auto world = std::make_unique<World>(
      qv7engine::launch_skirmish(cfg, assets, unit_art, buildings, rules, &ini, nullptr));
  World& w = *world;

  // The scene's arming, in its order.
  w.set_session_seed(cfg.session_seed);
  w.enable_projectiles(qv7engine::resolve_projectile_rules(rules));
  qv7engine::depth_arm_rules(w, rules);
  qv7engine::w5_arm_combat(w, rules, &assets.map, &assets.theater);
  // Looks only at the even houses, which are the ones this script gives orders to, and leaves out
  // any that the AI runs. The income already in the world is taken out and handed to the player
  // economy.
  for (int h = 0; h < kHouses; h += 2)
    if (!w.ai_enabled(h)) w.enable_player_economy(h, w.take_income(h));
  qv7engine::wire_abilities(w, rules, ini);
  qv7engine::wire_w5(w, buildings, rules, ini, art_ini);
  // Resolves the unit type named by a general rules key to its combat profile, with the second
  // argument passed as the fallback name.
  const auto crew = [&](const char* key, const char* fallback) {
    return qv7engine::resolve_combat_unit(rules, rules.general_string(key, fallback)).combat;
  };
  w.set_survivor_crew(0, crew("AlliedCrew", "E1"));
  w.set_survivor_crew(1, crew("SovietCrew", "E2"));
  std::vector<std::vector<qv7engine::UnitTypeDef>> rosters{
      folder_unit_roster(folder(), rules, ini, battle().art, "Americans", 10).types,
      folder_unit_roster(folder(), rules, ini, battle().art, "Russians", 10).types};
  // Replaces each roster entry's combat profile with one resolved from the rules, before the
  // rosters go to enable_p5_features and the spawn registration.
  for (std::vector<qv7engine::UnitTypeDef>& roster : rosters)
    for (qv7engine::UnitTypeDef& u : roster) u.combat = qv7engine::resolve_combat_unit(rules, u.name).combat;
  qv7engine::enable_p5_features(w, rules, buildings, cfg, rosters);
  // Holds one entry per building type in roster order. It is used for the wiring here and again
  // after every step of the match to grant the weapons.
  const std::vector<qv7engine::RpSuperweapon> table = qv7engine::rp_superweapon_table(buildings, rules);
  const qv7engine::NukeRules nuke = qv7engine::resolve_superweapon(rules);
  qv7engine::rp_wire_buildings(w, buildings, rules, table);
  qv7engine::rp_register_spawn_types(w, rules, {&rosters[0], &rosters[1]});
  // Must be on before the engineer and the spy arrive, since the capture and infiltration results
  // are read from the entered events after the match.
  w.track_entered_ = true;

  // Where each house starts: its construction vehicle.
  std::vector<qv7engine::Cellxy> start(kHouses, {-1, -1});
  // Done before the first step, while the construction vehicles still stand where the launch put
  // them.
  for (std::size_t i = 0; i < w.units().size(); ++i)
    if (w.is_mcv(int(i)))
      start[size_t(w.units()[i].house)] = {w.units()[i].cell_x, w.units()[i].cell_y};

  // Puts a finished structure on the first free spot around `near` and returns its index in the
  // building list, which the orders below use as their target.
  const auto place = [&](const char* name, int owner, qv7engine::Cellxy near, int ring) {
    const int type = qv7engine::roster_index(buildings, name);
    const qv7engine::BuildingTypeDef& t = buildings.types[size_t(type)];
    const qv7engine::Cellxy at = spot(w, near.x, near.y, t.foundation_w, t.foundation_h, ring);
    return w.add_building(type, at.x, at.y, t.foundation_w, t.foundation_h, owner, t.strength, t.armor, 0.0,
                          true, t.sight, false);
  };
  // A unit's profile as the match set-up builds it; ships and craft go where they are put.
  const auto profile = [&](const char* type) {
    // Adds to the resolved combat profile what the rules hold apart from it: rate of turn, the
    // vehicle and turret flags, and the speed converted for movement.
    const qv7engine::ResolvedUnit r = qv7engine::resolve_combat_unit(rules, type);
    qv7engine::UnitCombat c = r.combat;
    c.rot = rules.rot(type);
    if (rules.is_vehicle(type)) {
      c.vehicle = true;
      c.has_turret = rules.has_turret(type);
    }
    c.speed = qv7engine::unit_move_speed(r.speed);
    return c;
  };
  const auto spawn = [&](const char* type, int owner, qv7engine::Cellxy near) {
    // Asks for a single cell, the nearest free one, so several units may be given the same goal
    // and still stand apart. at(0) throws when no cell is found.
    const std::vector<qv7engine::Cellxy> free =
        qv7engine::nearest_free_cells(near, 1, w.passable_, w.grid_w_, w.grid_h_, w.occ_);
    w.add_combat_unit(free.at(0).x, free.at(0).y, owner, profile(type));
    // The new unit is the last in the list. The script keeps this index for the whole match and
    // reads the unit through it on every frame.
    return int(w.units().size()) - 1;
  };
  // Puts a ship on exactly the given cell, without a search for a free one and with the plain
  // resolved profile.
  const auto at_sea = [&](const char* type, int owner, int x, int y) {
    w.add_combat_unit(x, y, owner, qv7engine::resolve_combat_unit(rules, type).combat);
    return int(w.units().size()) - 1;
  };
  // The cell `cells` steps along the straight line between two points: from (10, 10) towards (40,
  // 50) the length is 50, so 5 cells give (13, 14).
  const auto toward = [&](qv7engine::Cellxy from, qv7engine::Cellxy to, int cells) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    // The lower bound of 1 prevents a division by zero when both points are the same; the result
    // is then `from` itself.
    const double len = std::max(1.0, qv7engine::om::sqrt(dx * dx + dy * dy));
    return qv7engine::Cellxy{from.x + int(qv7engine::om::ftol(dx * cells / len)),
                             from.y + int(qv7engine::om::ftol(dy * cells / len))};
  };
  const qv7engine::Cellxy lake{kLake, kLake};

  // House 0: the leap gate, the storm rod and the airstrip with its fighter, a haze mast, a
  // service bay and the atom pile that powers them.
  place("NANRCT", 0, start[0], 5);
  place("GACSPH", 0, start[0], 5);
  place("GAWEAT", 0, start[0], 5);
  const int strip = place("GAAIRC", 0, start[0], 5);
  place("GAGAP", 0, start[0], 5);
  const int bay = place("GADEPT", 0, start[0], 5);
  // The tank that the ChronoSphere moves on frame 1900.
  const int leaper = spawn("MTNK", 0, toward(start[0], lake, 5));
  const int mended = spawn("MTNK", 0, toward(start[0], lake, 6));
  // Starts at half strength, so that reaching full strength later proves the service bay's work.
  w.units_[size_t(mended)].strength = w.units_[size_t(mended)].max_strength / 2;
  const qv7engine::Building& s = w.buildings()[size_t(strip)];
  const int fighter = spawn("ORCA", 0, {s.cell_x, s.cell_y});
  // spawn() put the fighter on a free cell near the airstrip. That cell is released because the
  // next lines move the fighter onto the strip itself.
  w.occ_.release_all_of(fighter, -1, -1);
  w.units_[size_t(fighter)].pos_x = s.cell_x + 0.25;
  w.units_[size_t(fighter)].pos_y = s.cell_y + 0.25;
  // Ties the fighter to the airstrip by building index and gives it the first slot, the place it
  // is to come back to after its attack.
  w.units_[size_t(fighter)].air_naval.home_pad = strip;
  w.units_[size_t(fighter)].air_naval.home_slot = 0;

  // House 2: the long silo, the veil engine and the signal mast, with their atom pile.
  place("NANRCT", 2, start[2], 5);
  place("NAMISL", 2, start[2], 5);
  place("NAIRON", 2, start[2], 5);
  place("NARADR", 2, start[2], 5);
  // The tank that the IronCurtain covers on frame 1900. The crate run on frame 20 passes over it.
  const int veiled = spawn("MTNK", 2, toward(start[2], lake, 5));

  // House 4 sends an engineer and a spy into structures house 5 put up on the way to it.
  const qv7engine::Cellxy forward = toward(start[4], start[5], 9);
  // Ring 0 lets the search begin at the forward point itself, which lies nine cells from house 4's
  // start. The boiler has the same goal and takes the next spot that still has room.
  const int derrick = place("CAOILD", 5, forward, 0);
  const int boiler = place("NAPOWR", 5, forward, 0);
  const int engineer = spawn("ENGINEER", 4, toward(start[4], start[5], 3));
  const int spy = spawn("SPY", 4, toward(start[4], start[5], 3));

  // House 6: a flak carrier and a squad for it, a diver against a dynamo of house 7, and
  // ships in the lake against house 7's.
  const int carrier = spawn("HTK", 6, toward(start[6], lake, 5));
  std::vector<std::int32_t> squad;
  for (int k = 0; k < 3; ++k) squad.push_back(spawn("E1", 6, toward(start[6], lake, 3)));
  // Stands ten cells out from house 6 towards house 7, with the diver three cells out on the same
  // line.
  const int dynamo = place("GAPOWR", 7, toward(start[6], start[7], 10), 0);
  const int diver = spawn("GHOST", 6, toward(start[6], start[7], 3));
  // The ships lie within a few cells of each other around the lake's middle, so that the skiff can
  // sense the submarine and the porpoise can reach its target.
  const int deck = at_sea("CARRIER", 6, kLake - 3, kLake - 3);
  const int skiff = at_sea("DEST", 6, kLake, kLake + 3);
  const int porpoise = at_sea("DLPH", 6, kLake - 1, kLake + 1);
  const int sub = at_sea("SUB", 7, kLake + 3, kLake + 3);
  const int seal = at_sea("HYD", 7, kLake + 2, kLake);
  // The deck ship's target is a land vehicle, placed on the nearest free cell to a point seven
  // rows above the lake's middle.
  const int prey = spawn("HTNK", 7, {kLake + 2, kLake - 7});

  Host host;
  // One purpose per building type, indexed like the building roster. Only NAPOWR has an effect, so
  // a spy entering the boiler causes a blackout.
  host.rules.purposes.assign(buildings.types.size(), qv7engine::kInfiltrateNone);
  host.rules.purposes[size_t(qv7engine::roster_index(buildings, "NAPOWR"))] = qv7engine::kInfiltrateBlackout;
  host.rules.infiltrate_frames = kBlackoutFrames;
  // Issues a group order the way a player's command arrives. Attack, enter and capture orders name
  // their object in `tarcom`; moves name a cell in `navcom`.
  const auto order = [&](int house, std::vector<int> units, int mission, Target tarcom, Target navcom) {
    Command c = qv7engine::make_mega(w, units, std::int8_t(mission), tarcom, navcom);
    // The house is written after make_mega so that the command is carried out for the house given
    // here.
    c.house = std::int8_t(house);
    qv7engine::apply_command(w, c, &host);
  };

  Played out;
  // Highest superweapon event number already counted; the event list is not emptied between
  // frames.
  std::int32_t seen = 0;
  std::set<int> hornets;
  // Orders for a frame are given before its step, and the results are read after it.
  for (int frame = 1; frame <= kFrames; ++frame) {
    switch (frame) {
      case 10:
        // These orders go out together, so boarding, repair, capture and the ship fights overlap
        // in time.
        order(4, {engineer}, kMissionCapture, Target::building(derrick), Target{});
        order(4, {spy}, kMissionSabotage, Target::building(boiler), Target{});
        order(0, {mended}, kMissionEnter, Target::building(bay), Target{});
        order(6, std::vector<int>(squad.begin(), squad.end()), kMissionEnter, Target::unit(w, carrier),
              Target{});
        order(6, {diver}, kMissionAttack, Target::building(dynamo), Target{});
        order(6, {deck}, kMissionAttack, Target::unit(w, prey), Target{});
        order(6, {porpoise}, kMissionAttack, Target::unit(w, seal), Target{});
        // The target is whatever building stands on house 1's starting cell by this frame, looked
        // up now because it was not there when the units were placed.
        w.order_fixed_wing(fighter, -1, w.building_at_cell(start[1].x, start[1].y), -1, -1);
        break;
      case 20: {
        // House 2's start force drives onto crates of several kinds laid in front of it.
        constexpr int kKinds[] = {qv7engine::kPowerupMoney, qv7engine::kPowerupUnit, qv7engine::kPowerupArmor,
                                  qv7engine::kPowerupVeteran};
        int k = 0;
        // Walks the units until four crates are laid, each of a different kind.
        for (std::size_t i = 0; i < w.units().size() && k < 4; ++i) {
          const Unit& u = w.units()[i];
          // Leaves out the construction vehicle and the tank kept for the IronCurtain, so neither
          // is sent away from its place.
          if (u.house != 2 || !u.alive_not_dying() || w.is_mcv(int(i)) || int(i) == veiled)
            continue;
          // Two cells towards the lake's middle column: a unit at x 60 gets its crate at 62, one
          // at 70 gets it at 68.
          const int x = u.cell_x + (u.cell_x < kLake ? 2 : -2);
          // When the crate cannot be laid, `k` stays as it is and the next unit is tried with the
          // same kind.
          if (!w.place_crate(x, u.cell_y, kKinds[k])) continue;
          ++k;
          order(2, {int(i)}, kMissionMove, Target{}, Target::cell(x, u.cell_y));
        }
        break;
      }
      case 400: {
        // Seven cells from the lake's middle on house 6's side. The squad has had 390 frames to
        // board, and the carrier gets 500 more to drive before it is told to unload.
        const qv7engine::Cellxy shore = toward(lake, start[6], 7);
        order(6, {carrier}, kMissionMove, Target{}, Target::cell(shore.x, shore.y));
        break;
      }
      case 900: w.group_unload(6, {carrier}); break;
      case 1000: {
        // Paratroopers over open ground next to each base.
        const qv7engine::Cellxy a = toward(start[0], lake, 9), b = toward(start[2], lake, 9);
        // The frame is noted only when the weapon really went off, so a weapon that was not ready
        // leaves no entry and fails the test.
        if (special_place(w, 0, T::AmerParaDrop, a.x, a.y, -1, -1)) out.fired[T::AmerParaDrop] = frame;
        if (special_place(w, 2, T::ParaDrop, b.x, b.y, -1, -1)) out.fired[T::ParaDrop] = frame;
        break;
      }
      case 1900: {
        // The tank's present cell is used as the source, because it may have moved since it was
        // placed.
        const Unit& l = w.units()[size_t(leaper)];
        const qv7engine::Cellxy to = toward(start[0], lake, 11);
        if (special_place(w, 0, T::ChronoSphere, l.cell_x, l.cell_y, to.x, to.y))
          out.fired[T::ChronoSphere] = frame;
        // Looked up again after the command and before the next step, so the check sees where the
        // jump itself put the tank, not where it drove later.
        const Unit& jumped = w.units()[size_t(leaper)];
        out.sphere_jumped = jumped.cell_x == to.x && jumped.cell_y == to.y;
        if (special_place(w, 0, T::LightningStorm, start[1].x, start[1].y, -1, -1))
          out.fired[T::LightningStorm] = frame;
        const Unit& v = w.units()[size_t(veiled)];
        if (special_place(w, 2, T::IronCurtain, v.cell_x, v.cell_y, -1, -1))
          out.fired[T::IronCurtain] = frame;
        // Read before the next step, while the full duration is still on the counter; the test
        // expects exactly 600.
        out.curtain_frames = w.units()[size_t(veiled)].air_naval.curtain_frames;
        if (special_place(w, 2, T::Nuke, start[3].x, start[3].y, -1, -1)) out.fired[T::Nuke] = frame;
        break;
      }
      default: break;
    }

    w.step(kMatchDt);
    // Runs after every step and before the events are read, so a new grant is recorded under the
    // frame in which it was made.
    qv7engine::rp_grant_superweapons(w, table, nuke);

    for (const qv7engine::SwEvent& e : w.an_.sw_events) {
      // Skips events counted on earlier frames: with `seen` at 7, events 6 and 7 are passed over
      // and 8 is counted.
      if (e.seq <= seen) continue;
      seen = e.seq;
      switch (qv7engine::SwEventKind(e.kind)) {
        // emplace keeps an existing entry, so the map holds the first frame even when a weapon is
        // granted or becomes ready again.
        case qv7engine::SwEventKind::Granted: out.granted.emplace(T(e.type), frame); break;
        case qv7engine::SwEventKind::Ready: out.ready.emplace(T(e.type), frame); break;
        case qv7engine::SwEventKind::Launched: ++out.launched; break;
        case qv7engine::SwEventKind::Detonated: ++out.detonated; break;
        case qv7engine::SwEventKind::Activated: ++out.activated; break;
        case qv7engine::SwEventKind::Bolt: ++out.bolts; break;
        case qv7engine::SwEventKind::Dropped: ++out.dropped; break;
        default: break;
      }
    }
    for (const qv7engine::CargoEvent& e : w.take_cargo_events()) {
      // Other transports may carry units as well; only the three squad members count. Kind 0 adds
      // to boarded and kind 2 to unloaded.
      if (std::find(squad.begin(), squad.end(), e.passenger) == squad.end()) continue;
      out.boarded += e.kind == 0;
      out.unloaded += e.kind == 2;
    }
    for (const qv7engine::CrateEvent& e : w.take_crate_events()) {
      ++out.crates;
      out.crate_kinds.insert(e.applied);
    }
    // Negative slots hold no unit. The set keeps each hornet once, however many frames it stays in
    // its slot.
    for (const int h : w.units()[size_t(deck)].air_naval.spawn_slot_unit)
      if (h >= 0) hornets.insert(h);
    const Unit& f = w.units()[size_t(fighter)];
    out.fighter_flew = out.fighter_flew || f.flight_state != qv7engine::kFlightGrounded;
    // A landing counts only after the fighter has been seen off the ground. Without that condition
    // its parked state at the start would pass for a return.
    if (out.fighter_flew && frame > 30 && f.air_naval.wing_state == 0 &&
        f.flight_state == qv7engine::kFlightGrounded)
      out.fighter_home = true;
    // Adds one for each shot by the fighter. This relies on the list being cleared at the end of
    // every frame, or old shots would be counted again.
    for (const qv7engine::FireEvent& e : w.fire_events_) out.fighter_shots += e.shooter == fighter;
    const Unit& s2 = w.units()[size_t(sub)];
    // Both states are taken only from a living submarine, so a sunk one cannot count as surfaced.
    out.submerged = out.submerged || (s2.alive_not_dying() && s2.air_naval.submerged);
    out.surfaced = out.surfaced || (s2.alive_not_dying() && !s2.air_naval.submerged);
    // Bit 6 of the mask stands for house 6, the skiff's owner: a mask of 64 counts, a mask of 32
    // does not. The submarine must be under water in the same frame.
    out.sensed =
        out.sensed || (s2.air_naval.submerged && ((s2.air_naval.detected_by >> 6) & 1u) != 0);
    out.skiff_afloat = out.skiff_afloat || w.units()[size_t(skiff)].air_naval.on_water_target;
    for (const qv7engine::SonicWave& v : w.an_.waves)
      out.waves = out.waves || v.shooter == porpoise;
    // Counts the cells whose mask has bit 2 set: a mask of 5 counts, a mask of 3 does not.
    const auto hidden = std::count_if(w.w5_hide_.begin(), w.w5_hide_.end(),
                                      [](std::uint32_t m) { return (m >> 2) & 1u; });
    out.gap_cells = std::max(out.gap_cells, int(hidden));
    // House 5 owns the boiler. The size check covers frames in which the blackout list has no
    // entry for that house yet.
    if (w.blackout_frames_.size() > 5) out.blackout = std::max(out.blackout, w.blackout_frames_[5]);
    const Unit& m = w.units()[size_t(mended)];
    out.depot_mended = out.depot_mended || (m.alive && m.strength >= m.max_strength);
    w.fire_events_.clear();
  }

  // The entered events are left to build up over the whole match, so one pass at the end finds the
  // capture and the infiltration whenever they happened.
  for (const World::EnteredEvent& e : w.entered_events_) {
    out.captured = out.captured || (e.kind == qv7engine::kEnteredCaptured && e.house == 4);
    out.infiltrated = out.infiltrated || (e.kind == qv7engine::kEnteredInfiltrated && e.house == 4);
  }
  out.captured_owner = w.buildings()[size_t(derrick)].house;
  out.hornets_out = int(hornets.size());
  // The planes a diver calls are units that carry its index as their caller, so they are counted
  // from the unit list at the end.
  for (const Unit& u : w.units()) out.bombers += u.w5.strike_caller == diver;
  out.digest = qv7engine::save::world_sync_hash(w, nullptr);
  return out;
}

// Checks the first run in full, then plays the same set-up again and compares. The first half
// shows that each special took effect; the second shows that nothing in the match varies between
// runs.
TEST_F(SpecialsMatch, EveryHouseAndEverySpecialPlayTheSameMatchEveryRun) {
  const Played a = play();
  // Six standard kinds come from the structures (the leap gate's warp is its second weapon,
  // which the scene does not grant); each is ready and fired.
  for (const T t :
       {T::Nuke, T::IronCurtain, T::LightningStorm, T::ChronoSphere, T::ParaDrop, T::AmerParaDrop}) {
    EXPECT_EQ(a.granted.count(t), 1u) << superweapon_type_name(t);
    EXPECT_EQ(a.ready.count(t), 1u) << superweapon_type_name(t);
    EXPECT_EQ(a.fired.count(t), 1u) << superweapon_type_name(t);
  }
  EXPECT_EQ(a.granted.count(T::ChronoWarp), 0u);
  EXPECT_EQ(a.launched, 1);
  EXPECT_EQ(a.detonated, 1);
  EXPECT_GT(a.bolts, 10);
  // Together with the single launch above this makes six, one for each superweapon the script
  // fires.
  EXPECT_EQ(a.activated, 5);
  EXPECT_EQ(a.dropped, 4 + 3);  // the airstrip's four and the signal mast's three
  EXPECT_EQ(a.curtain_frames, 600);
  EXPECT_TRUE(a.sphere_jumped);
  // Engineers and spies.
  EXPECT_TRUE(a.captured);
  EXPECT_EQ(a.captured_owner, 4);
  EXPECT_TRUE(a.infiltrated);
  EXPECT_GT(a.blackout, 0);
  // Transports, craft and ships.
  EXPECT_EQ(a.boarded, 3);
  EXPECT_EQ(a.unloaded, 3);
  EXPECT_GE(a.hornets_out, 2);
  EXPECT_TRUE(a.fighter_flew);
  EXPECT_GT(a.fighter_shots, 0);
  EXPECT_TRUE(a.fighter_home);
  EXPECT_EQ(a.bombers, 2);
  EXPECT_TRUE(a.submerged);
  EXPECT_TRUE(a.surfaced);
  EXPECT_TRUE(a.sensed);  // the skiff's sensors find it under water
  EXPECT_TRUE(a.skiff_afloat);
  EXPECT_TRUE(a.waves);
  // The haze mast, crates and the service bay.
  EXPECT_GT(a.gap_cells, 0);
  EXPECT_GE(a.crates, 3);
  // Counts the effects that were applied, not the crates laid, so several crates with the same
  // effect add only one here.
  EXPECT_GE(a.crate_kinds.size(), 3u);
  EXPECT_TRUE(a.depot_mended);

  const Played b = play();
  // The maps hold frame numbers, so a failure here shows which weapon differed and when, which the
  // digest alone could not tell.
  EXPECT_EQ(b.granted, a.granted);
  EXPECT_EQ(b.ready, a.ready);
  EXPECT_EQ(b.bolts, a.bolts);
  EXPECT_EQ(b.crates, a.crates);
  EXPECT_EQ(b.digest, a.digest);
}

}  // namespace specials_match_test

namespace specials_match_test {

// The real-play set-up on the folder's own rules: the structures' superweapons, the service
// bays and the airstrip's pads, and the craft superweapons and spawners create, each with the
// rate of turn it needs to fly to its goal.
class SpecialsRealPlay : public qv7gamedata::FolderSuite {};

// Uses the folder's rules without the fast mode, so the recharge times are the folder's own. It
// checks the table first and then what the wiring writes into a World.
TEST_F(SpecialsRealPlay, TheFolderGivesEveryStructureItsSpecialAndEveryCraftItsTurn) {
  const GorgeBattleRules g = load_gorge_battle_rules();
  const qv7engine::BuildingAssets buildings = folder_building_assets(folder(), g.rules, g.art);
  const std::vector<qv7engine::RpSuperweapon> table = qv7engine::rp_superweapon_table(buildings, g.rules);
  // Stops the test on a mismatch, because `entry` uses a roster index on the table without a
  // bounds check.
  ASSERT_EQ(table.size(), buildings.types.size());
  const auto entry = [&](const char* name) { return table[size_t(qv7engine::roster_index(buildings, name))]; };
  EXPECT_EQ(T(entry("NAMISL").kind), T::Nuke);
  EXPECT_EQ(T(entry("NAIRON").kind), T::IronCurtain);
  EXPECT_EQ(T(entry("GAWEAT").kind), T::LightningStorm);
  EXPECT_EQ(T(entry("GACSPH").kind), T::ChronoSphere);  // its second superweapon is not a table entry
  EXPECT_EQ(T(entry("NARADR").kind), T::ParaDrop);
  EXPECT_EQ(T(entry("GAAIRC").kind), T::AmerParaDrop);
  EXPECT_EQ(T(entry("GAPOWR").kind), T::None);
  EXPECT_EQ(entry("NAMISL").recharge_seconds, 360);
  EXPECT_EQ(entry("GACSPH").recharge_seconds, 240);
  EXPECT_EQ(entry("NARADR").recharge_seconds, 180);
  EXPECT_TRUE(entry("NAMISL").is_powered);
  EXPECT_TRUE(entry("NAMISL").disableable_from_shell);
  EXPECT_FALSE(entry("GAAIRC").is_powered);
  EXPECT_FALSE(entry("GAAIRC").disableable_from_shell);

  // A bare 8 by 8 map is enough, as only the type lists and parameters are read and no frame is
  // played.
  World w(qv7assets::MapFile::parse("[Map]\nSize=0,0,8,8\n"));
  std::vector<std::vector<qv7engine::UnitTypeDef>> rosters{
      folder_unit_roster(folder(), g.rules, *g.rules_ini, g.art, "Americans", 10).types,
      folder_unit_roster(folder(), g.rules, *g.rules_ini, g.art, "Russians", 10).types};
  for (std::vector<qv7engine::UnitTypeDef>& roster : rosters)
    for (qv7engine::UnitTypeDef& u : roster)
      u.combat = qv7engine::resolve_combat_unit(g.rules, u.name).combat;
  qv7engine::rp_wire_buildings(w, buildings, g.rules, table);
  qv7engine::rp_register_spawn_types(w, g.rules, {&rosters[0], &rosters[1]});
  // These lists are indexed by building type as well; at() throws if the wiring left a list too
  // short.
  const auto at = [&](const std::vector<std::int32_t>& list, const char* name) {
    return list.at(size_t(qv7engine::roster_index(buildings, name)));
  };
  EXPECT_EQ(at(w.an_.sw_building_types, "GACSPH"), std::int32_t(T::ChronoSphere));
  EXPECT_EQ(at(w.an_.sw_building_types, "NAMISL"), std::int32_t(T::Nuke));
  EXPECT_EQ(at(w.an_.pad_types, "GAAIRC"), 1);
  EXPECT_EQ(at(w.an_.pad_types, "GADEPT"), 0);
  EXPECT_EQ(at(w.an_.naval_repair_types, "GADEPT"), 1);
  EXPECT_EQ(at(w.an_.naval_repair_types, "NADEPT"), 1);
  EXPECT_EQ(at(w.an_.naval_repair_types, "GAYARD"), 0);
  const std::vector<std::pair<std::int32_t, std::int32_t>> docks{{-64, -64}, {64, -64}, {-64, 64}, {64, 64}};
  // Compares the order too, so each dock offset must keep its slot number.
  EXPECT_EQ(w.an_.pad_docks, docks);
  EXPECT_EQ(w.an_.params.amer_para_drop_inf, "E1");
  EXPECT_EQ(w.an_.params.sov_para_drop_inf, "E2");
  // The drop plane, the paratroopers, the rockets and every craft a carrier, a rocket sled or
  // a diver sends, each with the folder's rate of turn.
  const std::map<std::string, int> turns{{"PDPLANE", 4}, {"E1", 0},      {"E2", 0},     {"DMISL", 10},
                                         {"V3ROCKET", 10}, {"HORNET", 8}, {"ASW", 8},    {"BPLN", 4}};
  for (const auto& [name, rot] : turns) {
    // Ends the test before at() would throw on a type that was not registered.
    ASSERT_EQ(w.an_.types.count(name), 1u) << name;
    EXPECT_EQ(w.an_.types.at(name).rot, rot) << name;
  }
  // Every listed name was found above, so equal sizes mean that no further type was registered.
  EXPECT_EQ(w.an_.types.size(), turns.size());
}

}  // namespace specials_match_test
