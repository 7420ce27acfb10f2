// Building a match: the members in declaration order, each from the ones before it, then the
// wiring steps that need the World.
#include "game/game_scene.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "app/deferred_scene.h"
#include "app/hotkey_files.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/settings.h"
#include "engine/world/projectile_rules.h"
#include "game/ability_wiring.h"
#include "game/depth_setup.h"
#include "game/game_data_access.h"
#include "game/keyboard_page.h"
#include "game/player_roster.h"
#include "game/skirmish_launch.h"
#include "game/startup_load.h"
#include "game/unit_painter.h"
#include "game/unit_resolve.h"
#include "render/local_house.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

int GameScene::kWinW = kSceneCanvasW;
int GameScene::kWinH = kSceneCanvasH;

std::shared_ptr<NetPlay> g_pending_netplay;
// -1 means no network seat. A number within the slot list takes precedence over the debug choice
// in local_slot_of.
int g_net_local_house = -1;
bool g_resumed_from_autosave = false;

// Index of the local player's slot. The result is a valid index only if config.slots has entries,
// so callers test for an empty list first. With four slots and no network seat, debug house 2
// gives 2 if that slot is active and human, but 0 if it is a computer's.
int local_slot_of(const SkirmishConfig& config) {
  if (!config.campaign_map.empty()) return 0;
  const int n = static_cast<int>(config.slots.size());
  if (n == 0) return 0;
  if (g_net_local_house >= 0 && g_net_local_house < n) return g_net_local_house;
  if (g_debug_local_house >= 0 && g_debug_local_house < n && config.slots[std::size_t(g_debug_local_house)].active)
    return config.slots[std::size_t(g_debug_local_house)].ai ? 0 : g_debug_local_house;
  return 0;
}

namespace {

// --humans turns named in-play computer slots of a skirmish human before anything reads them.
SkirmishConfig game_scene_apply_humans(SkirmishConfig config) {
  // This has to run before local_slot_of, which reads the ai flag: with slot 2 made human here,
  // debug house 2 is accepted instead of falling back to 0. Campaigns pass through unchanged.
  if (!config.campaign_map.empty()) return config;
  for (const int h : g_debug_humans)
    if (h >= 0 && h < static_cast<int>(config.slots.size()) && config.slots[std::size_t(h)].active)
      config.slots[std::size_t(h)].ai = false;
  return config;
}

// Ends the path with a separator because file names are appended to it directly. An empty path
// stays empty, which makes those names relative.
std::string game_scene_install_dir() {
  std::string dir = env_install_dir();
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

}  // namespace

// Reads the flag and clears it, so that it applies to one scene and the next one starts with
// false.
bool GameScene::take_resumed_from_autosave() {
  const bool v = g_resumed_from_autosave;
  g_resumed_from_autosave = false;
  return v;
}

// Picks the map, loads the assets and sets the sidebar globals. It runs inside the constructor's
// initialiser list and reads install_dir_ and main_mix_, so both must be declared before assets_.
Assets GameScene::load_match_assets(const SkirmishConfig& config) {
  MapSelection sel;
  if (!config.campaign_map.empty()) {
    // The campaign maps' archive lookup belongs to the scenario layer; until it lands the
    // missions are looked for in the multiplayer map archive.
    std::string name = config.campaign_map;
    // The name is lowered before the archive lookup, and the side name below is raised before its
    // comparison, so the case used in the config does not matter for either.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    sel = {"multimd.mix", 0, name};
  } else if (config.has_map_file) {
    sel = {"multimd.mix", 0, config.map_file};
  } else {
    sel = {kDefaultMapArchive, kDefaultMapId, ""};
  }
  Assets a = load_assets(install_dir_, main_mix_, sel);
  g_art_chain = a.chain;
  // The sidebar style follows the local player's side.
  const char* sidebar = "sidec01.mix";
  if (!config.campaign_map.empty()) {
    std::string side = config.campaign_side;
    for (char& c : side) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (side == "VUV") sidebar = "sidec02.mix";
  } else if (!config.slots.empty()) {
    // The list is known to have entries here, so the slot number can be used as an index without
    // another test.
    const int local = local_slot_of(config);
    if (config.slots[std::size_t(local)].side == 1) sidebar = "sidec02.mix";
  }
  g_sidebar_mix = sidebar;
  set_sidebar_style(std::string(sidebar) == "sidec02.mix" ? 1 : 0);
  return a;
}

// Returns the base rules, with the game type's file laid over them in a skirmish that names one.
// If reading or parsing that file throws, the match goes on with the base rules.
qv7assets::Ini GameScene::load_match_rules_ini(const SkirmishConfig& config) {
  qv7assets::Ini base = load_ini_from_qv7md(install_dir_, kRulesIniName);
  if (config.campaign_map.empty() && !config.mode_rules.empty()) {
    try {
      // Later entries of a key win and a repeated section continues the first, so the game
      // type's file read after the rules lays its values over them.
      const std::vector<std::uint8_t> over = read_qv7md_file(install_dir_, config.mode_rules);
      std::vector<std::uint8_t> text = read_qv7md_file(install_dir_, kRulesIniName);
      // Without this line break, a rules file that does not end in one would run its last line
      // into the first line of the game type's file, spoiling both.
      text.push_back('\n');
      text.insert(text.end(), over.begin(), over.end());
      return qv7assets::Ini::parse(std::move(text));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[mp] game type rules %s unavailable (%s)\n", config.mode_rules.c_str(), e.what());
    }
  }
  return base;
}

UnitRoster GameScene::load_match_player_roster(const SkirmishConfig& config) {
  load_progress("ROSTER");
  SkirmishSlot slot{0, 0, "", -1, true, false, 1};
  if (!config.slots.empty()) slot = config.slots[std::size_t(local_slot_of(config))];
  const std::string country = rp_player_country(rules_, slot);
  return load_player_unit_roster(install_dir_, main_mix_, unit_assets_, rules_, art_, rules_ini_, country,
                                 config.tech_level, nullptr);
}

UnitRoster GameScene::load_match_ai_roster() {
  load_progress("AI ROSTER");
  return load_ai_skirmish_roster(install_dir_, main_mix_, unit_assets_, rules_, art_);
}

// Uses nearly everything loaded before it, so world_ comes after those members. A skirmish launch
// also gets g_gf_spawned, which the constructor clears once wiring is done.
World GameScene::build_match_world(const SkirmishConfig& config) {
  if (!config.campaign_map.empty()) return build_campaign_world(assets_, unit_assets_);
  return launch_skirmish(config, assets_, unit_assets_, building_assets_, rules_, &rules_ini_, &g_gf_spawned);
}

// Members are built in the order of their declaration, not of this list, so moving one in the
// class can make a loader read an unbuilt member. The initialiser of no_audio_ also replaces
// config with the version that has the --humans change applied. Members that read config must
// therefore be declared after no_audio_.
GameScene::GameScene(bool no_audio, SkirmishConfig config)
    : hotkeys_(load_hotkey_table<HotkeyTable>()),
      hotkeys_version_(g_hotkeys_version),
      scheduler_{&queue_},
      cmd_host_(*this),
      resumed_from_autosave_(take_resumed_from_autosave()),
      no_audio_((config = game_scene_apply_humans(std::move(config)), no_audio)),
      install_dir_(game_scene_install_dir()),
      main_mix_(qv7assets::MixFile::open_path(install_dir_ + kBaseMainArchive)),
      assets_(load_match_assets(config)),
      unit_assets_(load_unit_assets(install_dir_, main_mix_)),
      tank_art_(load_vehicle_assets(install_dir_, main_mix_, unit_assets_.pal, "HTNK")),
      language_mix_(qv7assets::MixFile::open_path(install_dir_ + "language.mix")),
      rules_ini_(load_match_rules_ini(config)),
      rules_(qv7assets::Rules::load(rules_ini_)),
      art_ini_(load_ini_from_qv7md(install_dir_, kArtIniName)),
      art_(qv7assets::Art::load(art_ini_)),
      building_assets_(load_building_assets(main_mix_, language_mix_, rules_, art_)),
      miner_art_(load_miner_assets(install_dir_, main_mix_, unit_assets_.pal, rules_)),
      transport_art_(load_transport_assets(install_dir_, main_mix_, unit_assets_.pal)),
      ore_art_(load_ore_art(main_mix_)),
      player_roster_(load_match_player_roster(config)),
      ai_roster_(load_match_ai_roster()),
      world_(build_match_world(config)) {
  // If the constructor throws, the destructor does not run, so the thread and the globals are
  // cleaned up here before the error goes on. Destroying a thread that is still joinable would end
  // the program.
  try {
    config_ = config;
    // Set before wire_world, which reads local_house_ for the world and for the opening credits.
    local_house_ = local_slot_of(config_);
    g_local_house = local_house_;
    wire_world(config_);
    g_gf_spawned.clear();
    open_command_log();
  } catch (...) {
    stop_vxl_prewarm();
    clear_module_pointers();
    throw;
  }
}

// Wiring that needs a finished World. local_house_ must be set by now.
void GameScene::wire_world(const SkirmishConfig& config) {
  world_.set_session_seed(config.session_seed);
  world_.enable_projectiles(resolve_projectile_rules(rules_));
  depth_arm_rules(world_, rules_);
  build_speed_ = rules_.general_double("BuildSpeed", 0.7);
  low_power_penalty_ = rules_.general_double("LowPowerPenaltyModifier", 1.0);
  multiple_factory_ = rules_.general_double("MultipleFactory", 0.8);
  world_.local_house_ = local_house_;
  // The displayed amount starts at the real balance, so the sidebar does not open on another
  // figure.
  shown_credits_ = world_.credits(local_house_);
  if (!no_audio_) {
    try {
      init_audio(audio_, install_dir_, rules_);
    } catch (const std::exception& e) {
      // A match without its sound banks still plays, silently.
      std::fprintf(stderr, "[audio] sound unavailable, the match runs silent (%s)\n", e.what());
    }
  }
  wire_abilities(world_, rules_, rules_ini_);
  scroll_multiplier_ = rules_.general_double("ScrollMultiplier", 0.07);
  rp_setup();
  install_econ_rules();
  init_presentation();
}

// The thread is joined here in the body, before any member is destroyed.
GameScene::~GameScene() {
  finish_command_log();
  stop_vxl_prewarm();
  clear_module_pointers();
}

// The flag is raised before the join, so the thread can see it while this call waits. The joinable
// test allows calls when no thread was started or it was already joined.
void GameScene::stop_vxl_prewarm() {
  prewarm_stop_ = true;
  if (prewarm_thread_.joinable()) prewarm_thread_.join();
}

// These globals outlive the scene, so they are reset to keep a unit or house of this match out of
// the next.
void GameScene::clear_module_pointers() {
  g_local_house = 0;
  g_unloading_class.clear();
  g_hover_unit = -1;
}

bool GameScene::wants_quit() const { return quit_; }

// Hands ownership to the caller, so a second call returns null unless a new successor has been
// set.
std::unique_ptr<Scene> GameScene::next() { return std::move(next_scene_); }

}  // namespace qv7engine
