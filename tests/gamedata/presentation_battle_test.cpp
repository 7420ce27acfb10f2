// A battle on the gorge, dressed and lit, with a tank crossing the low bridge, observed by a
// presentation set up from the synthetic game folder: the presentation's decisions come out the
// same every run, and watching leaves the World exactly as it would be without a watcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/commands/apply_command.h"
#include "engine/commands/command.h"
#include "engine/save/sync_hash.h"
#include "engine/world/mind_control.h"
#include "engine/world/mission.h"
#include "engine/world/world.h"
#include "game/presentation/audio_system.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "game/presentation/presentation.h"
#include "game/paint/shroud_pass.h"
#include "game/paint/unit_painter.h"
#include "render/fnt_text.h"
#include "render/local_house.h"
#include "render/obj_bars.h"
#include "render/pres_layers.h"
#include "render/pres_light.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_log.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/gorge_world.h"
#include "tests/fixtures/log_capture.h"

namespace presentation_battle_test {

using namespace qv7gamedata;
using qv7engine::World;

// Fights a scripted battle with and without a presentation looking on and compares the results. On
// each frame the fight steps the World, applies the scripted events, drains the event queues and,
// when watched, feeds the presentation and tallies its effects. It returns the decision log and a
// hash of the World, so that watched runs can be held against each other and against an unwatched
// one. Two smaller tests set up a presentation directly. The log and its switch, the local house
// and the layer pointers are globals, so each run has to set them first and clear the pointers
// before their targets go.
constexpr int kBattleFrames = 600;
// How long the dream caller holds a unit before it lets it go.
constexpr int kMindHeldFrames = 60;

// What one run leaves behind. The digest is meaningful for every run, while the tallies below are
// raised only in a watched one.
struct Watched {
  std::vector<std::string> trace;
  std::map<std::string, std::int32_t> counts;
  std::uint64_t digest = 0;
  // Sums over all frames of the effects present on each: a beam that lasts 10 frames adds 10. They
  // tell some from none and are not a number of separate effects.
  std::size_t beams = 0, anims = 0, systems = 0, trails = 0, debris = 0;
  std::size_t decks = 0;  // pieces of the low bridge in the map's dressing
  int crowned = 0;        // frames on which a unit taken over wore the crown
  int linked = 0;         // frames on which a control line showed
  int flashes = 0;        // frames on which the flash of a fresh capture played
  int on_low_bridge = 0;  // frames on which a unit stood on the low bridge's planks, drawn over them
};

class PresentationBattle : public MatchSuite {
 protected:
  static void SetUpTestSuite() {
    MatchSuite::SetUpTestSuite();
    qv7engine::set_install_dir(folder());
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
    assets_ = std::make_unique<GorgeAssets>(load_gorge_assets());
  }
  static void TearDownTestSuite() {
    assets_.reset();
    qv7engine::reset_asset_fs();
    MatchSuite::TearDownTestSuite();
  }

  // The battle's structure types, in the order the battle registers them.
  static std::vector<qv7engine::BuildingTypeDef> structure_types() {
    std::vector<qv7engine::BuildingTypeDef> types;
    // Each type is added where it first appears and skipped afterwards, so a base listing A, B, A
    // gives A, B. A sorted container would lose that order.
    for (const GorgeBattlePlace& b : kGorgeStrongBase) {
      bool known = false;
      for (const auto& t : types) known = known || t.name == b.type;
      if (!known) types.push_back(battle_building_type(battle(), b.type));
    }
    return types;
  }

  // What the battle adds to the fighting, the same in every run: a raid on the base, a
  // structure taken by the enemy, a nuclear missile launched and detonated, and a span of the
  // low bridge destroyed and then repaired.
  static void script_base_events(World& w, const GorgeBattle& b, int frame, int& span) {
    // The cell lies in the second water column and the second row of the bridge, the same row
    // along which the tank is sent across.
    const int bx = kGorgeWaterFirst + 1, by = kGorgeLowBridgeFirstRow + 1;
    // The overlay is read before it is overwritten, because frame 360 puts this very value back.
    // It has to survive the 60 frames between the two calls, so the caller owns span and starts it
    // at -1, which means that there is nothing to restore.
    if (frame == 300) {
      span = w.bridge_overlay_at(bx, by);
      w.set_bridge_cell(bx, by, 100);
    }
    if (frame == 360 && span >= 0) w.set_bridge_cell(bx, by, span);
    // The bridge events above need no structures. Those below use the first two, so a battle with
    // fewer leaves here.
    if (b.buildings.size() < 2) return;
    qv7engine::Building& first = w.buildings_[std::size_t(b.buildings[0])];
    // Each hit takes a tenth of the full strength, in whole numbers: with a maximum of 1000 the
    // two take 200 together. The strength is written directly, so the raid falls on the same
    // frames in every run.
    if (frame == 120 || frame == 125) first.strength -= first.max_strength / 10;
    // The second structure changes hands, so that the first remains the one raided and struck by
    // the missile.
    if (frame == 200) w.buildings_[std::size_t(b.buildings[1])].house = GorgeBattle::kWeakHouse;
    if (frame == 260) {
      // The launch and then the detonation are queued on the same frame, both at the first
      // structure's cell. Only the events are added here; no weapon is fired by this code.
      w.an_.sw_events.push_back(
          {1, 3, GorgeBattle::kWeakHouse, 1, first.cell_x, first.cell_y, 40, 40});
      w.an_.sw_events.push_back(
          {2, 5, GorgeBattle::kWeakHouse, 1, first.cell_x, first.cell_y, -1, -1});
    }
  }

  // The pairs of controller and unit held, as the match hands them to the presentation.
  static std::vector<std::pair<int, int>> mind_control_pairs(const World& w) {
    // A pair is the controller's index and then the held unit's: unit 7 holding 9 and 12 gives (7,
    // 9) and (7, 12). Walking the units in order makes the list the same in every run.
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t k = 0; k < w.units_.size(); ++k)
      for (const std::int32_t c : w.units_[k].w7.controlled) pairs.emplace_back(int(k), c);
    return pairs;
  }

  // The skirmish World only marks whom the dream caller's beam hit; here, as a match's mind
  // control does, the mark takes the unit over, and the caller lets it go after a while.
  static void script_mind_control(World& w, int caller, int frame, int& taken_at) {
    qv7engine::Unit& d = w.units_[std::size_t(caller)];
    const int c = d.w7.psionic_target;
    // The mark is cleared on every call, even if it cannot be acted on, so a hit made while the
    // caller already holds a unit is not saved up for later.
    d.w7.psionic_target = -1;
    std::vector<std::int32_t>& held = d.w7.controlled;
    // A unit taken on frame 200 is let go on frame 260, or earlier if the caller dies. taken_at
    // counts only while something is held.
    if (!held.empty() && (frame - taken_at >= kMindHeldFrames || !d.alive_not_dying())) {
      const int u = held.front();
      held.clear();
      // The link is recorded at both ends and both must be cleared. With this one left set, the
      // check for an existing controller below would keep the unit from ever being taken again.
      qv7engine::mind_controller_of(w.units_[std::size_t(u)]) = -1;
      // Only the Concord's units are ever taken.
      if (w.units_[std::size_t(u)].alive_not_dying()) w.set_unit_owner(u, GorgeBattle::kStrongHouse);
      // Leaving here keeps a release and a new capture from falling on the same frame.
      return;
    }
    // Without a hit the mark is -1, so validity is tested before it is used as an index below.
    if (!held.empty() || !d.alive_not_dying() || !w.valid_unit(c)) return;
    const qv7engine::Unit& t = w.units_[std::size_t(c)];
    // The target has to be alive, of another house and free: a unit that already has a controller
    // is not taken from it.
    if (!t.alive_not_dying() || t.house == d.house || qv7engine::mind_controller_of(t) >= 0) return;
    // Three records have to agree after a capture: the unit's owner, the controller noted in the
    // unit, and the caller's list, from which the pairs for the presentation are made.
    w.set_unit_owner(c, d.house);
    qv7engine::mind_controller_of(w.units_[std::size_t(c)]) = caller;
    held.push_back(c);
    taken_at = frame;
  }

  // Plays one battle from set-up to the last frame. The flag decides only whether the presentation
  // is initialised and fed; the World gets the same orders, steps and scripted events either way,
  // so its digest must not depend on it.
  static Watched fight(bool watch) {
    World w(*assets_->map);
    set_up_gorge_world(w, *assets_->map, *assets_->theater);
    GorgeBattle b = set_up_gorge_battle(w, battle());
    // The Pact brings a dream caller into its line.
    qv7engine::UnitCombat caller_profile = battle_unit_combat(battle().rules, "DREM");
    caller_profile.psionic_weapon = true;
    w.add_combat_unit(30, 50, GorgeBattle::kWeakHouse, caller_profile);
    // New units go to the end of the list, so the last index is the caller's. An index stays good
    // when the tank is added below, where a pointer into the list might not.
    const int caller = int(w.units_.size()) - 1;
    int taken_at = 0;
    // A Concord tank on the gorge's west floor crosses the low bridge to the east floor.
    w.add_combat_unit(kGorgeWestFloor, kGorgeLowBridgeFirstRow + 1, GorgeBattle::kStrongHouse,
                      battle_unit_combat(battle().rules, "MTNK"));
    const int crosser = int(w.units_.size()) - 1;
    w.enable_projectiles(qv7engine::ProjectileRules{});
    // Sends a group to the cell on which the other side's first unit stands now. The target is the
    // cell and not the unit, so the order does not follow that unit when it moves. The list of
    // enemies must not be empty.
    auto attack_move = [&](const std::vector<int>& units, const std::vector<int>& enemies, int house) {
      const qv7engine::Unit& e = w.units_[size_t(enemies.front())];
      qv7engine::Command c = qv7engine::make_mega(w, units, 29, qv7engine::Target{},
                                                  qv7engine::Target::cell(e.cell_x, e.cell_y));
      c.house = house;
      qv7engine::apply_command(w, c, nullptr);
    };
    attack_move(b.strong_units, b.weak_units, GorgeBattle::kStrongHouse);
    attack_move(b.weak_units, b.strong_units, GorgeBattle::kWeakHouse);
    // The dream caller goes for the first Pikeman.
    qv7engine::Command take = qv7engine::make_mega(w, {caller}, qv7engine::kMissionAttack,
                                                   qv7engine::Target::unit(w, b.strong_units[3]), qv7engine::Target{});
    take.house = GorgeBattle::kWeakHouse;
    qv7engine::apply_command(w, take, nullptr);
    qv7engine::Command cross = qv7engine::make_mega(
        w, {crosser}, qv7engine::kMissionMove, qv7engine::Target{},
        qv7engine::Target::cell(kGorgeEastFloor, kGorgeLowBridgeFirstRow + 1));
    cross.house = GorgeBattle::kStrongHouse;
    qv7engine::apply_command(w, cross, nullptr);

    qv7engine::BuildingAssets buildings;
    buildings.types = structure_types();
    buildings.loaded = true;
    qv7engine::AudioSystem audio;
    std::vector<qv7engine::UnitTypeDef> units;
    for (const char* name : {"MTNK", "E1", "HTNK", "FLAKT", "E2", "DREM"}) {
      qv7engine::UnitTypeDef t;
      t.name = name;
      units.push_back(t);
    }
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");

    // The cues are given from the local player's side, so it is the Concord's base, structures and
    // units whose losses are expected in the trace.
    qv7engine::g_local_house = GorgeBattle::kStrongHouse;
    // The log is emptied before it is switched on, so that lines from an earlier run cannot enter
    // the trace. It is on in the unwatched run too, which gives that run's empty trace its
    // meaning.
    qv7engine::g_pres_log.clear();
    qv7engine::g_pres_log_on = true;
    Watched out;
    // The map dressed and lit as a match dresses it, under the watcher's eyes only.
    qv7engine::PresMap dressing;
    qv7engine::PresLight light;
    if (watch) {
      const qv7assets::MapFile& map = *assets_->map;
      qv7fixtures::capture_log();
      light.load(map.ini, qv7assets::Palette{});
      dressing.load(main, map.ini, *battle().rules_ini, *battle().art_ini, map);
      qv7fixtures::captured_log();
      qv7engine::g_map_dressing = &dressing;
      qv7engine::g_light = &light;
      out.decks = dressing.decks_.size();
    }
    {
      // The presentation has a block of its own, so that it is gone before the global pointers are
      // cleared and before the dressing and light, declared outside, are destroyed. Unwatched, it
      // exists but is never initialised.
      auto p = std::make_unique<qv7engine::Presentation>();
      if (watch) {
        qv7fixtures::capture_log();
        p->init(folder(), main, &audio, false, battle().rules, *battle().rules_ini, *battle().art_ini, {&units},
                0);
        qv7fixtures::captured_log();
      }
      const qv7engine::ProductionQueues queues;
      const qv7engine::InputActions actions;
      const qv7engine::Camera camera{900, -1000};
      qv7engine::PainterInput input;
      int span = -1;
      for (int f = 0; f < kBattleFrames; ++f) {
        // The World steps first, then the scripts act, and only then are the events taken, so the
        // watcher sees a frame's events and scripted changes on that same frame. The 600 steps of
        // 1/15 second make 40 seconds.
        w.step(1.0 / 15.0);
        script_base_events(w, b, f, span);
        script_mind_control(w, caller, f, taken_at);
        // The queues are drained in the unwatched run as well. Events left to pile up there would
        // be a difference between the runs that has nothing to do with watching. The projectile
        // events are kept in a local because two calls below need them.
        const std::vector<qv7engine::ProjectileEvent> events = w.take_projectile_events();
        const std::vector<World::VetEvent> promoted = w.take_vet_events();
        const std::vector<World::CrateEvent> crates = w.take_crate_events();
        const std::vector<World::AbilityEvent> abilities = w.take_ability_events();
        const std::vector<World::GarrisonEvent> garrisons = w.take_garrison_events();
        if (watch) {
          p->logic_tick(w, buildings, 0, events);
          // The flags are built afresh on each frame, one for each unit in the World, since the
          // number of units may change during the fight.
          input.selected.assign(w.units_.size(), 0);
          for (const int u : b.strong_units)
            if (std::size_t(u) < input.selected.size()) input.selected[std::size_t(u)] = 1;
          p->observe_selection(input);
          // The pairs are gathered after the script has run, so a capture or release made on this
          // frame is shown at once.
          p->observe_mind_control(w, mind_control_pairs(w));
          // Adds one for each crowned unit. The type is tested before its name is read, as an
          // animation may have none.
          for (const auto& [u, anim] : p->fx_.attached) out.crowned += anim.type && anim.type->name == "MINDCROWN";
          out.linked += !p->fx_.links.empty();
          // A frame adds at most 1 here, however many living units stand on the planks.
          out.on_low_bridge += std::any_of(w.units_.begin(), w.units_.end(), [&](const qv7engine::Unit& u) {
            return u.alive_not_dying() && qv7engine::pres_on_low_bridge(w, u);
          });
          for (const auto& a : p->fx_.anims) out.flashes += a.type && a.type->name == "DREMCNTL";
          p->update(1.0 / 15.0, w, queues, buildings, 5000, actions, camera, 1280, 720, promoted, events);
          p->on_world_events(w, buildings, crates, abilities, garrisons);
          // The tallies are taken after the last call to the presentation, so effects begun on
          // this frame are included.
          out.beams += p->fx_.beams.size();
          out.anims += p->fx_.anims.size();
          out.systems += p->effects_.systems_.size();
          out.trails += p->effects_.line_trails_.size();
          out.debris += p->effects_.debris_.size() + p->effects_.voxel_debris_.size();
        }
        // The fire events stay in the World until the presentation has had its turn. The mark of
        // those seen goes back to 0 together with the list, since a mark left from the emptied
        // list would not fit the next one.
        w.take_fire_events();
        p->fire_seen_ = 0;
      }
      out.counts = p->event_counts_;
    }
    // Both pointers lead to locals of this function, so they must not outlast it.
    qv7engine::g_map_dressing = nullptr;
    qv7engine::g_light = nullptr;
    // The decisions, without the music lines, which carry how long a track took to set up.
    for (const std::string& line : qv7engine::g_pres_log)
      if (line.find(" music ") == std::string::npos) out.trace.push_back(line);
    // The hash covers the World after the last frame, so a presentation that changed hashed state
    // at any time would show up as a different digest.
    out.digest = qv7engine::save::world_sync_hash(w, nullptr);
    qv7engine::g_pres_log_on = false;
    qv7engine::g_pres_log.clear();
    return out;
  }

  inline static std::unique_ptr<GorgeAssets> assets_;
};

TEST_F(PresentationBattle, TheSameTraceEveryRunAndTheWorldUntouched) {
  const Watched first = fight(true);
  const Watched second = fight(true);
  const Watched unwatched = fight(false);
  EXPECT_EQ(second.trace, first.trace);
  EXPECT_EQ(second.counts, first.counts);
  EXPECT_EQ(first.digest, unwatched.digest);
  EXPECT_EQ(second.digest, unwatched.digest);
  EXPECT_TRUE(unwatched.trace.empty());
  EXPECT_GT(first.decks, 0u) << "the low bridge is part of the dressed map";
  EXPECT_GT(first.on_low_bridge, 0) << "a tank crosses the low bridge and is drawn over its planks";

  // The battle shows what its weapons and warheads name.
  EXPECT_GT(first.anims, 0u) << "warhead animations";
  EXPECT_GT(first.beams, 0u) << "the spires' house-coloured lasers";
  EXPECT_GT(first.trails, 0u) << "shells leave line trails";
  EXPECT_GT(first.systems, 0u) << "damaged units smoke";
  // Finds a fragment anywhere in a line, so what stands before it in the log does not matter. The
  // spaces around some fragments keep them from matching inside a longer word.
  auto traced = [&](std::string_view what) {
    for (const std::string& l : first.trace)
      if (l.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(traced(" fx impact ")) << "impacts are traced";
  EXPECT_TRUE(traced(" fx particles ")) << "particle systems are traced";
  EXPECT_TRUE(traced(" sound ")) << "sounds are traced";
  EXPECT_TRUE(traced(" (die)")) << "the unit effects pass sounds deaths";
  EXPECT_TRUE(traced("EVA_OurBaseIsUnderAttack")) << "the raid on the base";
  EXPECT_TRUE(traced("EVA_BuildingCaptured")) << "the structure taken";
  EXPECT_TRUE(traced("EVA_NuclearMissileLaunched")) << "the missile";
  EXPECT_TRUE(traced("fx superweapon ")) << "and its detonation";
  EXPECT_TRUE(traced("EVA_BridgeRepaired")) << "the bridge mended without a hut in the match";
  EXPECT_TRUE(traced(" (report)")) << "and the units' shots";
  EXPECT_TRUE(traced("sound VehicleEngine (working)")) << "the power plants hum";
  EXPECT_TRUE(traced("sound ArcShot (mind control)")) << "the dream caller takes a unit of ours";
  EXPECT_TRUE(traced("sound InfantrySelect (mind cleared)")) << "and lets it go";
  // Looking up a name that was never counted throws, so an event that did not happen fails the
  // test as well.
  EXPECT_GT(first.counts.at("mind control"), 0);
  EXPECT_GT(first.counts.at("mind cleared"), 0);
  EXPECT_GT(first.crowned, 0) << "the unit taken over wears the crown";
  EXPECT_GT(first.linked, 0) << "tied to its controller by a line";
  EXPECT_GT(first.flashes, 0) << "a capture in sight flashes";
}

TEST_F(PresentationBattle, AUnitTakenOverWearsTheFoldersCrown) {
  World w(*assets_->map);
  set_up_gorge_world(w, *assets_->map, *assets_->theater);
  // Unit 0 is the enemy controller and unit 1 the local player's unit that it takes. The owner is
  // not changed: the pair (0, 1) handed over below is all that tells the presentation of the
  // capture.
  w.add_unit(20, 40, "E1", 0).house = GorgeBattle::kWeakHouse;
  w.add_unit(21, 40, "E1", 0).house = GorgeBattle::kStrongHouse;
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  qv7engine::AudioSystem audio;
  qv7engine::g_local_house = GorgeBattle::kStrongHouse;
  qv7engine::g_pres_log.clear();
  qv7engine::g_pres_log_on = true;
  {
    qv7engine::Presentation p;
    qv7fixtures::capture_log();
    p.init(folder(), main, &audio, false, battle().rules, *battle().rules_ini, *battle().art_ini, {}, 0);
    qv7fixtures::captured_log();
    p.observe_mind_control(w, {{0, 1}});
    ASSERT_EQ(p.fx_.attached.count(1), 1u);
    EXPECT_EQ(p.fx_.attached.at(1).type->name, "MINDCROWN");
    EXPECT_EQ(p.line_frames_, 15);
    ASSERT_EQ(p.fx_.links.size(), 1u) << "a fresh control shows its line";
    EXPECT_EQ(p.fx_.links[0].from, 0);
    bool heard = false;
    for (const std::string& l : qv7engine::g_pres_log) heard = heard || l.find("sound ArcShot (mind control)") != std::string::npos;
    EXPECT_TRUE(heard) << "the local player's unit was taken";
  }
  qv7engine::g_pres_log_on = false;
  qv7engine::g_pres_log.clear();
}

TEST_F(PresentationBattle, SetUpFromTheFolderPublishesItsLayers) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  // The audio system is given to the presentation by address, so it is declared outside the block
  // and outlives it.
  qv7engine::AudioSystem audio;
  std::vector<qv7engine::UnitTypeDef> units(1);
  units[0].name = "MTNK";
  {
    // The block ends the presentation's life on purpose: the checks behind it require the
    // published pointers to be null again, so that nothing draws from a layer that is gone.
    qv7engine::Presentation p;
    qv7fixtures::capture_log();
    p.init(folder(), main, &audio, false, battle().rules, *battle().rules_ini, *battle().art_ini, {&units}, 1);
    EXPECT_EQ(qv7fixtures::captured_log(), "");
    // The published pointers lead into the presentation object itself, so it has to stay in place
    // for as long as they are set.
    EXPECT_EQ(qv7engine::g_fx, &p.fx_);
    EXPECT_EQ(qv7engine::g_fx3, &p.effects_);
    EXPECT_NE(qv7engine::g_shroud_shp, nullptr);
    EXPECT_NE(qv7engine::g_fog_shp, nullptr);
    EXPECT_NE(qv7engine::g_game_font, nullptr);
    EXPECT_NE(p.fx_.tarrock_mix.find("mouse.shp"), nullptr) << "the sprite archives stay open";
    EXPECT_FALSE(p.fx_.tarrmd_mix.entries().empty());
    const SDL_Color chrono = p.fx_.chrono_beam_color;
    EXPECT_EQ(std::vector<int>({chrono.r, chrono.g, chrono.b}), (std::vector<int>{255, 0, 7}));
    EXPECT_EQ(p.radar_duration_[0], 300);
    EXPECT_EQ(p.radar_duration_[1], 0);
    EXPECT_EQ(p.radar_duration_[2], 300);
    EXPECT_EQ(p.radar_duration_[3], 600);
    // The half-strength threshold is held in the effects and in a global, and the two have to
    // agree.
    EXPECT_DOUBLE_EQ(p.effects_.condition_yellow_, 0.5);
    EXPECT_DOUBLE_EQ(qv7engine::g_condition_yellow, 0.5);
    EXPECT_TRUE(p.effects_.vpl_loaded_);
    EXPECT_EQ(p.effects_.splash_list_, (std::vector<std::string>{"SPLASH1", "SPLASH2"}));
    ASSERT_NE(p.effects_.ps_type("SmokeSys"), nullptr);
    EXPECT_EQ(p.effects_.ps_type("SmokeSys")->particle_cap, 8) << "the expansion's rules hide the match's";
    EXPECT_EQ(p.effects_.image_units_.count("MTNK"), 1u);
    EXPECT_TRUE(audio.voices.at("MTNK").loaded);
    EXPECT_EQ(audio.voices.at("MTNK").move_sound, "VehicleEngine");
  }
  EXPECT_EQ(qv7engine::g_fx, nullptr);
  EXPECT_EQ(qv7engine::g_fx3, nullptr);
  EXPECT_EQ(qv7engine::g_shroud_shp, nullptr);
  EXPECT_EQ(qv7engine::g_game_font, nullptr);
}

}  // namespace presentation_battle_test
