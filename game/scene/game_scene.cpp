// Building a match: the members in declaration order, each from the ones before it, then the
// wiring steps that need the World.
#include "game/scene/game_scene.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <utility>

#include "app/deferred_scene.h"
#include "app/hotkey_files.h"
#include "engine/input/touch_gestures.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/platform_os.h"
#include "app/settings.h"
#include "engine/world/projectile_rules.h"
#include "game/rules/ability_wiring.h"
#include "game/presentation/audio_system.h"
#include "game/rules/building_death_wiring.h"
#include "game/assets/building_roster.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_map_rules.h"
#include "game/campaign/campaign_checkpoint_value.h"
#include "game/rules/p5_features.h"
#include "game/assets/shp_vehicle_art.h"
#include "game/rules/skirmish_ai.h"
#include "game/skirmish/start_force.h"
#include "game/paint/unit_painter.h"
#include "game/rules/terrain_arming.h"
#include "game/rules/w5_wiring.h"
#include "game/rules/depth_setup.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/keyboard_page.h"
#include "game/interface/operational_radar.h"
#include "game/assets/player_roster.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/assets/startup_load.h"
#include "game/paint/unit_painter.h"
#include "game/rules/unit_resolve.h"
#include "engine/world/iso_project.h"
#include "render/pres_fx.h"
#include "render/pres_light.h"
#include "render/pres_state.h"
#include "render/terrain_palettes.h"
#include "render/local_house.h"
#include "render/pres_log.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

int GameScene::kWinW = kSceneCanvasW;
int GameScene::kWinH = kSceneCanvasH;

std::shared_ptr<NetPlay> g_pending_netplay;
int g_net_local_house = -1;
bool g_resumed_from_autosave = false;
bool g_headless_match = false;

int local_slot_of(const SkirmishConfig& config) {
  if (!config.campaign_map.empty()) return 0;
  const int n = static_cast<int>(config.slots.size());
  if (n == 0) return 0;
  if (g_net_local_house >= 0 && g_net_local_house < n) return g_net_local_house;
  if (g_debug_local_house >= 0 && g_debug_local_house < n && config.slots[std::size_t(g_debug_local_house)].combatant)
    return config.slots[std::size_t(g_debug_local_house)].computer ? 0 : g_debug_local_house;
  return 0;
}

bool setup_names_are_entries(const SkirmishConfig& config) {
  for (const std::string* name : {&config.map_name, &config.map_file, &config.mode_rules_file, &config.campaign_map})
    if (name->find_first_of("/\\:") != std::string::npos || *name == "." || *name == ".." ||
        name->find('\0') != std::string::npos)
      return false;
  return true;
}

namespace {

// --humans turns named in-play computer slots of a skirmish human before anything reads them.
SkirmishConfig game_scene_apply_humans(SkirmishConfig config) {
  if (!config.campaign_map.empty()) return config;
  for (const int h : g_debug_humans)
    if (h >= 0 && h < static_cast<int>(config.slots.size()) && config.slots[std::size_t(h)].combatant)
      config.slots[std::size_t(h)].computer = false;
  return config;
}

}  // namespace

std::string game_scene_install_dir() {
  std::string dir = env_install_dir();
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

bool GameScene::take_resumed_from_autosave() {
  const bool v = g_resumed_from_autosave;
  g_resumed_from_autosave = false;
  return v;
}

Assets GameScene::load_match_assets(const SkirmishConfig& config) {
  MapSelection sel;
  if (!config.campaign_map.empty()) {
    // A mission's map lives in its side's or the expansion's campaign archive.
    std::string name = config.campaign_map;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    sel = {camp::mix_for_map(config.campaign_map), 0, name};
  } else if (config.use_map_file) {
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
    const int local = local_slot_of(config);
    if (config.slots[std::size_t(local)].side == 1) sidebar = "sidec02.mix";
  }
  g_sidebar_mix = sidebar;
  set_sidebar_style(std::string(sidebar) == "sidec02.mix" ? 1 : 0);
  return a;
}

qv7assets::Ini GameScene::load_match_rules_ini(const SkirmishConfig& config) {
  qv7assets::Ini base = load_ini_from_qv7md(install_dir_, kRulesIniName);
  if (!config.campaign_map.empty()) {
    // A mission's own rule sections (changed types, new countries, list entries) hold for the
    // whole match, so they are laid over the rules before anything resolves a type.
    try {
      return camp::overlay_map_rules(base, camp::load_map_ini(install_dir_, config.campaign_map));
    } catch (const std::exception& e) {
      // The runtime reports the unreadable map when it builds the mission.
      SDL_Log("[campaign] map rules of %s unavailable (%s)", config.campaign_map.c_str(), e.what());
    }
    return base;
  }
  if (!config.mode_rules_file.empty()) {
    try {
      // Later entries of a key win and a repeated section continues the first, so the game
      // type's file read after the rules lays its values over them.
      const std::vector<std::uint8_t> over = read_qv7md_file(install_dir_, config.mode_rules_file);
      std::vector<std::uint8_t> text = read_qv7md_file(install_dir_, kRulesIniName);
      text.push_back('\n');
      text.insert(text.end(), over.begin(), over.end());
      return qv7assets::Ini::parse(std::move(text));
    } catch (const std::exception& e) {
      SDL_Log("[mp] game type rules %s unavailable (%s)", config.mode_rules_file.c_str(), e.what());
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

World GameScene::build_match_world(const SkirmishConfig& config) {
  if (!config.campaign_map.empty()) return build_campaign_world(assets_, unit_assets_);
  // wire_world arms the computer players again with the session seed and their roster.
  const SkirmishAiData rearmed{nullptr, nullptr, true};
  return launch_skirmish(config, assets_, unit_assets_, building_assets_, rules_, &rules_ini_, &g_gf_spawned,
                         &rearmed);
}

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
      world_(build_match_world(config)),
      input_(world_, camera_, kWinW, kWinH) {
  try {
    start_view();
    config_ = config;
    local_house_ = local_slot_of(config_);
    g_local_house = local_house_;
    wire_world(config_);
    vehicle_share_.close();
    open_command_log();
  } catch (...) {
    stop_vxl_prewarm();
    g_local_house = 0;
    clear_module_pointers();
    throw;
  }
}

// Steps 11 to 34 of a new match: the World's mechanics, the computer players, production and
// spy rules, economies, sound, abilities and the interface's hooks.
void GameScene::wire_world(const SkirmishConfig& config) {
  const bool campaign = !config.campaign_map.empty();
  // A skirmish's starting force is no one's work: the score's Built column counts what came after.
  map_units_ = world_.units().size();
  map_buildings_ = world_.buildings().size();
  world_.set_session_seed(config.session_seed);
  world_.enable_projectiles(resolve_projectile_rules(rules_));
  depth_arm_rules(world_, rules_);
  w5_arm_combat(world_, rules_, &assets_.map, &assets_.theater);

  fill_prewarm_vehicles();
  load_unloading_classes();
  if (!campaign) {
    gf_load_assets(g_gf_spawned);
    center_on_first_own_unit();
  }
  g_gf_spawned.clear();
  load_progress("VOXEL PREWARM");
  // The worker draws facings for the painter; a match nobody sees would only pay for them.
  if (world_.house_count() > 0 && !headless_) start_vxl_prewarm();

  load_roster_sprites();
  if (!campaign) {
    const qv7assets::Ini aimd = load_aimd_or_empty(install_dir_);
    arm_skirmish_ai(world_, config, building_assets_, rules_, rules_ini_, ai_roster_, aimd, &assets_.map,
                    unit_assets_);
  }
  build_speed_ = rules_.general_double("BuildSpeed", 0.7);
  low_power_penalty_ = rules_.general_double("LowPowerPenaltyModifier", 1.0);
  multiple_factory_ = rules_.general_double("MultipleFactory", 0.8);
  infantry_factories_ = factory_types_for(building_assets_, "GAPILE");
  war_factories_ = factory_types_for(building_assets_, "GAWEAP");
  enable_human_economies(config);
  world_.local_house_ = local_house_;
  shown_credits_ = world_.credits(local_house_);

  if (!no_audio_) {
    try {
      init_audio(audio_, install_dir_, rules_);
    } catch (const std::exception& e) {
      // A missing or damaged sound bank costs the match its sound, not the match.
      SDL_Log("[audio] sound bank unavailable, the match runs silent (%s)", e.what());
    }
  }
  wire_abilities(world_, rules_, rules_ini_);
  wire_w5(world_, building_assets_, rules_, rules_ini_, art_ini_);
  arm_survivor_crews();
  install_input_hooks();
  load_cursor_art();
  if (g_user_settings != nullptr && audio_.mixer) apply_audio_settings(*audio_.mixer, *g_user_settings);
  scroll_multiplier_ = rules_.general_double("ScrollMultiplier", 0.07);

  if (campaign) {
    // The mission has started: a checkpoint of it has nothing left to offer.
    campaign_checkpoint_clear();
    setup_campaign(config);
    map_units_ = world_.units().size();
    map_buildings_ = world_.buildings().size();
    wire_building_deaths(world_, building_assets_, rules_, rules_ini_);
    gf_arm_mcv(world_, building_assets_, rules_, false);
    gf_load_assets({});
  }
  p5_art_ = load_p5_art(install_dir_, main_mix_);
  g_p5_art = &p5_art_;
  std::vector<std::vector<UnitTypeDef>> rosters;
  if (!g_pending_netplay) rosters.push_back(player_roster_.types);
  rosters.push_back(ai_roster_.types);
  enable_p5_features(world_, rules_, building_assets_, config, rosters);

  rp_setup();
  install_econ_rules();
  switch_tab(current_tab_);
  init_presentation();
  start_campaign_audio();
  input_.sink_ = [this](Command c) { issue(std::move(c)); };
  if (!campaign) mp_setup_diplomacy();
  net_adopt();
}

// Every vehicle art of the match, for the facing pre-render worker and the painter.
void GameScene::fill_prewarm_vehicles() {
  prewarm_vehicles_.clear();
  prewarm_vehicles_.push_back(&tank_art_);
  prewarm_vehicles_.push_back(&miner_art_.harv);
  prewarm_vehicles_.push_back(&miner_art_.cmin);
  if (transport_art_.available) prewarm_vehicles_.push_back(&transport_art_.art);
  for (const VehicleAssets& v : player_roster_.vehicles) prewarm_vehicles_.push_back(&v);
  for (const VehicleAssets& v : ai_roster_.vehicles) prewarm_vehicles_.push_back(&v);
}

// The first tab and sidebar, the map view's width and the camera over the terrain's centre.
void GameScene::start_view() {
  current_tab_ = 0;
  tab_items_ = building_buildable_tab(building_assets_, false, "GA");
  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, 0);
  sidebar_shown_ = building_assets_.loaded && building_assets_.sidebar_ok;
  view_w_ = kWinW - (sidebar_shown_ ? sidebar_layout_.panel.w : 0);
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (terrain_screen_bounds(assets_.map, x0, y0, x1, y1)) {
    camera_.x = view_w_ / 2 - (x0 + x1) / 2;
    camera_.y = kWinH / 2 - (y0 + y1) / 2;
  } else {
    camera_ = Camera{};
  }
  input_.set_viewport(view_w_, kWinH);
}

// A skirmish starts with the camera over the local player's first living unit.
void GameScene::center_on_first_own_unit() {
  for (const Unit& u : world_.units()) {
    if (u.house != local_house_ || !u.alive) continue;
    const qv7assets::MapCell* cell = assets_.map.at(u.cell_x, u.cell_y);
    const ScreenPos p = qv7engine::cell_to_screen(u.cell_x, u.cell_y, cell != nullptr ? cell->level : 0, 60, 30, 15);
    camera_.x = view_w_ / 2 - (p.first + 30);
    camera_.y = kWinH / 2 - (p.second + 15);
    break;
  }
  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, 0);
}

// The human slots that no computer player runs get the player economy with their start money.
void GameScene::enable_human_economies(const SkirmishConfig& config) {
  std::vector<int> humans;
  if (!config.campaign_map.empty() || config.slots.empty()) {
    humans.push_back(0);
  } else {
    for (std::size_t i = 0; i < config.slots.size(); ++i)
      if (config.slots[i].combatant && !config.slots[i].computer) humans.push_back(static_cast<int>(i));
  }
  const int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  for (const int h : humans)
    if (h < houses && !world_.ai_enabled(h)) world_.enable_player_economy(h, world_.take_income(h));
}

// The crews that leave a destroyed vehicle: side 0 "AlliedCrew", side 1 "SovietCrew".
void GameScene::arm_survivor_crews() {
  const std::pair<const char*, const char*> crews[] = {{"AlliedCrew", "E1"}, {"SovietCrew", "E2"}};
  for (int side = 0; side < 2; ++side) {
    const std::string name = rules_.general_string(crews[side].first, crews[side].second);
    world_.set_survivor_crew(side, resolve_combat_unit(rules_, name).combat);
    if (auto it = unit_assets_.anims.find(name); it != unit_assets_.anims.end()) world_.set_anim(name, it->second);
  }
}

// Roster sprites from "tarrock.mix" (aircraft excepted), and the sprite-drawn vehicles.
void GameScene::load_roster_sprites() {
  qv7assets::MixFile tarrock;
  try {
    tarrock = main_mix_.open_nested("tarrock.mix");
  } catch (const std::exception&) {
    return;
  }
  auto voxel_says_no = [&](const std::string& image) {
    std::string v = pres_clean(art_ini_.get(image, "Voxel", ""));
    return !v.empty() && (v[0] == 'n' || v[0] == 'N');
  };
  // Most images are in both rosters; one that has no sprite (a voxel vehicle's) fails the same
  // way the second time, so it is asked once.
  std::set<std::string, std::less<>> missing;
  for (const UnitRoster* roster : {&player_roster_, &ai_roster_}) {
    for (const UnitTypeDef& t : roster->types) {
      if (t.kind == kUnitKindVehicle && t.combat.flier) continue;
      const std::string image = t.combat.image.empty() ? t.name : t.combat.image;
      if (unit_assets_.shps.count(image) != 0 || missing.count(image) != 0) continue;
      try {
        unit_assets_.shps[image] = load_unit_shp(tarrock, image);
        unit_assets_.anims.emplace(image, anim_from_art(art_, image));
        if (voxel_says_no(image)) g_shp_vehicles.insert_or_assign(image, shp_vehicle_art(art_ini_, image));
      } catch (const std::exception& e) {
        missing.insert(image);
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[unit-roster] infantry SHP %s unavailable (%s)", image.c_str(),
                     e.what());
      }
    }
  }
  for (const auto& entry : rules_ini_.section("VehicleTypes")) {
    std::string type = pres_clean(std::string(entry.second));
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (type.empty()) continue;
    std::string image = rules_.image(type);
    for (char& c : image) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (voxel_says_no(image) && g_shp_vehicles.count(image) == 0)
      g_shp_vehicles.emplace(image, shp_vehicle_art(art_ini_, image));
  }
}

// The mouse cursor's sprite and palette; the match goes on without them.
void GameScene::load_cursor_art() {
  try {
    const qv7assets::MixFile tarrock = main_mix_.open_nested("tarrock.mix");
    cursor_.shp = load_unit_shp(tarrock, "mouse");
    const qv7assets::MixFile cache = main_mix_.open_nested("cache.mix");
    if (const qv7assets::MixEntry* pal = cache.find("mousepal.pal")) {
      cursor_.palette = qv7assets::Palette::load(cache.read(*pal));
      cursor_.loaded = true;
      cursor_many_frames_ = cursor_.shp.frame_count() > 190;
    }
  } catch (const std::exception& e) {
    SDL_Log("[repair-sell] mouse.shp unavailable (%s)", e.what());
  }
}

GameScene::~GameScene() {
  // A movie scene built at the mission's end outlives this scene: it must not reach for this
  // scene's mixer afterwards.
  if (audio_.mixer && g_movie_mixer == audio_.mixer.get()) g_movie_mixer = nullptr;
  net_release();
  finish_command_log();
  g_local_house = 0;
  g_hover_unit = -1;
  g_observer_radar = false;  // the next match's player has not given up
  if (resumed_from_autosave_) {
    if (os_keep_autosave()) {
      SDL_Log("[lifecycle] teardown: activity restart, autosave kept");
    } else if (const std::string dir = save_games_dir(); !dir.empty()) {
      std::error_code ignored;
      std::filesystem::remove(dir + "/AUTOSAVE.SAV", ignored);
    }
  }
  stop_vxl_prewarm();
  clear_module_pointers();
  TouchGestures::box_mode_ = false;
}

void GameScene::stop_vxl_prewarm() {
  prewarm_stop_ = true;
  if (prewarm_thread_.joinable()) prewarm_thread_.join();
}

// Module pointers into this scene go before its members do; another scene's stay.
void GameScene::clear_module_pointers() {
  if (g_p5_art == &p5_art_) g_p5_art = nullptr;
  g_unloading_class.clear();
  clear_presentation_pointers();
}

bool GameScene::wants_quit() const { return quit_; }

std::unique_ptr<Scene> GameScene::next() {
  std::unique_ptr<Scene> s = std::move(next_scene_);
  // Leaving a network match that others still play: the successor waits until our EXIT has
  // gone through the lockstep.
  if (s && net_ && !net_left_ && !net_ended_ && net_->game->connected_players() > 1) {
    if (!net_exit_done_) {
      net_exit_done_ = true;
      net_->game->request_exit();
      SDL_Log("[net] leaving: EXIT queued at frame %u", logic_frame_);
    }
    pending_scene_ = std::move(s);
    return nullptr;
  }
  return s;
}

}  // namespace qv7engine
