// A saved match on the game folder: a skirmish with computer players, armed as the in-game
// scene arms it, is saved at frame 1,500 while a tank turns, a rocket cruises, a drop plane is
// between two jumps with a paratrooper under its chute and a deck ship has its craft out; the
// four-house match also holds a unit under a mind controller. The save is loaded into a World
// built from the same set-up, and both play on to frame 3,000 in step: equal sync hashes and
// saved states every frame. Saving the loaded World gives the same bytes, and a save cut short
// or with a byte changed is refused without touching the World it was meant for.
//
// A smaller match on the gorge fields (water, a high bridge and a usable area) is saved at a
// moment when every list and record the World saves holds something, which the test checks by
// walking the saved World (save_fill.h), and plays on in step after its load the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/commands/apply_command.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/save/save_file.h"
#include "engine/save/sync_hash.h"
#include "engine/scenario/scenario_basic.h"
#include "engine/world/flight.h"
#include "engine/world/group_move.h"
#include "engine/world/mind_control.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/rocket.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/superweapon.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/depth_setup.h"
#include "game/rules/live_infantry_anims.h"
#include "game/rules/p5_features.h"
#include "game/rules/real_play.h"
#include "game/rules/superweapon_rules.h"
#include "game/rules/terrain_arming.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/w5_wiring.h"
#include "game/skirmish/skirmish_launch.h"
#include "tests/build_config.h"
#include "tests/gamedata/campaign_teams_map.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/match_config.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/save_fill.h"

namespace save_match_test {

using namespace qv7gamedata;
using qv7engine::Command;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::Target;
using qv7engine::Unit;
using qv7engine::World;
using qv7engine::save::Bytes;
using T = qv7engine::SuperweaponType;

constexpr int kHouses = 8;
constexpr int kSaveFrame = 1500;
// The sanitizer build, twenty times slower, plays a shorter stretch after the load, and the
// four-house match is saved sooner.
const int kEndFrame = qv7test::sanitized() ? kSaveFrame + 150 : 3000;
const int kFourSaveFrame = qv7test::sanitized() ? 750 : kSaveFrame;
const int kFourEndFrame = qv7test::sanitized() ? kFourSaveFrame + 150 : kEndFrame;
constexpr int kMissionAttack = 1;
constexpr int kMissionMove = 2;
constexpr int kLake = 64;  // the eight-player map's lake, its middle cell in both axes

// Superweapons charge within the first half minute of the match, and the heavy cannon keeps the
// flat shell the match was tuned with: its arcing shell would sink the deck ship's and the rocket
// sled's targets before the moment of the save.
constexpr const char* kSaveFastMode = "\n[ParaDropSpecial]\nRechargeTime=0.5\n[ArcShell]\nArcing=no\n";
// The campaign's mind controller, outside every type list so no type index moves.
constexpr int kMindSide = 0;

// What every World of the match is built from, read once. The rules and the assets refer to
// the files they were read from, which therefore stay in place beside them.
struct MatchData {
  std::unique_ptr<qv7assets::Ini> ini;
  std::unique_ptr<qv7assets::Ini> art_ini;
  std::unique_ptr<qv7assets::Rules> rules;
  std::unique_ptr<qv7assets::Art> art;
  std::unique_ptr<qv7assets::MixFile> main;
  std::unique_ptr<qv7engine::Assets> assets;
  qv7engine::UnitAssets unit_art;
  qv7engine::BuildingAssets buildings;
  std::vector<std::vector<qv7engine::UnitTypeDef>> rosters;
  std::vector<qv7engine::RpSuperweapon> table;
  qv7engine::NukeRules nuke;
  SkirmishConfig cfg;
  // The computer players' teams and triggers, when the match gives them any.
  qv7engine::UnitRoster ai_roster;
  qv7assets::Ini aimd;
  bool ai_teams = false;
};

// The rules, assets and rosters of a match on `map` of the multiplayer archive, with `rules`
// laid over the folder's rules.
std::unique_ptr<MatchData> save_match_data(const std::string& folder, const char* map,
                                           const std::string& rules) {
  auto d = std::make_unique<MatchData>();
  d->ini = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(
      rules_ini() + kSaveFastMode + campaign_mind_controller_sections(kMindSide) + rules));
  d->art_ini =
      std::make_unique<qv7assets::Ini>(qv7engine::load_ini_from_qv7md(folder, "artmd.ini"));
  d->rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*d->ini));
  d->art = std::make_unique<qv7assets::Art>(qv7assets::Art::load(*d->art_ini));
  d->main = std::make_unique<qv7assets::MixFile>(
      qv7assets::MixFile::open_path(folder + qv7engine::kBaseMainArchive));
  d->assets = std::make_unique<qv7engine::Assets>(
      qv7engine::load_assets(folder, *d->main, {"multimd.mix", 0, map}));
  d->unit_art.e1 = qv7engine::resolve_combat_unit(*d->rules, "E1");
  d->unit_art.e2 = qv7engine::resolve_combat_unit(*d->rules, "E2");
  d->buildings = folder_building_assets(folder, *d->rules, *d->art);
  d->rosters = {folder_unit_roster(folder, *d->rules, *d->ini, *d->art, "Americans", 10).types,
                folder_unit_roster(folder, *d->rules, *d->ini, *d->art, "Russians", 10).types};
  for (std::vector<qv7engine::UnitTypeDef>& roster : d->rosters)
    for (qv7engine::UnitTypeDef& u : roster)
      u.combat = qv7engine::resolve_combat_unit(*d->rules, u.name).combat;
  d->table = qv7engine::rp_superweapon_table(d->buildings, *d->rules);
  d->nuke = qv7engine::resolve_superweapon(*d->rules);
  return d;
}

// The match's World as the scene builds it from the set-up, before any frame.
std::unique_ptr<World> save_match_build(const SkirmishConfig& cfg, MatchData& d) {
  const qv7engine::SkirmishAiData ai{&d.ai_roster, &d.aimd};
  auto world = std::make_unique<World>(
      qv7engine::launch_skirmish(cfg, *d.assets, d.unit_art, d.buildings, *d.rules, d.ini.get(),
                                 nullptr, d.ai_teams ? &ai : nullptr));
  World& w = *world;
  w.set_session_seed(cfg.session_seed);
  w.enable_projectiles(qv7engine::resolve_projectile_rules(*d.rules));
  qv7engine::depth_arm_rules(w, *d.rules);
  qv7engine::w5_arm_combat(w, *d.rules, &d.assets->map, &d.assets->theater);
  for (int h = 0; h < int(cfg.slots.size()); ++h)
    if (!w.ai_enabled(h)) w.enable_player_economy(h, w.take_income(h));
  qv7engine::wire_abilities(w, *d.rules, *d.ini);
  qv7engine::wire_w5(w, d.buildings, *d.rules, *d.ini, *d.art_ini);
  qv7engine::enable_p5_features(w, *d.rules, d.buildings, cfg, d.rosters);
  qv7engine::rp_wire_buildings(w, d.buildings, *d.rules, d.table);
  qv7engine::rp_register_spawn_types(w, *d.rules, {&d.rosters[0], &d.rosters[1]});
  return world;
}

class SaveMatch : public MatchSuite {
 protected:
  static void SetUpTestSuite() {
    MatchSuite::SetUpTestSuite();
    data_ = save_match_data(folder(), kEightMapName, "");
    data_->cfg = config(kHouses);
  }
  static void TearDownTestSuite() {
    data_.reset();
    MatchSuite::TearDownTestSuite();
  }

  static SkirmishConfig config(int houses) { return match_config(houses, kEightMapName); }
  static std::unique_ptr<World> build(const SkirmishConfig& cfg) {
    return save_match_build(cfg, *data_);
  }

  inline static std::unique_ptr<MatchData> data_;
};

// One frame as the scene plays it. The launch log is an outbox the scene empties.
void save_match_frame(World& w, const MatchData& d) {
  w.step(kMatchDt);
  qv7engine::rp_grant_superweapons(w, d.table, d.nuke);
  w.launch_events_.clear();
}

// What the match holds at the moment of saving.
struct AtSave {
  bool turning = false;     // a tank between two facings
  bool rocket_flying = false;
  bool drop_plane = false;  // the drop plane on its way with paratroopers
  bool craft_out = false;   // a deck ship's craft away from it
  bool rocket_cruising = false;  // a rocket in the level stretch of its flight
  bool between_jumps = false;  // the drop plane over its zone with troopers still aboard
  bool trooper_falling = false;  // a paratrooper under its chute
  int mind_controller = -1;     // the unit holding another under mind control, if any
  int mind_held = -1;           // the unit it holds
};

// Who does what in a match: the house of the signal mast whose paratroopers drop, of the deck
// ship and the rocket sled, of their two targets and of the tank that turns about; the house
// of the mind controller and of the unit it takes over, -1 for none.
struct SaveMatchCast {
  int houses = kHouses;
  int save_frame = kSaveFrame;
  int mast = 2;
  int fleet = 6;
  int marks = 7;
  int tank = 4;
  int sled_lead = 30;   // frames before the save the rocket sled is sent against its mark
  // When the two targets and the sled arrive, 0 at the start: a deck ship on guard sinks a target
  // in its reach long before the save.
  int marks_frame = 0;
  int mind = -1;
  int mind_prey = -1;
};

// The first free dry spot for a foundation at least `ring` cells from (cx, cy).
qv7engine::Cellxy save_match_spot(const World& w, int cx, int cy, int fw, int fh, int ring) {
  for (int r = ring; r < 30; ++r)
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
        bool free = true;
        for (int yy = y - 1; yy <= y + fh && free; ++yy)
          for (int xx = x - 1; xx <= x + fw && free; ++xx)
            free = w.on_map(xx, yy) && w.walkable(xx, yy) && w.building_at_cell(xx, yy) < 0 &&
                   w.unit_at_cell(xx, yy) < 0;
        if (free) return {x, y};
      }
  return {-1, -1};
}

qv7engine::Cellxy save_match_toward(qv7engine::Cellxy from, qv7engine::Cellxy to, int cells) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double len = std::max(1.0, qv7engine::om::sqrt(dx * dx + dy * dy));
  return {from.x + int(qv7engine::om::ftol(dx * cells / len)), from.y + int(qv7engine::om::ftol(dy * cells / len))};
}

// Completes the capture the controller's mind beam marked, as the campaign runtime does: the
// World's combat names the unit the beam hit, the capture hands it over and links the two.
void save_match_take_over(World& w, int controller) {
  Unit& c = w.units_[std::size_t(controller)];
  const int taken = c.w7.psionic_target;
  c.w7.psionic_target = -1;
  if (!w.valid_unit(taken) || qv7engine::mind_controller_of(w.units_[std::size_t(taken)]) >= 0) return;
  w.set_unit_owner(taken, c.house);
  qv7engine::mind_controller_of(w.units_[std::size_t(taken)]) = controller;
  c.w7.controlled.push_back(taken);
  c.target_unit = -1;
  c.attack_ordered = false;
}

// The combat profile of a unit type as the match's production gives it.
qv7engine::UnitCombat save_match_profile(const MatchData& d, const char* type) {
  const qv7engine::ResolvedUnit r = qv7engine::resolve_combat_unit(*d.rules, type);
  qv7engine::UnitCombat c = r.combat;
  c.rot = d.rules->rot(type);
  if (d.rules->is_vehicle(type)) {
    c.vehicle = true;
    c.has_turret = d.rules->has_turret(type);
  }
  c.speed = qv7engine::unit_move_speed(r.speed);
  c.psionic_weapon =
      d.rules->section_flag(d.rules->weapon_warhead(d.rules->primary(type)), "MindControl", false);
  return c;
}

// A unit of `type` for `owner` on the free cell nearest `near`; its index.
int save_match_spawn(World& w, const MatchData& d, const char* type, int owner,
                     qv7engine::Cellxy near) {
  const std::vector<qv7engine::Cellxy> free =
      qv7engine::nearest_free_cells(near, 1, w.passable_, w.grid_w_, w.grid_h_, w.occ_);
  w.add_combat_unit(free.at(0).x, free.at(0).y, owner, save_match_profile(d, type));
  return int(w.units().size()) - 1;
}

// One unit's order from its house, as a command of the match.
void save_match_order(World& w, int house, int unit, int mission, Target tarcom, Target navcom) {
  Command c = qv7engine::make_mega(w, {unit}, std::int8_t(mission), tarcom, navcom);
  c.house = std::int8_t(house);
  qv7engine::apply_command(w, c, nullptr);
}

// Plays the match to the frame of saving as its players do, and reports what is under way.
AtSave play_to_save(World& w, const MatchData& d, const SaveMatchCast& cast) {
  std::vector<qv7engine::Cellxy> start(std::size_t(cast.houses), {-1, -1});
  for (std::size_t i = 0; i < w.units().size(); ++i)
    if (w.is_mcv(int(i)))
      start[std::size_t(w.units()[i].house)] = {w.units()[i].cell_x, w.units()[i].cell_y};
  const qv7engine::Cellxy lake{kLake, kLake};
  const auto spawn = [&](const char* type, int owner, qv7engine::Cellxy near) {
    return save_match_spawn(w, d, type, owner, near);
  };
  const auto order = [&](int house, int unit, int mission, Target tarcom, Target navcom) {
    save_match_order(w, house, unit, mission, tarcom, navcom);
  };

  // The mast's house is granted paratroopers; the fleet's has a deck ship in the lake and a
  // rocket sled; the tank's house a tank that will turn about.
  const int mast_type = qv7engine::roster_index(d.buildings, "NARADR");
  const qv7engine::BuildingTypeDef& mt = d.buildings.types[std::size_t(mast_type)];
  const qv7engine::Cellxy at_mast = start[std::size_t(cast.mast)];
  const qv7engine::Cellxy mast = save_match_spot(w, at_mast.x, at_mast.y, mt.foundation_w, mt.foundation_h, 5);
  w.add_building(mast_type, mast.x, mast.y, mt.foundation_w, mt.foundation_h, cast.mast, mt.strength, mt.armor, 0.0,
                 true, mt.sight, false);
  w.add_combat_unit(kLake - 3, kLake - 3, cast.fleet, qv7engine::resolve_combat_unit(*d.rules, "CARRIER").combat);
  const int deck = int(w.units().size()) - 1;
  int prey = -1, mark = -1, sled = -1;
  const auto bring_marks = [&] {
    prey = spawn("HTNK", cast.marks, {kLake + 2, kLake - 7});
    mark = spawn("HTNK", cast.marks, {kLake + 2, kLake - 10});
    sled = spawn("V3", cast.fleet, {kLake + 2, kLake - 18});
  };
  if (cast.marks_frame == 0) bring_marks();
  const qv7engine::Cellxy at_tank = start[std::size_t(cast.tank)];
  const int tank = spawn("MTNK", cast.tank, save_match_toward(at_tank, lake, 4));
  // The mind controller stands off the lake's far shore, its quarry three cells nearer the water.
  int mind = -1, thrall = -1;
  if (cast.mind >= 0) {
    mind = spawn(kCampaignMindControllers[kMindSide], cast.mind, {kLake - 12, kLake + 14});
    thrall = spawn("HTNK", cast.mind_prey, {kLake - 10, kLake + 12});
  }

  AtSave at;
  double facing_before = 0;
  const int save_frame = cast.save_frame;
  for (int f = 1; f <= save_frame; ++f) {
    if (f == cast.marks_frame) bring_marks();
    if (f == save_frame - 120 && mind >= 0) order(cast.mind, mind, kMissionAttack, Target::unit(w, thrall), Target{});
    if (f == save_frame - 40) order(cast.fleet, deck, kMissionAttack, Target::unit(w, prey), Target{});
    if (f == save_frame - cast.sled_lead) order(cast.fleet, sled, kMissionAttack, Target::unit(w, mark), Target{});
    // Called this early, the plane is over its zone between two jumps at the frame of saving.
    if (f == save_frame - 262) {
      const qv7engine::Cellxy drop = save_match_toward(at_mast, lake, 9);
      Command c;
      c.type = qv7engine::EventType::SpecialPlace;
      c.house = std::int8_t(cast.mast);
      c.value = static_cast<std::int32_t>(T::ParaDrop);
      c.cells = {std::int16_t(drop.x), std::int16_t(drop.y), -1, -1};
      qv7engine::apply_command(w, c, nullptr);
    }
    if (f == save_frame - 3) {
      const Unit& t = w.units()[std::size_t(tank)];
      const qv7engine::Cellxy behind = save_match_toward({t.cell_x, t.cell_y}, at_tank, 3);
      order(cast.tank, tank, kMissionMove, Target{}, Target::cell(behind.x, behind.y));
    }
    if (f == save_frame) facing_before = w.units()[std::size_t(tank)].body_facing;
    save_match_frame(w, d);
    if (mind >= 0) save_match_take_over(w, mind);
  }
  at.turning = w.units()[std::size_t(tank)].body_facing != facing_before;
  for (const Unit& u : w.units()) {
    if (!u.alive_not_dying()) continue;
    at.rocket_flying = at.rocket_flying || (u.type_name == "V3ROCKET" && u.flight_state != qv7engine::kFlightGrounded);
    at.drop_plane = at.drop_plane || u.type_name == "PDPLANE";
    at.rocket_cruising =
        at.rocket_cruising ||
        (u.type_name == "V3ROCKET" && u.flight_state != qv7engine::kFlightGrounded &&
         u.air_naval.rocket.phase == qv7engine::kRocketCruise);
    at.between_jumps = at.between_jumps || (u.type_name == "PDPLANE" && u.air_naval.dropping &&
                                            u.air_naval.drops_left > 0);
    at.trooper_falling = at.trooper_falling || u.air_naval.chute_height > 0;
  }
  at.craft_out = w.units()[std::size_t(deck)].air_naval.spawns_out > 0;
  // The beam takes the first enemy it reaches, the quarry it was sent to or one that came nearer.
  if (mind >= 0) {
    const Unit& controller = w.units()[std::size_t(mind)];
    if (controller.alive_not_dying() && controller.w7.controlled.size() == 1) {
      at.mind_controller = mind;
      at.mind_held = controller.w7.controlled[0];
    }
  }
  return at;
}

// The file the scene writes for the match at the frame of saving.
Bytes save_match_file(const World& w, const MatchData& d, const SkirmishConfig& cfg, int frame) {
  qv7engine::save::SaveFile file;
  file.description = "AUTOSAVE";
  file.map_file = cfg.map_file;
  file.map_name = cfg.map_name;
  file.map_width = d.assets->map.width;
  file.map_height = d.assets->map.height;
  file.map_cells = int(d.assets->map.cells.size());
  file.frame = frame;
  file.sections[qv7engine::save::kTagConfig] = qv7engine::save::to_bytes(cfg);
  file.sections[qv7engine::save::kTagWorld] = qv7engine::save::save_world(w);
  file.sections[qv7engine::save::kTagScene] = qv7engine::save::to_bytes(qv7engine::save::SceneSave{});
  file.sections[qv7engine::save::kTagAudio] = {'\n', '0', '\n'};
  return qv7engine::save::encode_save(file);
}

// Loads a save into `w` as the scene does, all or nothing: false with the player's message
// when the file is refused, and `w` untouched.
bool save_match_load(World& w, const Bytes& bytes, const MatchData& d, const SkirmishConfig& set_up,
                     std::string& message) {
  message.clear();
  qv7engine::save::SaveFile file;
  SkirmishConfig cfg;
  World loaded = w;
  const bool ok = qv7engine::save::decode_save(bytes, file, false) &&
                  file.version == qv7engine::save::kSaveVersion && file.sections.count(qv7engine::save::kTagWorld) &&
                  file.sections.count(qv7engine::save::kTagConfig) &&
                  qv7engine::save::from_bytes(file.sections[qv7engine::save::kTagConfig], cfg) && cfg == set_up &&
                  file.map_width == d.assets->map.width && file.map_height == d.assets->map.height &&
                  qv7engine::save::load_world(loaded, file.sections[qv7engine::save::kTagWorld]);
  if (!ok) {
    message = "COULD NOT LOAD THAT SAVED GAME";
    return false;
  }
  w = std::move(loaded);
  return true;
}

// Empties or changes every rules and type table a World carries.
void save_match_spoil_tables(World& w) {
  w.types_.clear();
  w.lookup_types_.clear();
  w.anims_.clear();
  w.inf_tables_.tables.clear();
  w.an_.params.parachute_fall_rate = 99;
  w.an_.types.clear();
  w.survivor_crew_.clear();
  w.crate_pool_.clear();
  w.undeploy_units_.clear();
  w.crate_rules_.powerups[0].share = 99;
  w.repair_rules_.unit_repair_rate = 9;
  w.ability_rules_.ivan_blast.damage = 1;
  w.ability_profiles_.clear();
  w.land_rules_.land_speed[0][0] = 0.25f;
  w.loco_rules_.close_enough = 1;
  w.vet_rules_.veteran_ratio = 99;
  w.wall_ov_types_.clear();
  w.w7_rules_.base_defense_response = 9;
  w.w5_.profiles.clear();
  for (qv7engine::HouseAiRec& rec : w.ai_houses_) rec.config = qv7engine::AiHouseConfig{};
}

// Each table of `loaded` writes the bytes of the same table of `original`.
void save_match_expect_tables(const World& loaded, const World& original) {
  using qv7engine::save::to_bytes;
  EXPECT_EQ(to_bytes(loaded.types_), to_bytes(original.types_));
  EXPECT_EQ(to_bytes(loaded.lookup_types_), to_bytes(original.lookup_types_));
  EXPECT_EQ(to_bytes(loaded.wall_ov_types_), to_bytes(original.wall_ov_types_));
  EXPECT_EQ(to_bytes(loaded.anims_), to_bytes(original.anims_));
  EXPECT_EQ(to_bytes(loaded.inf_tables_), to_bytes(original.inf_tables_));
  EXPECT_EQ(to_bytes(loaded.an_.params), to_bytes(original.an_.params));
  EXPECT_EQ(to_bytes(loaded.an_.types), to_bytes(original.an_.types));
  EXPECT_EQ(to_bytes(loaded.survivor_crew_), to_bytes(original.survivor_crew_));
  EXPECT_EQ(to_bytes(loaded.crate_pool_), to_bytes(original.crate_pool_));
  EXPECT_EQ(to_bytes(loaded.undeploy_units_), to_bytes(original.undeploy_units_));
  EXPECT_EQ(to_bytes(loaded.crate_rules_), to_bytes(original.crate_rules_));
  EXPECT_EQ(to_bytes(loaded.repair_rules_), to_bytes(original.repair_rules_));
  EXPECT_EQ(to_bytes(loaded.ability_rules_), to_bytes(original.ability_rules_));
  EXPECT_EQ(to_bytes(loaded.ability_profiles_), to_bytes(original.ability_profiles_));
  EXPECT_EQ(to_bytes(loaded.land_rules_), to_bytes(original.land_rules_));
  EXPECT_EQ(to_bytes(loaded.loco_rules_), to_bytes(original.loco_rules_));
  EXPECT_EQ(to_bytes(loaded.w7_rules_), to_bytes(original.w7_rules_));
  EXPECT_EQ(to_bytes(loaded.vet_rules_), to_bytes(original.vet_rules_));
  EXPECT_EQ(to_bytes(loaded.w5_), to_bytes(original.w5_));
  ASSERT_EQ(loaded.ai_houses_.size(), original.ai_houses_.size());
  for (std::size_t i = 0; i < loaded.ai_houses_.size(); ++i)
    EXPECT_EQ(to_bytes(loaded.ai_houses_[i].config), to_bytes(original.ai_houses_[i].config)) << i;
}

// The saved state, the file and the sync hash of `loaded` are those of `original`.
void save_match_expect_same(const World& loaded, const World& original, const MatchData& d,
                            const SkirmishConfig& cfg, int frame, const Bytes& bytes) {
  save_match_expect_tables(loaded, original);
  EXPECT_EQ(qv7engine::save::save_world(loaded), qv7engine::save::save_world(original));
  EXPECT_EQ(save_match_file(loaded, d, cfg, frame), bytes);
  EXPECT_EQ(qv7engine::save::world_sync_hash(loaded, nullptr), qv7engine::save::world_sync_hash(original, nullptr));
}

// The peers' sync hash agrees every frame, and so does the hash of everything a save holds
// (the sync hash leaves out the grids the step derives from the others).
void save_match_play_in_step(World& original, World& loaded, const MatchData& d, int from, int end) {
  for (int f = from + 1; f <= end; ++f) {
    save_match_frame(original, d);
    save_match_frame(loaded, d);
    ASSERT_EQ(qv7engine::save::world_sync_hash(loaded, nullptr), qv7engine::save::world_sync_hash(original, nullptr))
        << "frame " << f;
    ASSERT_EQ(qv7engine::save::world_save_hash(loaded, qv7engine::save::kFnvOffsetBasis),
              qv7engine::save::world_save_hash(original, qv7engine::save::kFnvOffsetBasis))
        << "frame " << f;
  }
}

TEST_F(SaveMatch, ASavedMatchLoadsIntoTheSameSetUpAndPlaysOnInStep) {
  std::unique_ptr<World> original = build(data_->cfg);
  const AtSave at = play_to_save(*original, *data_, SaveMatchCast{});
  EXPECT_TRUE(at.turning);
  EXPECT_TRUE(at.rocket_flying);
  EXPECT_TRUE(at.drop_plane);
  EXPECT_TRUE(at.craft_out);
  EXPECT_TRUE(at.rocket_cruising);
  EXPECT_TRUE(at.between_jumps);
  EXPECT_TRUE(at.trooper_falling);
  EXPECT_GT(original->ai_houses_.size(), 0u);
  const SkirmishConfig& cfg = data_->cfg;
  const Bytes bytes = save_match_file(*original, *data_, cfg, kSaveFrame);

  std::unique_ptr<World> loaded = build(cfg);
  // The rules and type tables come from the save, not from the match the World was built as.
  save_match_spoil_tables(*loaded);
  std::string message;
  ASSERT_TRUE(save_match_load(*loaded, bytes, *data_, cfg, message)) << message;
  save_match_expect_same(*loaded, *original, *data_, cfg, kSaveFrame, bytes);
  save_match_play_in_step(*original, *loaded, *data_, kSaveFrame, kEndFrame);
  if (HasFatalFailure()) return;

  // A save cut short or with any byte changed is refused, and the World stays as it was.
  const Bytes before = qv7engine::save::save_world(*loaded);
  const std::size_t step = std::max<std::size_t>(1, bytes.size() / 97);
  for (std::size_t n = 0; n < bytes.size(); n += (n < 64 ? 1 : step)) {
    EXPECT_FALSE(
        save_match_load(*loaded, Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)), *data_, cfg, message));
    EXPECT_EQ(message, "COULD NOT LOAD THAT SAVED GAME");
    Bytes flipped = bytes;
    flipped[n] ^= 0x10;
    EXPECT_FALSE(save_match_load(*loaded, flipped, *data_, cfg, message)) << "byte " << n;
  }
  Bytes last = bytes;
  last.back() ^= 0x01;
  EXPECT_FALSE(save_match_load(*loaded, last, *data_, cfg, message));
  EXPECT_EQ(qv7engine::save::save_world(*loaded), before);
}

// Four houses, two of them computer players, and a computer player's tank taken over by a mind
// controller's beam shortly before the save: the hold is saved on both sides and plays on.
TEST_F(SaveMatch, AFourHouseMatchSavedWithAMindControlledUnitPlaysOnInStep) {
  SaveMatchCast cast;
  cast.houses = 4;
  cast.save_frame = kFourSaveFrame;
  cast.mast = 2;
  cast.fleet = 0;
  cast.marks = 3;
  cast.marks_frame = cast.save_frame - 150;
  cast.sled_lead = 130;
  cast.tank = 2;
  cast.mind = 0;
  cast.mind_prey = 1;
  const SkirmishConfig cfg = config(cast.houses);
  std::unique_ptr<World> original = build(cfg);
  const AtSave at = play_to_save(*original, *data_, cast);
  EXPECT_TRUE(at.turning);
  EXPECT_TRUE(at.rocket_flying);
  EXPECT_TRUE(at.drop_plane);
  EXPECT_TRUE(at.craft_out);
  EXPECT_TRUE(at.rocket_cruising);
  EXPECT_TRUE(at.between_jumps);
  EXPECT_TRUE(at.trooper_falling);
  ASSERT_GE(at.mind_held, 0);
  {
    const Unit& held = original->units()[std::size_t(at.mind_held)];
    EXPECT_TRUE(held.alive_not_dying());
    EXPECT_EQ(held.house, cast.mind);
    EXPECT_EQ(qv7engine::mind_controller_of(held), at.mind_controller);
  }
  EXPECT_GT(original->ai_houses_.size(), 0u);
  const Bytes bytes = save_match_file(*original, *data_, cfg, cast.save_frame);

  std::unique_ptr<World> loaded = build(cfg);
  save_match_spoil_tables(*loaded);
  std::string message;
  ASSERT_TRUE(save_match_load(*loaded, bytes, *data_, cfg, message)) << message;
  const Unit& held = loaded->units()[std::size_t(at.mind_held)];
  EXPECT_EQ(held.house, cast.mind);
  EXPECT_EQ(qv7engine::mind_controller_of(held), at.mind_controller);
  EXPECT_EQ(loaded->units()[std::size_t(at.mind_controller)].w7.controlled,
            std::vector<std::int32_t>{at.mind_held});
  save_match_expect_same(*loaded, *original, *data_, cfg, cast.save_frame, bytes);
  save_match_play_in_step(*original, *loaded, *data_, cast.save_frame, kFourEndFrame);
}

// ---- A match that fills every record the World saves ---------------------------------------

// The gorge fields: the Concord's people on the west upland, the Pact's easy computer player
// (the one that thinks about its teams soonest) on the east one. The match is small enough to
// reach its first teams in both builds; the sanitizer build plays a shorter stretch after the
// load.
constexpr int kFillSaveFrame = 2200;
constexpr int kFillWindow = 150;  // frames the save may wait for every record to be filled
const int kFillRun = qv7test::sanitized() ? 60 : 300;
// The start draw puts the first house on the east upland.
constexpr int kFillComputer = 0;
constexpr int kFillPeople = 1;
// The storm charges within the first half minute too, and the seal boat spreads its shots.
// Its flak bursts where it hits and throws shards at the enemies around; the spark trooper
// charges the arc pylons it stands beside.
constexpr const char* kFillRules =
    "\n[LightningStormSpecial]\nRechargeTime=0.5\n[HYD]\nDistributedFire=yes\n[FlakGun]"
    "\nProjectile=ShardBurst\n"
    "[ShardBurst]\nInviso=yes\nImage=none\nShrapnelWeapon=FlakShard\nShrapnelCount=3\n"
    "[SHK]\nSecondary=ChargeBolt\n[ChargeBolt]\nDamage=1\nROF=25\nRange=1.5\nProjectile="
    "Invisible\nWarhead=ChargeWH\n"
    "[ChargeWH]\nVerses=100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%\nElectricAssault="
    "yes\n";

class SaveFillMatch : public MatchSuite {
 protected:
  static void SetUpTestSuite() {
    MatchSuite::SetUpTestSuite();
    data_ = save_match_data(folder(), kGorgeFieldMapName, kFillRules);
    SkirmishConfig& cfg = data_->cfg;
    cfg = match_config(2, kGorgeFieldMapName);
    cfg.slots = {SkirmishSlot{1, 0, "Russians", -1, true, true, 2},
                 SkirmishSlot{0, 1, "Americans", -1, true, false, 1}};
    cfg.crates = true;
    cfg.session_seed = 7;
    for (const std::vector<qv7engine::UnitTypeDef>& roster : data_->rosters)
      data_->ai_roster.types.insert(data_->ai_roster.types.end(), roster.begin(), roster.end());
    data_->aimd = qv7engine::load_aimd_or_empty(folder());
    data_->ai_teams = true;
  }
  static void TearDownTestSuite() {
    data_.reset();
    MatchSuite::TearDownTestSuite();
  }

  // The match's World, with the map's usable area as the campaign runtime applies it.
  static std::unique_ptr<World> build() {
    std::unique_ptr<World> w = save_match_build(data_->cfg, *data_);
    const qv7assets::MixFile maps = qv7assets::MixFile::open_path(folder() + "multimd.mix");
    const qv7assets::MixEntry* e = maps.find(kGorgeFieldMapName);
    if (e == nullptr) throw std::runtime_error("the multiplayer archive lacks the gorge fields");
    const std::vector<std::uint8_t> text = maps.read(*e);
    const qv7engine::MapLocalSize area = qv7engine::parse_map_local_size(
        qv7assets::Ini::parse(std::string(text.begin(), text.end())));
    w->set_playfield(true, area.has_local, area.width, area.local_x, area.local_y, area.local_width,
                     area.local_height);
    // Entering structures is reported as a campaign's scripts hear of it.
    w->track_entered_ = true;
    // What the scene arms beside the launch: the crews that leave a wreck and the infantry's
    // own animation tables.
    const std::pair<const char*, const char*> crews[] = {{"AlliedCrew", "E1"},
                                                         {"SovietCrew", "E2"}};
    for (int side = 0; side < 2; ++side) {
      const std::string name = data_->rules->general_string(crews[side].first, crews[side].second);
      w->set_survivor_crew(side, qv7engine::resolve_combat_unit(*data_->rules, name).combat);
    }
    qv7engine::enable_live_infantry_anims(*w, *data_->ini, *data_->art_ini, kFillPeople);
    return w;
  }

  inline static std::unique_ptr<MatchData> data_;
};

// A structure of `type` for `owner` on a free dry spot near (x, y); its index.
int save_fill_structure(World& w, const MatchData& d, const char* type, int owner, int x, int y) {
  const int t = qv7engine::roster_index(d.buildings, type);
  const qv7engine::BuildingTypeDef& bt = d.buildings.types[std::size_t(t)];
  const qv7engine::Cellxy at = save_match_spot(w, x, y, bt.foundation_w, bt.foundation_h, 0);
  return w.add_building(t, at.x, at.y, bt.foundation_w, bt.foundation_h, owner, bt.strength,
                        bt.armor, 0.0, true, bt.sight,
                        d.rules->section_flag(type, "SpySat", false));
}

// A house's superweapon of `type` fired at a cell, as the player's click sends it.
void save_fill_special(World& w, int house, T type, qv7engine::Cellxy at) {
  Command c;
  c.type = qv7engine::EventType::SpecialPlace;
  c.house = std::int8_t(house);
  c.value = static_cast<std::int32_t>(type);
  c.cells = {std::int16_t(at.x), std::int16_t(at.y), -1, -1};
  qv7engine::apply_command(w, c, nullptr);
}

// Plays the gorge match to the frame of saving with every mechanic the save holds under way.
void play_fill_to_save(World& w, const MatchData& d, int save_frame) {
  const int P = kFillPeople, C = kFillComputer;
  const auto spawn = [&](const char* type, int owner, int x, int y) {
    return save_match_spawn(w, d, type, owner, {x, y});
  };
  // Ships are set down on the river itself.
  const auto sail = [&](const char* type, int owner, int x, int y) {
    w.add_combat_unit(x, y, owner, save_match_profile(d, type));
    return int(w.units_.size()) - 1;
  };
  const auto order = [&](int house, int unit, int mission, Target tarcom, Target navcom) {
    save_match_order(w, house, unit, mission, tarcom, navcom);
  };
  const int S = save_frame;
  // The people's base on the west upland: an atom pile powers four prism spires, an arc pylon
  // that a spark trooper charges, a signal mast for the paratroopers, a storm rod and a sky eye;
  // a dugout for a soldier to hold.
  save_fill_structure(w, d, "NANRCT", P, 17, 44);
  save_fill_structure(w, d, "ATESLA", P, 22, 46);
  save_fill_structure(w, d, "ATESLA", P, 22, 49);
  save_fill_structure(w, d, "ATESLA", P, 22, 52);
  save_fill_structure(w, d, "ATESLA", P, 25, 46);
  const int dugout = save_fill_structure(w, d, "NABNKR", P, 24, 38);
  save_fill_structure(w, d, "NARADR", P, 18, 52);
  save_fill_structure(w, d, "GAWEAT", P, 18, 56);
  const int pylon = save_fill_structure(w, d, "TESLA", P, 26, 40);
  {
    const qv7engine::Building& b = w.buildings_[std::size_t(pylon)];
    spawn("SHK", P, b.cell_x + 1, b.cell_y);
  }
  save_fill_structure(w, d, "GASPYSAT", P, 14, 52);
  // A neutral derrick for an engineer to take, registered as the scene registers a map's
  // derricks.
  const int derrick = save_fill_structure(w, d, "CAOILD", w.neutral_house(), 30, 52);
  {
    const qv7engine::BuildingTypeDef& t =
        d.buildings.types[std::size_t(w.buildings_[std::size_t(derrick)].type)];
    w.register_tech_income(derrick, int(d.rules->section_double(t.name, "ProduceCashAmount", 0)),
                           int(d.rules->section_double(t.name, "ProduceCashDelay", 0)));
  }
  // The computer player's barracks and tank shop let it raise teams at its first thought; its
  // haze mast hides its base from the people.
  for (const char* type : {"NAPOWR", "NAHAND", "NAWEAP", "NAREFN", "NAPOWR", "GAGAP"})
    save_fill_structure(w, d, type, C, 58, 56);
  // Two tanks for the high bridge's deck, a soldier for the dugout, a gunner for the mule, a
  // spy to disguise himself as the computer player's soldier.
  const int deck = spawn("APOC", P, 32, 37);
  const int deck_mate = spawn("MTNK", P, 32, 38);
  const int guard = spawn("E1", P, 26, 42);
  const int mule = spawn("FV", P, 28, 48);
  const int gunner = spawn("E1", P, 28, 50);
  const int mask = spawn("SPY", P, 30, 42);
  const int decoy = spawn("E2", C, 54, 66);
  // On the river: the deck ship, the seal boat (its shots spread, its shards fly) and a skiff
  // that fetches the match's crate, which lies on the water.
  const int fleet = sail("CARRIER", P, 40, 52);
  sail("HYD", P, 40, 46);
  const int skimmer = sail("DEST", P, 40, 56);
  // The ash walker deploys far from everyone else; the mind caller, the crawler's host and the
  // rocket sled's mark stand on the upland's south end.
  const int ash = spawn("DESO", P, 16, 38);
  const int mind = spawn(kCampaignMindControllers[kMindSide], P, 22, 58);
  const int host = spawn("MTNK", P, 28, 54);
  const int mark = spawn("MTNK", P, 33, 60);
  const int wrench = spawn("ENGINEER", P, 28, 51);
  const int lancer = spawn("GGI", P, 26, 36);
  // A post the halberdier's rockets take long to bring down: one of them is always in flight.
  const int post = save_fill_structure(w, d, "NAPOWR", C, 31, 32);
  int prey = -1, thrall = -1, sled = -1, skiff = -1;
  for (int f = 1; f <= S; ++f) {
    if (f == 2) {
      order(P, deck, kMissionMove, Target{}, Target::cell(40, 37));
      order(P, deck_mate, kMissionMove, Target{}, Target::cell(38, 37));
      order(P, guard, qv7engine::kMissionEnter, Target::building(dugout), Target{});
      order(P, gunner, qv7engine::kMissionEnter, Target::unit(w, mule), Target{});
      order(P, mask, kMissionAttack, Target::unit(w, decoy), Target{});
      order(P, wrench, qv7engine::kMissionCapture, Target::building(derrick), Target{});
      for (const qv7engine::Crate& c : w.crates_)
        if (c.cell_x >= 0)
          order(P, skimmer, kMissionMove, Target{}, Target::cell(c.cell_x, c.cell_y));
    }
    // Soldiers that bring down a costly fuse carrier are promoted at once.
    if (f == S - 300) {
      const int fuse = spawn("CIVAN", C, 29, 30);
      for (int k = 0; k < 3; ++k)
        order(P, spawn("E1", P, 25 + k, 29), kMissionAttack, Target::unit(w, fuse), Target{});
    }
    // Called this early, the drop plane is over its zone between two jumps at the save, and the
    // storm still rages.
    if (f == S - 262) save_fill_special(w, P, T::ParaDrop, {36, 46});
    if (f == S - 250) save_fill_special(w, P, T::LightningStorm, {38, 20});
    if (f == S - 200) {
      Command c = qv7engine::make_whom(w, qv7engine::EventType::Deploy, {ash});
      c.house = std::int8_t(P);
      qv7engine::apply_command(w, c, nullptr);
    }
    if (f == S - 150) {
      prey = spawn("HTNK", C, 43, 48);
      // Rafts beside the seal boat.
      sail("SAPC", C, 40, 43);
      sail("SAPC", C, 39, 43);
      thrall = spawn("HTNK", C, 25, 58);
      sled = spawn("V3", C, 43, 60);
      order(P, mind, kMissionAttack, Target::unit(w, thrall), Target{});
      order(P, lancer, kMissionAttack, Target::building(post), Target{});
    }
    if (f == S - 100)
      order(C, spawn("DRON", C, 31, 54), kMissionAttack, Target::unit(w, host), Target{});
    if (f == S - 40) order(P, fleet, kMissionAttack, Target::unit(w, prey), Target{});
    if (f == S - 30) order(C, sled, kMissionAttack, Target::unit(w, mark), Target{});
    if (f == S - 15) {
      const int porpoise = sail("DLPH", P, 40, 60);
      skiff = sail("SQD", C, 40, 63);
      order(P, porpoise, kMissionAttack, Target::unit(w, skiff), Target{});
    }
    // A tank that drives at the spires as the save nears: they charge and lend their beams.
    if (f == S - 1) spawn("HTNK", C, 27, 47);
    save_match_frame(w, d);
    save_match_take_over(w, mind);
  }
}

// What this skirmish leaves at its defaults, by name, and why.
const std::vector<std::string> kFillLeftAtDefaults = {
    // Switches, counters and scalars whose default is what this set-up plays with.
    "ally_reveal_",
    "fog_of_war_",
    "short_game_",
    "winning_team_",
    "allies_allowed_",
    "ally_change_allowed_",
    "game_over_",
    "observer_reveal_",
    "victory_defeats_seen_",
    "aircraft_any_",
    "repair_sell_any_",
    "garrison_shots_",
    "proj_accum_",
    // Rules the folder leaves at the built-in values (the repair and sell rules write them out:
    // RepairPercent=15%, AlliedSurvivorDivisor=500).
    "repair_rules_",
    "proj_rules_",
    "loco_rules_",
    "ore_value_ore_",
    "ore_value_gems_",
    "no_c4_types_",
    "infantry_blink_disguise_",
    // Set only by the campaign runtime: its houses' handicaps, repair delays, IQ and passivity, its
    // team scripts' orders and flags, its production demands and superweapon quarries.
    "handicap_set_",
    "handicap_fp_",
    "handicap_rof_",
    "house_repair_delay_",
    "house_repair_clock_",
    "house_iq_",
    "passive_houses_",
    "player_orders_",
    "campaign_team_flags_",
    "ai_demand_ids_",
    "ai_demand_counts_",
    "sw_quarry_",
    // The map has no walls and no ore-spawning terrain, which the scene's map dressing would lay.
    "wall_leak_",
    "crush_wall_",
    "wall_ov_type_",
    "wall_ov_types_",
    "wall_ov_stage_",
    "w6_wall_kills_",
    "crush_grid_",
    "crush_leak_",
    "ore_.mines_",
    // Emptied by the step that reads it, within the frame.
    "w7_hits_",
    // Not brought about by this match: infiltrated radar and barracks, alliances.
    "blackout_frames_",
    "produced_veteran_",
    "ally_pairs_",
};

TEST_F(SaveFillMatch, AMatchThatFillsEveryRecordSavesLoadsAndPlaysOnInStep) {
  const SkirmishConfig& cfg = data_->cfg;
  std::unique_ptr<World> original = build();
  play_fill_to_save(*original, *data_, kFillSaveFrame);
  // The last stretch's states come and go: the save is made at the first frame from here on at
  // which all of them are under way at once.
  int frame = kFillSaveFrame;
  std::vector<std::string> empty = save_unfilled(*original, kFillLeftAtDefaults);
  while (!empty.empty() && frame < kFillSaveFrame + kFillWindow) {
    save_match_frame(*original, *data_);
    ++frame;
    empty = save_unfilled(*original, kFillLeftAtDefaults);
  }
  ASSERT_TRUE(empty.empty()) << "left empty at frame " << frame << ": " << save_fill_names(empty);
  const Bytes bytes = save_match_file(*original, *data_, cfg, frame);

  std::unique_ptr<World> loaded = build();
  save_match_spoil_tables(*loaded);
  std::string message;
  ASSERT_TRUE(save_match_load(*loaded, bytes, *data_, cfg, message)) << message;
  save_match_expect_same(*loaded, *original, *data_, cfg, frame, bytes);
  save_match_play_in_step(*original, *loaded, *data_, frame, frame + kFillRun);
}

}  // namespace save_match_test
