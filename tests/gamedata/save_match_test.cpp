// A saved match on the game folder: a skirmish with computer players, armed as the in-game
// scene arms it, is saved at frame 1,500 while a tank turns, a rocket cruises, a drop plane is
// between two jumps with a paratrooper under its chute and a deck ship has its craft out; the
// four-house match also holds a unit under a mind controller. The save is loaded into a World
// built from the same set-up, and both play on to frame 3,000 in step: equal sync hashes and
// saved states every frame. Saving the loaded World gives the same bytes, and a save cut short
// or with a byte changed is refused without touching the World it was meant for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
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
#include "engine/world/flight.h"
#include "engine/world/group_move.h"
#include "engine/world/mind_control.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/rocket.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/superweapon.h"
#include "engine/world/world.h"
#include "game/ability_wiring.h"
#include "game/depth_setup.h"
#include "game/game_data_access.h"
#include "game/map_bundle.h"
#include "game/p5_features.h"
#include "game/skirmish_launch.h"
#include "game/superweapon_rules.h"
#include "game/terrain_arming.h"
#include "game/unit_resolve.h"
#include "game/w5_wiring.h"
#include "game/real_play.h"
#include "tests/gamedata/campaign_teams_map.h"
#include "tests/gamedata/econ_wiring.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/match_step.h"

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
#if defined(QV7_SANITIZED)
constexpr int kEndFrame = kSaveFrame + 150;
constexpr int kFourSaveFrame = 750;
constexpr int kFourEndFrame = kFourSaveFrame + 150;
#else
constexpr int kEndFrame = 3000;
constexpr int kFourSaveFrame = kSaveFrame;
constexpr int kFourEndFrame = kEndFrame;
#endif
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
};

class SaveMatch : public MatchSuite {
 protected:
  static void SetUpTestSuite() {
    MatchSuite::SetUpTestSuite();
    data_ = load();
  }
  static void TearDownTestSuite() {
    data_.reset();
    MatchSuite::TearDownTestSuite();
  }

  static std::unique_ptr<MatchData> load() {
    auto d = std::make_unique<MatchData>();
    d->ini = std::make_unique<qv7assets::Ini>(
        qv7assets::Ini::parse(rules_ini() + kSaveFastMode + campaign_mind_controller_sections(kMindSide)));
    d->art_ini = std::make_unique<qv7assets::Ini>(qv7engine::load_ini_from_qv7md(folder(), "artmd.ini"));
    d->rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*d->ini));
    d->art = std::make_unique<qv7assets::Art>(qv7assets::Art::load(*d->art_ini));
    d->main = std::make_unique<qv7assets::MixFile>(
        qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive));
    d->assets = std::make_unique<qv7engine::Assets>(
        qv7engine::load_assets(folder(), *d->main, {"multimd.mix", 0, kEightMapName}));
    d->unit_art.e1 = qv7engine::resolve_combat_unit(*d->rules, "E1");
    d->unit_art.e2 = qv7engine::resolve_combat_unit(*d->rules, "E2");
    d->buildings = launch_building_assets(battle());
    d->rosters = {econ_unit_roster(battle(), "Americans"), econ_unit_roster(battle(), "Russians")};
    for (std::vector<qv7engine::UnitTypeDef>& roster : d->rosters)
      for (qv7engine::UnitTypeDef& u : roster) u.combat = qv7engine::resolve_combat_unit(*d->rules, u.name).combat;
    d->table = qv7engine::rp_superweapon_table(d->buildings, *d->rules);
    d->nuke = qv7engine::resolve_superweapon(*d->rules);
    d->cfg = config(kHouses);
    return d;
  }

  // Even slots are people of the Concord, odd slots computer players of the Pact.
  static SkirmishConfig config(int houses) {
    SkirmishConfig cfg;
    for (int i = 0; i < houses; ++i)
      cfg.slots.push_back(SkirmishSlot{i % 2, i, i % 2 == 0 ? "Americans" : "Russians", -1, true, i % 2 == 1, 1});
    cfg.unit_count = 4;
    cfg.credits = 10000;
    cfg.use_map_file = true;
    cfg.map_file = kEightMapName;
    return cfg;
  }

  // The match's World as the scene builds it from the set-up, before any frame.
  static std::unique_ptr<World> build(const SkirmishConfig& cfg) {
    MatchData& d = *data_;
    auto world = std::make_unique<World>(
        qv7engine::launch_skirmish(cfg, *d.assets, d.unit_art, d.buildings, *d.rules, d.ini.get(), nullptr));
    World& w = *world;
    w.set_session_seed(cfg.session_seed);
    w.enable_projectiles(qv7engine::resolve_projectile_rules(*d.rules));
    qv7engine::depth_arm_rules(w, *d.rules);
    qv7engine::w5_arm_combat(w, *d.rules, &d.assets->map, &d.assets->theater);
    for (int h = 0; h < int(cfg.slots.size()); h += 2)
      if (!w.ai_enabled(h)) w.enable_player_economy(h, w.take_income(h));
    qv7engine::wire_abilities(w, *d.rules, *d.ini);
    qv7engine::wire_w5(w, d.buildings, *d.rules, *d.ini, *d.art_ini);
    qv7engine::enable_p5_features(w, *d.rules, d.buildings, cfg, d.rosters);
    qv7engine::rp_wire_buildings(w, d.buildings, *d.rules, d.table);
    qv7engine::rp_register_spawn_types(w, *d.rules, {&d.rosters[0], &d.rosters[1]});
    return world;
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
  w.set_unit_owner(taken, c.owner);
  qv7engine::mind_controller_of(w.units_[std::size_t(taken)]) = controller;
  c.w7.held_units.push_back(taken);
  c.target_unit = -1;
  c.attack_ordered = false;
}

// Plays the match to the frame of saving as its players do, and reports what is under way.
AtSave play_to_save(World& w, const MatchData& d, const SaveMatchCast& cast) {
  std::vector<qv7engine::Cellxy> start(std::size_t(cast.houses), {-1, -1});
  for (std::size_t i = 0; i < w.units().size(); ++i)
    if (w.is_mcv(int(i))) start[std::size_t(w.units()[i].owner)] = {w.units()[i].cell_x, w.units()[i].cell_y};
  const qv7engine::Cellxy lake{kLake, kLake};
  const auto profile = [&](const char* type) {
    const qv7engine::ResolvedUnit r = qv7engine::resolve_combat_unit(*d.rules, type);
    qv7engine::UnitCombat c = r.combat;
    c.rot = d.rules->rot(type);
    if (d.rules->is_vehicle(type)) {
      c.vehicle = true;
      c.has_turret = d.rules->has_turret(type);
    }
    c.speed = qv7engine::unit_move_speed(r.speed);
    c.psionic_weapon = d.rules->section_flag(d.rules->weapon_warhead(d.rules->primary(type)), "MindControl", false);
    return c;
  };
  const auto spawn = [&](const char* type, int owner, qv7engine::Cellxy near) {
    const std::vector<qv7engine::Cellxy> free =
        qv7engine::nearest_free_cells(near, 1, w.passable_, w.grid_w_, w.grid_h_, w.occ_);
    w.add_combat_unit(free.at(0).x, free.at(0).y, owner, profile(type));
    return int(w.units().size()) - 1;
  };
  const auto order = [&](int house, int unit, int mission, Target tarcom, Target navcom) {
    Command c = qv7engine::make_mega(w, {unit}, std::int8_t(mission), tarcom, navcom);
    c.house = std::int8_t(house);
    qv7engine::apply_command(w, c, nullptr);
  };

  // The mast's house is granted paratroopers; the fleet's has a deck ship in the lake and a
  // rocket sled; the tank's house a tank that will turn about.
  const int mast_type = econ_type_index(d.buildings, "NARADR");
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
    if (f == save_frame) facing_before = w.units()[std::size_t(tank)].facing;
    save_match_frame(w, d);
    if (mind >= 0) save_match_take_over(w, mind);
  }
  at.turning = w.units()[std::size_t(tank)].facing != facing_before;
  for (const Unit& u : w.units()) {
    if (!u.alive_not_dying()) continue;
    at.rocket_flying = at.rocket_flying || (u.type_name == "V3ROCKET" && u.flight_state != qv7engine::kFlightGrounded);
    at.drop_plane = at.drop_plane || u.type_name == "PDPLANE";
    at.rocket_cruising = at.rocket_cruising || (u.type_name == "V3ROCKET" && u.flight_state != qv7engine::kFlightGrounded &&
                                                u.an.rocket.phase == qv7engine::kRocketCruise);
    at.between_jumps = at.between_jumps || (u.type_name == "PDPLANE" && u.an.dropping && u.an.para_count > 0);
    at.trooper_falling = at.trooper_falling || u.an.para_fall > 0;
  }
  at.craft_out = w.units()[std::size_t(deck)].an.spawn_out > 0;
  // The beam takes the first enemy it reaches, the quarry it was sent to or one that came nearer.
  if (mind >= 0) {
    const Unit& controller = w.units()[std::size_t(mind)];
    if (controller.alive_not_dying() && controller.w7.held_units.size() == 1) {
      at.mind_controller = mind;
      at.mind_held = controller.w7.held_units[0];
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
    EXPECT_EQ(held.owner, cast.mind);
    EXPECT_EQ(qv7engine::mind_controller_of(held), at.mind_controller);
  }
  EXPECT_GT(original->ai_houses_.size(), 0u);
  const Bytes bytes = save_match_file(*original, *data_, cfg, cast.save_frame);

  std::unique_ptr<World> loaded = build(cfg);
  save_match_spoil_tables(*loaded);
  std::string message;
  ASSERT_TRUE(save_match_load(*loaded, bytes, *data_, cfg, message)) << message;
  const Unit& held = loaded->units()[std::size_t(at.mind_held)];
  EXPECT_EQ(held.owner, cast.mind);
  EXPECT_EQ(qv7engine::mind_controller_of(held), at.mind_controller);
  EXPECT_EQ(loaded->units()[std::size_t(at.mind_controller)].w7.held_units, std::vector<std::int32_t>{at.mind_held});
  save_match_expect_same(*loaded, *original, *data_, cfg, cast.save_frame, bytes);
  save_match_play_in_step(*original, *loaded, *data_, cast.save_frame, kFourEndFrame);
}

}  // namespace save_match_test
