// The in-game scene: one match on screen. It owns the World and everything that belongs to the
// match, turns wall time into logic frames of 1/15 s, routes every order as a Command, saves
// the match, records and replays its command log and ends it with a successor scene.
//
// Where each part of the scene lives (game/scene/ unless named otherwise):
//   construction        game_scene.cpp (members in order), game_scene_presentation.cpp,
//                       game_scene_map_dressing.cpp, game_scene_map_units.cpp,
//                       game_scene_roster.cpp, game_scene_real_play.cpp, game_scene_econ.cpp,
//                       game_scene_prewarm.cpp
//   frame loop          game_scene_loop.cpp, game_scene_timers.cpp, game_scene_messages.cpp
//   events, menu        game_scene_events.cpp (event chain, in-game menu actions),
//                       game_scene_hotkeys.cpp, game_scene_input.cpp, game_scene_cursor.cpp,
//                       game_scene_actions.cpp, game_scene_cmd_host.cpp,
//                       game_scene_superweapon.cpp, game_scene_diplomacy.cpp,
//                       game/interface/touch_*.cpp
//   saving and resume   game_scene_resume.cpp (save_game, loading a save),
//                       game_scene_save.cpp (state blobs, hashes, command-log lines),
//                       game_scene_replay_end.cpp (a windowed replay's end),
//                       game_scene_save_dialog.cpp
//   drawing             game_scene_render.cpp, game_scene_tooltips.cpp
//   play scripts        game/probe/ (the probe, its key groups, the view and placement
//                       callbacks, the numeric probe map, the cliff-step tracker),
//                       game_scene_locate.cpp (the window points a script clicks)
//   sidebar and radar   game_scene_sidebar.cpp, game_scene_sidebar_draw.cpp, game_scene_radar.cpp
//   network             game_scene_net.cpp, game_scene_net_chat.cpp, game_scene_net_left.cpp,
//                       game_scene_net_render.cpp
//   campaign            game_scene_campaign.cpp, game_scene_campaign_pumps.cpp,
//                       game_scene_campaign_end.cpp
//   game over           game_scene_over.cpp (defeats, the abort answer, the score screen)
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/gf_confirm.h"
#include "app/scene.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "engine/commands/command.h"
#include "engine/commands/command_host.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"
#include "engine/world/world_records.h"
#include "game/presentation/audio_system.h"
#include "game/assets/building_assets.h"
#include "game/skirmish/gf_skirmish_stats.h"
#include "game/paint/hidden_markers.h"
#include "game/interface/hud_messages.h"
#include "engine/input/hotkeys.h"
#include "engine/input/input.h"
#include "game/interface/ingame_input.h"
#include "game/frontend/ingame_menu.h"
#include "engine/input/input_actions.h"
#include "game/assets/map_bundle.h"
#include "game/scene/net_play.h"
#include "game/assets/mode_cursor.h"
#include "game/campaign/mission_timers.h"
#include "game/probe/play_bridge_index.h"
#include "game/assets/ore_art.h"
#include "game/assets/p5_art.h"
#include "game/rules/p5_features.h"
#include "game/rules/player_rules.h"
#include "game/presentation/light_sources.h"
#include "game/presentation/pres_radar.h"
#include "game/presentation/presentation.h"
#include "game/frontend/save_load_dialog.h"
#include "engine/save/save_file.h"
#include "game/campaign/campaign_runtime.h"
#include "game/movies/movie_player.h"
#include "game/rules/superweapon_rules.h"
#include "game/assets/unit_assets.h"
#include "game/assets/unit_roster.h"
#include "game/assets/vehicle_assets.h"
#include "game/assets/vehicle_load_share.h"
#include "engine/world/iso_project.h"
#include "render/pres_map.h"
#include "render/pres_turrets.h"
#include "render/pres_view.h"
#include "render/sidebar_layout.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

// The local player's slot of a set-up: 0 in a campaign or without slots, else the network
// local house, else a human --local-house slot, else 0.
int local_slot_of(const SkirmishConfig& config);

// The production queue a roster entry is built in: aircraft, naval, vehicle, else infantry.
QueueCat unit_production_queue(const UnitTypeDef& t);

// Game time per second of wall time offline at a set-up speed (below 0: the player's setting).
double game_scene_speed_factor(int config_speed);

// The state hash: 64-bit FNV-1a over the state blobs' bytes, blob after blob, from this
// engine's own start value. Recorder, checkpoints and replay check share it.
inline constexpr std::uint64_t kSceneStateHashStart = 0x71a3c5e90b2d4f68ull;
std::uint64_t scene_state_hash(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& blobs);

// Set-ups come from other players' logs and saves: the names in them (map, scenario, rules
// file, campaign map) pick entries of the game folder and its archives and are never paths.
bool setup_names_are_entries(const SkirmishConfig& config);

// The game folder a match reads, ending in a path separator (empty: the current folder).
std::string game_scene_install_dir();

// Bytes the user may still write beside `path`; false when the system cannot tell.
bool save_free_bytes(const std::string& path, std::uint64_t& free_bytes);

// Hand-over values the callers set before a match is built; the constructor consumes them.
extern std::shared_ptr<NetPlay> g_pending_netplay;
extern int g_net_local_house;        // -1: none
extern bool g_resumed_from_autosave;
// Set by a script's cheat: the next match resumed from a save finds its world state unreadable.

// Set by a play script's "poison_next_load": the next resumed match treats its saved World as
// unreadable, and every failing load clears it.
extern bool g_play_poison_next_load;

// Set while a run builds and plays matches that nobody sees or hears (a hidden replay, a hidden
// command-line network match): such a match pre-renders no voxel facings and runs no
// presentation. The constructor reads it once; the presentation holds no simulation state, so
// the match plays out the same either way.
extern bool g_headless_match;

// Marks the matches built while it lives as unseen, and puts the old value back at its end.
class HeadlessMatchScope {
 public:
  HeadlessMatchScope() : before_(g_headless_match) { g_headless_match = true; }
  ~HeadlessMatchScope() { g_headless_match = before_; }
  HeadlessMatchScope(const HeadlessMatchScope&) = delete;
  HeadlessMatchScope& operator=(const HeadlessMatchScope&) = delete;

 private:
  bool before_;
};

class GameScene : public Scene {
 public:
  // The scene's CommandHost: what applied commands need of the rosters, the sidebar and the
  // messages.
  class SceneCmdHost : public CommandHost {
   public:
    explicit SceneCmdHost(GameScene& scene) : scene_(scene) {}
    const OrderRules* order_rules() override;
    void produce(int house, Rtti rtti, int index, bool one) override;
    void suspend(int house, Rtti rtti, int index, bool one) override;
    void abandon(int house, Rtti rtti, int index, bool one) override;
    void abandon_all(int house, Rtti rtti, int index, bool one) override;
    void place(int house, Rtti rtti, int index, int x, int y) override;
    void selection_notify(int house, const std::vector<std::int32_t>& ids) override;
    void diplomacy(int house, int other, AllyChange change) override;
    void destructed(int house) override;

   private:
    GameScene& scene_;
  };

  // A replay's expected state hash at one frame, read from an "H" line of the log.
  struct ReplayCheckpoint {
    std::uint32_t frame = 0;
    std::string hash;  // as the log wrote it
  };

  // A particle system a campaign trigger started, kept so that a save can restart it.
  struct TrigFx {
    std::string type;
    double x = 0, y = 0, z = 0;  // leptons
    std::int32_t id = 0;
  };

  // The logical canvas of a match.
  static int kWinW;
  static int kWinH;

  GameScene(bool no_audio, SkirmishConfig config);
  GameScene(bool no_audio, const save::SaveFile& save);
  ~GameScene() override;
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // ---- Scene ---------------------------------------------------------------------------
  void handle(const InputEvent& ev) override;
  void update(double dt) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override;
  const char* name() const override { return "game"; }
  const char* probe_page() const override { return "game"; }
  int logical_width() const override { return kWinW; }
  int logical_height() const override { return kWinH; }
  // What a play script sees and where it clicks: the match's frame and result, the open menu's
  // or dialog's targets, and the window points of cells ("cell:X,Y"), units and buildings
  // ("unit:H:TYPE[:N]"), radar points, cameos, tabs and sidebar buttons. A probe with a want
  // gets only the key groups that could answer it.
  void play_probe(qv7play::Probe& probe) override;
  // One group of the probe's keys: the prefixes of every key and family it can write (the
  // family "units" as "units("), and how it fills them. play_probe fills them in this order.
  struct ProbeGroup {
    const char* name;
    std::vector<std::string_view> keys;
    void (*fill)(GameScene& scene, qv7play::Probe& probe);
  };
  static const std::vector<ProbeGroup>& probe_groups();
  bool locate(const std::string& target, int& x, int& y) override;
  // A flat census of the match and the interface for scripts; the probe's own keys win.
  void probe(std::map<std::string, std::int64_t>& values) override;

  // ---- Play scripts: what the probe reads and offers (game/probe/) ----------------------
  // The name scripts know a unit by: its roster id, else the first player then computer roster
  // entry of its type, else HARV or CMIN for a harvester, else its type name.
  std::string play_unit_id(const Unit& unit) const;
  // The network game's keys; nothing at all outside a network match.
  void net_probe(qv7play::Probe& probe) const;
  // Superweapons, air, naval and rocket keys; tagged unit state, the infantry cell census and
  // building condition; the cliff-step counters and walking heights.
  void w2_play_probe(qv7play::Probe& probe) const;
  void w5_play_probe(qv7play::Probe& probe) const;
  void r210_play_probe(qv7play::Probe& probe) const;
  // One pass of the cliff-step watch: called once per logic frame, right after the World's step.
  void r210_track_steps();
  // The window pixel of a map position in cells, lifted by its cell's height; true inside the
  // play area with a 40-pixel margin.
  bool cell_to_screen(double x, double y, int& sx, int& sy) const;
  // Pans the view so that the position comes to the middle of the play area.
  void center_on(double x, double y);
  // Whether the position, at ground height, projects inside the play area.
  bool on_screen(double x, double y) const;
  // A centre cell where the armed building fits, near the own base or around (x, y); each call
  // for the same type offers a site not offered before.
  bool auto_place(int& x, int& y);
  bool auto_place_near(int x, int y, int& ox, int& oy);
  struct StepTrack {
    int x = -1, y = -1, h = 0;  // last cell (x -1: none) and walking height
  };
  int cliff_steps() const { return cliff_steps_; }
  // ---- Play scripts: object specs, object finders, named points, window targets ----------
  // H:TYPE[:N] split as scripts write it: house and ordinal read as atoi does ("near" is -1),
  // an ordinal 0 when missing; false without a colon or with an empty type.
  static bool play_parse_spec(const std::string& spec, int& house, std::string& type, int& n);
  // The building a spec names (":near" at the end: nearest the first selected unit), or -1.
  int play_find_building(const std::string& spec) const;
  // Map positions in cells of the unit and the building a spec names; the building's with
  // ":near" is a point a click there would pick it by.
  bool play_find_unit(const std::string& spec, double& x, double& y) const;
  bool play_find_building_at(const std::string& spec, double& x, double& y) const;
  // The named building's foundation: top-left cell, width and height.
  bool play_building_cells(const std::string& spec, int& x, int& y, int& w, int& h) const;
  // A named map cell near the selection or the own base ("shore_near_sel", "bridge_far" ...);
  // the selection's names come first, from w2_find_point.
  bool play_find_point(const std::string& name, double& x, double& y) const;
  bool w2_find_point(const std::string& name, double& x, double& y) const;
  // Puts the cell's window point in the middle of the canvas, past the view limits.
  void gf_center_cell(int x, int y);

  // Cheats: the probe's cheat callback (an empty answer when done, else why not) and the scene's
  // own verbs, which the driver tries when the callback refuses; the selector and spawn pieces
  // of the verbs; the cheats' unit lookup by H:TYPE[:N] (-2 for a spec it cannot read), whose
  // TYPE is a script id, that or "*", or a roster id whose image the unit carries, and whose
  // negative ordinal takes the first match when counted down, none otherwise; a unit type's
  // profile (false when unknown) and its unit added; a unit's death on a cheat's word.
  enum class CheatUnitType : std::uint8_t { id, id_or_any, roster_image };
  std::string play_cheat(const std::vector<std::string>& words);
  bool cheat(const std::vector<std::string>& words) override;
  int cheat_select_unit(const std::string& selector) const;
  bool cheat_spawn_unit(const std::string& type, int house, int x, int y);
  int cheat_find_unit(const std::string& spec, CheatUnitType match, bool countdown) const;
  bool cheat_unit_combat(const std::string& type, bool rules_section, UnitCombat& combat) const;
  void cheat_add_unit(int x, int y, int house, const UnitCombat& combat);
  void cheat_kill_unit(int unit, int killer, bool record_killer);
  // The map's dressing the view verbs walk.
  PresMap& map_dressing() { return map_dressing_; }

  // Campaign cheats and diagnostic dumps (game/probe/campaign_cheats.cpp, cheat_dumps.cpp).
  // One "camp_" verb of a campaign mission, the verb first; false when it is not handled: no
  // campaign runtime, too few words, or a trigger, building or unit the verb needs is missing.
  bool campaign_cheat(const std::vector<std::string>& words);
  // Whether a unit is of TYPE: "*", the map type the runtime placed it under, or its type name.
  bool camp_unit_is(int unit, const std::string& type) const;
  // The first standing building of the house (any house when negative) of that World type
  // name; -1 when there is none.
  int camp_find_b(int house, const std::string& type) const;
  // "art_dump" (one word) to the error stream, or "map_ascii", "map_levels", "map_terrain" FILE
  // (two words) into FILE. False for any other verb or word count, and when FILE cannot be
  // opened (which the error stream is told).
  bool cheat_dump(const std::vector<std::string>& words);

  // Game-flow self-check: the in-game menu as its hotkey opens it, and whether a successor
  // scene waits to be handed over.
  const InGameMenu& gf_menu() const { return menu_; }
  void gf_open_menu() { open_ingame_menu(); }
  bool gf_next_pending() const { return next_scene_ != nullptr; }

  // ---- Commands and replay -------------------------------------------------------------
  void issue(Command command);
  // A production order of the local player for a building type or a roster entry.
  void issue_type_event(EventType kind, bool building, int index);
  // In a campaign, tells the runtime the player's selection whenever it changed.
  void select_notify_tick();
  // `lines`: the log line of each command, in the same order, to name one the match refuses.
  void begin_replay(const std::vector<Command>& commands, const std::vector<std::size_t>& lines = {});
  void apply_due_commands();
  // The replay's expected hashes, and whether one differed from the state reached.
  void set_replay_checkpoints(std::vector<ReplayCheckpoint> checkpoints);
  bool replay_diverged() const { return replay_diverged_; }
  // The "[replay] first divergence ..." line, empty until a checkpoint differs.
  const std::string& replay_divergence() const { return replay_divergence_; }
  // Replayed commands that valid_net_command refused, and the first one's "cmdlog: line N: ..."
  // text: a replay that refused one did not play its log as written.
  std::uint32_t replay_refused() const { return replay_refused_; }
  const std::string& replay_refusal() const { return replay_refusal_; }
  // The frame a windowed replay ends on: it holds there, says so and leaves on a key or a click.
  void set_replay_end(std::uint32_t frame);
  bool replay_ended() const { return replay_ended_; }

  // ---- Saving and state hash -----------------------------------------------------------
  bool save_game(const std::string& path, const std::string& description) const;
  std::vector<std::uint8_t> state_bytes() const;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sim_state_blobs() const;
  std::uint64_t state_hash() const;
  // Dump, state-hash line and replay check of logic_frame_, each at most once a frame: called
  // after every logic frame and once more by every update that gets past the pause.
  void rec_checkpoint();

  // ---- Game data and rosters -----------------------------------------------------------
  void gf_load_assets(const std::vector<std::string>& types);
  void load_unloading_classes();
  UnitRoster& load_extra_roster(int slot);
  // Not const: a house's roster may be loaded on its first use.
  PlayerEconRules make_econ_rules(int house);
  int install_econ_rules();

  // ---- Presentation and map dressing ---------------------------------------------------
  void init_presentation();
  void init_map_dressing();
  // The coloured light of the lit structures, gathered before each frame is drawn.
  void update_light_sources();
  // A mission's announcer fallback and its own music theme, once the presentation stands.
  void start_campaign_audio();
  // The first house that takes no part in the fight, owner of the map's neutral objects; -1 none.
  int map_neutral_house() const;
  // The map's neutral and civilian units of a skirmish map, for the neutral house.
  void place_map_units(const qv7assets::Ini& map_ini);
  void start_vxl_prewarm();

  // ---- Campaign -------------------------------------------------------------------------
  void setup_campaign(const SkirmishConfig& config);
  // Sets the camera's limits to the playable area; false when the area is not valid.
  bool apply_campaign_play_area();
  // The runtime's frame of this logic step, then the playable area again when it changed.
  void campaign_frame_step();
  void camp_load_lists();
  void campaign_audio_pump();
  void campaign_visuals_pump();
  bool input_locked() const { return input_locked_; }
  bool camera_gliding() const { return glide_active_; }
  // Once the mission's outcome is latched and its borrowed frames have run: the Win or Lose
  // movie, then the result page.
  void campaign_end_step();

  // ---- Real play -------------------------------------------------------------------------
  void rp_setup();
  void rp_after_world_step();

  // ---- Game over -------------------------------------------------------------------------
  void gf_update(int frames);
  GfSkirmishStats gf_stats() const;
  void gf_abort_answer(int answer);
  void gf_eva(const std::string& name);
  // A defeated local player of a network game who watches on.
  bool observer() const { return observer_; }
  // The last defeat announced offline and the SDL tick until which the frame shows it.
  std::uint32_t defeat_banner_until_ms() const { return defeat_banner_until_ms_; }
  // The frame rectangle of the pause panel's Return button.
  static SDL_Rect pause_return_rect();

  // ---- Sidebar: tabs, cameos and the cameo menu -----------------------------------------
  // One button of the cameo pop-up menu.
  struct CameoMenuBtn {
    int id = 0;  // kCameoMenuPause ... kCameoMenuCancelAll
    std::string label;
    SbRect rect;
  };
  static constexpr int kCameoMenuPause = 1;
  static constexpr int kCameoMenuResume = 2;
  static constexpr int kCameoMenuCancel = 3;
  static constexpr int kCameoMenuCancelAll = 4;
  std::vector<int> tab_buildable(int tab) const;
  std::vector<int> rp_tab_buildable(int tab) const;
  void switch_tab(int tab);
  int strip_scroll(int rows);
  void cameo_click(int item, bool right, bool shift);
  void cameo_menu_open(int item, const SbRect& cameo);
  std::vector<CameoMenuBtn> cameo_menu_buttons() const;
  // The top of a menu of `buttons` buttons beside `cameo`: centred on it, kept on the canvas.
  static int cameo_menu_top(int buttons, const SbRect& cameo, int win_h);
  int current_tab() const { return current_tab_; }
  const std::vector<int>& tab_items() const { return tab_items_; }
  const SidebarLayout& sidebar_layout() const { return sidebar_layout_; }
  // The last EVA line the sidebar or the superweapon panel asked for, for drivers and tests.
  const std::string& interface_voice() const { return interface_voice_; }

  // ---- Superweapon arming and targeting ------------------------------------------------
  void w2_arm_sw(SuperweaponType type);
  void w2_sw_target(int x, int y);
  SuperweaponType armed_sw() const { return armed_sw_; }

  // ---- Network play ----------------------------------------------------------------------
  bool net_gate();
  void net_frame();
  double net_tick_fps() const;
  void net_house_left(int house, bool exited);
  std::string net_write_desync_dump();
  bool net_handle(const InputEvent& ev);
  void net_chat_ime();
  void net_chat_send();
  void beacon_place(int house, int slot, int cell_x, int cell_y, bool local);
  // The local player sees the beacons of its own house and of allies both ways still playing.
  bool beacon_seen(int house) const;
  void draw_beacons(SDL_Renderer* r, TextureCache& cache) const;
  void net_render(SDL_Renderer* r, TextureCache& cache);
  SDL_Rect net_button(SDL_Renderer* r, TextureCache& cache, const std::string& label, int cx, int top,
                      double scale) const;
  void net_box(SDL_Renderer* r, const SDL_Rect& rect) const;
  void mp_setup_diplomacy();
  bool mp_request_alliance(int house);
  void mp_on_diplomacy(int a, int b, AllyChange change);
  void mp_destruct();
  void open_diplomacy();
  // A map beacon: by house index 0 to 7 and slot 0 to 2.
  struct Beacon {
    bool active = false;
    int cell_x = 0, cell_y = 0;
    std::string text;  // UTF-8, at most 127 bytes
  };
  // A message the network side posts for the player, kept until the message panel shows it.
  struct NetMessage {
    std::string text;
    double seconds = 0;
    SDL_Color colour{0, 0, 0, 0};
  };
  const std::shared_ptr<NetPlay>& net_play() const { return net_; }
  bool net_ended() const { return net_ended_; }
  bool net_left() const { return net_left_; }
  bool net_stalled() const { return net_stalled_; }
  const std::string& net_end_title() const { return net_end_title_; }
  const std::string& net_end_text() const { return net_end_text_; }
  int net_speed() const { return net_speed_; }
  int sync_stalls() const { return sync_stalls_; }
  int sync_hashes() const { return sync_hashes_; }
  const std::vector<int>& houses_out() const { return houses_out_; }
  const std::vector<NetMessage>& net_messages() const { return net_messages_; }
  const Beacon& beacon(int house, int slot) const { return beacons_[std::size_t(house)][std::size_t(slot)]; }
  int beacon_events() const { return beacon_events_; }
  int beacon_selected() const { return beacon_sel_; }
  bool chat_open() const { return chat_open_; }
  const std::string& chat_text() const { return chat_text_; }
  int chat_sent() const { return chat_sent_; }
  int chat_blocked() const { return chat_blocked_; }
  const std::vector<int>& chat_last_to() const { return chat_last_to_; }
  void set_observer(bool on) { observer_ = on; }
  void set_listener(int house, bool on) {
    if (house >= 0 && static_cast<std::size_t>(house) < listeners_.size()) listeners_[std::size_t(house)] = on ? 1 : 0;
  }
  void set_beacon_placing(bool on) { beacon_placing_ = on; }
  void set_hold_until(std::uint64_t ms) { hold_until_ms_ = ms; }
  // The milliseconds the scene's own clock reads at each update (the sidebar's blink, the
  // defeat banner's time): SDL's ticks, or a driver's clock where frames must not depend on how
  // fast the machine runs them.
  void set_tick_clock(std::function<std::uint32_t()> clock) { tick_clock_ = std::move(clock); }
  std::uint32_t ticks_now() const;
  std::uint64_t hold_until_ms() const { return hold_until_ms_; }
  // The program is in the background during a network game.
  bool away() const { return away_; }
  int dip_events() const { return dip_events_; }
  const std::string& dip_last() const { return dip_last_; }
  const std::vector<std::pair<int, std::uint64_t>>& away_players() const { return away_players_; }
  const SDL_Rect& net_rect(int which) const;
  // ---- Messages and mission timers -----------------------------------------------------
  // Shows a message for `seconds` (0 or less: the rules' MessageDelay, at least 4 s) in
  // `colour` (all zero: the HUD's own colour).
  void post_message(std::string text, double seconds = -1, SDL_Color colour = SDL_Color{0, 0, 0, 0});
  // Ages the messages by `dt` seconds and posts the low-power notice and the campaign's texts.
  void messages_tick(double dt);
  // Rebuilds the countdown lines; returns the number of houses looked at.
  int build_timer_stack();
  const std::vector<HudMsg>& messages() const { return messages_; }
  const std::vector<TimerLine>& timer_lines() const { return timer_lines_; }
  double hud_clock() const { return hud_clock_; }
  CampaignRuntime* campaign_runtime() { return campaign_.get(); }
  const MoviePlayer& movie() const { return movie_; }
  AudioSystem& audio_system() { return audio_; }

  // ---- Radar panel -----------------------------------------------------------------------
  // The panel is live: shroud on, a working radar, and its opening animation done.
  bool radar_active() const;
  // The map cell under a canvas point of the panel; false outside it.
  bool radar_cell_at(int x, int y, int& cx, int& cy) const;
  // A press on the panel: moves the player's selection there or centres the view. True when
  // the press lies in the panel, which then takes it whatever the radar's state.
  bool radar_click(const InputEvent& ev);

  // ---- Tooltips, the selected building and screen helpers --------------------------------
  // The tooltip of this frame: the pointer's once it rested 0.5 s, or a held finger's; empty
  // while tooltips are off or a menu or dialog is open.
  std::string tooltip_now() const;
  // The tooltip of a canvas point of the sidebar; empty elsewhere.
  std::string tooltip_at(int x, int y) const;
  // The display name of a rules type: its UIName's text, or the type's own name.
  std::string tt_ui_name(const std::string& type) const;
  // The string table's text of `key`, or `fallback` when the table lacks it.
  std::string tt_csf(const std::string& key, const std::string& fallback) const;
  // The corners and health of the building the player selected.
  void draw_selected_building(SDL_Renderer* r) const;
  // The window point of a cell's top vertex; returns wy.
  int cell_to_window(int cx, int cy, int& wx, int& wy) const;
  // A house's text colour as ARGB.
  std::uint32_t house_text_color(int house) const;
  // Whether a unit's ground point lies inside the view.
  bool unit_on_screen(int unit) const;
  // The window point of a unit's ground cell middle, lifted by its height.
  void unit_to_window(const Unit& u, int& sx, int& sy) const;

  // ---- Read access for drivers and tests -----------------------------------------------
  World& world() { return world_; }
  const World& world() const { return world_; }
  std::uint32_t logic_frame() const { return logic_frame_; }
  std::uint32_t recorded_commands() const { return recorded_commands_; }
  int local_house() const { return local_house_; }
  double shown_credits() const { return shown_credits_; }
  const SkirmishConfig& config() const { return config_; }
  bool replaying() const { return replaying_; }
  bool menu_open() const { return menu_.open; }
  // Carries out an action the in-game menu reported (the menu's action numbers).
  void menu_action(int action);
  // The confirm popup (the network Quit's resign question) and whether it is up.
  bool confirm_open() const { return confirm_open_; }
  const GfConfirm& confirm_popup() const { return confirm_; }
  // The next rendered frame is written as a screenshot.
  void request_screenshot() { screenshot_pending_ = true; }
  const std::string& last_capture_path() const { return last_capture_path_; }
  // Acts on what the save/load dialog reported: back to the menu, load or save.
  void dialog_result(int result);
  SaveLoadDialog& save_dialog() { return save_dialog_; }
  bool user_paused() const { return user_paused_; }
  bool autosaved() const { return autosaved_; }
  int save_indicators() const { return save_indicators_; }
  // The text the last successful save from the dialog posts.
  const std::string& saved_message() const { return saved_message_; }
  void set_user_paused(bool paused) { user_paused_ = paused; }
  // Where a real mouse last reported the pointer, in canvas pixels.
  void set_pointer(int x, int y) {
    pointer_x_ = x;
    pointer_y_ = y;
    pointer_known_ = true;
  }
  bool pointer_known() const { return pointer_known_; }
  int match_result() const { return match_result_; }
  // Whether the voxel facing pre-render worker was started for this match.
  bool facing_prewarm_started() const { return prewarm_thread_.joinable(); }
  const Camera& camera() const { return camera_; }
  const std::string& mission_title() const { return mission_title_; }
  const std::string& mission_text() const { return mission_text_; }
  int match_frames() const { return match_frames_; }
  const std::string& loaded_track() const { return loaded_track_; }
  bool loaded_audio() const { return loaded_audio_; }
  const std::string& result_title() const { return result_title_; }
  const std::string& defeat_banner() const { return defeat_banner_; }
  Input& input() { return input_; }
  CommandHost& command_host() { return cmd_host_; }
  // Commands scheduled and not yet applied.
  const CommandQueue& command_queue() const { return queue_; }
  const PainterInput& painter_input() const { return painter_input_; }
  const Selection& notified_selection() const { return notified_selection_; }
  // The match's building tables; a driver that registers further structure types appends here.
  BuildingAssets& building_assets() { return building_assets_; }
  // The match's map, infantry, voxel vehicle and ore art, for a driver that draws the
  // battlefield by itself.
  Assets& map_assets() { return assets_; }
  UnitAssets& infantry_assets() { return unit_assets_; }
  const std::vector<VehicleAssets>& vehicle_assets() const { return player_roster_.vehicles; }
  const OreArt& ore_art() const { return ore_art_; }
  // The unit rosters of the human players and of the computer players.
  const UnitRoster& player_roster() const { return player_roster_; }
  const UnitRoster& ai_roster() const { return ai_roster_; }

  // ---- Hotkeys ---------------------------------------------------------------------------
  // True when `ev` is a key press bound to a hot command (carried out, even when it then does
  // nothing); the event goes no further.
  bool hotkey(const InputEvent& ev);
  void hotkey_nav(bool veterancy);
  void hotkey_radar_event(unsigned int now_ms);
  void cycle_object(int step);
  void center_base();
  void deploy_selected();
  bool unit_on_screen(const Unit& u) const;
  int follow_unit() const { return follow_unit_; }
  Presentation& presentation() { return pres_; }
  const HotkeyTable& hotkeys() const { return hotkeys_; }
  bool system_cursor_hidden() const { return system_cursor_hidden_; }

  // ---- Touch buttons and banner ----------------------------------------------------------
  struct TouchBtn {
    const char* label;
    int id;
  };
  const std::vector<TouchBtn>& touch_buttons() const;
  bool touch_banner_visible() const;
  void draw_touch_mode_banner(SDL_Renderer* r);
  // Moves a sidebar tap that hit no control onto the nearest one within 20 pixels.
  void touch_snap_sidebar(InputEvent& ev) const;
  bool touch_mode() const { return touch_mode_; }
  bool touch_hint_shown() const;
  // Seconds the gesture hint stays up after the first touch: time to read its three lines.
  static constexpr double kTouchHintSeconds = 10.0;
  bool touch_panel_open() const { return touch_panel_open_; }
  bool touch_panel_alt() const { return touch_panel_alt_; }
  bool touch_box_mode() const { return touch_box_mode_; }
  int touch_mark_building() const { return touch_mark_building_; }
  // Cells of the ring drawn around a marked superweapon target: the local house's nuke spread,
  // the storm's spread, else 0.
  double touch_mark_ring_cells() const;
  // The sticky Shift, Ctrl and Alt of the touch buttons, in that order.
  std::array<bool, 3> touch_sticky() const { return {touch_sticky_shift_, touch_sticky_ctrl_, touch_sticky_alt_}; }

 private:
  friend class SceneCmdHost;

  // Construction helpers, in the order the members need them.
  static bool take_resumed_from_autosave();
  Assets load_match_assets(const SkirmishConfig& config);
  qv7assets::Ini load_match_rules_ini(const SkirmishConfig& config);
  UnitRoster load_match_player_roster(const SkirmishConfig& config);
  UnitRoster load_match_ai_roster();
  World build_match_world(const SkirmishConfig& config);
  void wire_world(const SkirmishConfig& config);
  void start_view();
  void fill_prewarm_vehicles();
  void center_on_first_own_unit();
  void enable_human_economies(const SkirmishConfig& config);
  void arm_survivor_crews();
  void load_roster_sprites();
  void load_cursor_art();
  void install_input_hooks();
  // Hotkey commands whose sidebar, radar or network parts live elsewhere.
  void hotkey_strip_scroll(int rows);
  void hotkey_alliance(int other);
  void hotkey_place_beacon();
  void hotkey_delete_beacon();
  void hotkey_cheer();
  void hotkey_combatants();
  void hotkey_follow();
  void follow_step();
  void deploy_countdown_step(double dt);
  // Touch buttons: the panel's events, its per-frame timer and the drawing.
  bool touch_panel_usable() const;
  int touch_button_top() const;
  int touch_button_at(int x, int y) const;
  bool touch_panel_event(const InputEvent& ev);
  bool touch_banner_event(const InputEvent& ev);
  bool touch_mark_tap(const InputEvent& ev);
  void touch_button_action(int id, const InputEvent& ev);
  void touch_add_sticky(InputEvent& ev);
  void touch_frame(double dt);
  void draw_touch_buttons(SDL_Renderer* r);
  void draw_touch_marks(SDL_Renderer* r);
  void draw_touch_hold(SDL_Renderer* r, const Platform& platform);
  // The gesture hint after the first touch of the match (touch_hint.cpp).
  void touch_mode_begin();
  void touch_hint_tick(double dt);
  void draw_touch_hint(SDL_Renderer* r) const;
  void draw_mouse_cursor(SDL_Renderer* r, TextureCache& cache);
  bool draw_base_mode_cursor(SDL_Renderer* r, TextureCache& cache);
  // Event routing and the dialog's saving and loading.
  void open_ingame_menu();
  void resize_canvas();
  void sidebar_press(const InputEvent& ev);
  bool sidebar_menu_button(const InputEvent& ev);
  SbRect sidebar_menu_rect(bool diplomacy) const;
  bool cameo_menu_event(const InputEvent& ev);
  bool sidebar_pan(const InputEvent& ev);
  int sidebar_tech_limit() const;
  bool sidebar_lists_unit(const UnitTypeDef& u, int index, int tab) const;
  void sidebar_refresh_rp_tab();
  void sidebar_publish_tabs();
  int sidebar_category() const;
  bool sidebar_factory_available(int category) const;
  void draw_cameo_labels(SDL_Renderer* r, TextureCache& cache);
  void draw_cameo_menu(SDL_Renderer* r);
  void interface_eva(const std::string& name);
  void take_interface_actions();
  void load_from_dialog();
  void save_from_dialog();
  void autosave_on_background();
  void take_screenshot(SDL_Renderer* r);
  // The HUD's message and countdown passes of the frame.
  void draw_messages(SDL_Renderer* r, TextureCache& cache) const;
  // The end of a windowed replay (game_scene_replay_end.cpp): whether the last recorded frame
  // is reached (logged once), the key or click that leaves, its notice and its probe text.
  bool replay_at_end();
  bool replay_end_handle(const InputEvent& ev);
  void draw_replay_end_notice(SDL_Renderer* r, TextureCache& cache) const;
  void replay_end_probe(qv7play::Probe& probe) const;
  void draw_timers(SDL_Renderer* r, TextureCache& cache);
  void post_campaign_texts();
  // The end of a match on screen: the mission's outcome, the pause panel with the briefing,
  // the result line and the last defeat (game_scene_over_draw.cpp).
  void draw_campaign_texts(SDL_Renderer* r, TextureCache& cache) const;
  void draw_pause_panel(SDL_Renderer* r, TextureCache& cache) const;
  void draw_match_result(SDL_Renderer* r, TextureCache& cache) const;
  // The pause panel's share of an event while paused; true when the event resumes play.
  bool pause_panel_event(const InputEvent& ev);
  void gf_announce_defeat(int house);
  void gf_become_observer();
  // The campaign pumps' parts.
  int campaign_cell_level(int x, int y) const;
  // The non-empty entry at `position` of "theme.ini"'s [Themes], empty when there is none.
  std::string campaign_theme_name(int position);
  void campaign_glide_step();
  void campaign_anim_request(const VisualRequest& r, std::int64_t now);
  void campaign_flash_team(const VisualRequest& r, std::int64_t now);
  bool hud_touch_scale() const { return touch_mode_ && !pointer_known_; }
  bool radar_panel_opening() const;
  void draw_tooltip(SDL_Renderer* r, TextureCache& cache) const;
  int map_level_at(int cx, int cy) const;
  void radar_pan(const InputEvent& ev);
  // The production queue of a house's item; false for an index outside its table.
  bool cmd_host_queue_of(int house, Rtti rtti, int index, QueueCat& queue);
  bool cmd_host_is_current(int house, QueueCat queue, int index) const;
  UnitRoster& roster_of_house(int house);
  bool building_art_opaque(int building, int x, int y);
  void fill_painter_input();
  bool apply_save(const save::SaveFile& file);
  bool apply_campaign_save(const save::SaveFile& file);
  void open_command_log();
  void write_log(const std::string& text);
  save::SceneSave scene_record() const;
  std::vector<std::uint8_t> world_state_bytes() const;
  void finish_command_log();
  void stop_vxl_prewarm();
  void clear_module_pointers();
  void clear_presentation_pointers();

  // Network play: hand-over and release, the checksum provider, the network-only effects of a
  // command, messages and names.
  void net_adopt();
  void net_menu_flags();
  void net_release();
  std::uint32_t net_checksum();
  void net_gate_hooks();
  void net_end(int result);
  void net_command_effects(const Command& c);
  void net_post(const std::string& text, double seconds, SDL_Color colour);
  void net_beacon_message(const qv7::net::BeaconMsg& m);
  void net_chat_message(const qv7::net::NetChat& m);
  void net_away_notices(const std::vector<qv7::net::AwayNotice>& aways, std::uint64_t now);
  // Background and foreground in a network game: AWAY and BACK to the peers.
  bool net_lifecycle(const InputEvent& ev);
  void net_come_back();
  void net_computer_takeover(int house, const std::string& name);
  void net_chat_close();
  bool net_wait_panel_shown() const;
  double net_message_seconds() const;
  SDL_Color house_colour(int house) const;
  std::string net_local_name() const;
  std::string net_text(const char* key, const char* fallback) const;

  // One logic frame, the part after the due commands.
  void logic_frame_step();
  void apply_one_command(const Command& command);
  // In a replay: false, counted and reported by its log line, when the match refuses it.
  bool replay_command_ok(const Command& recorded, const Command& applied);
  void money_counter_step();
  void scroll_step(double dt);
  void announce_factory_exits();
  void play_unit_event_sounds();
  std::string unit_event_sound(const Unit& u, const char* key) const;
  const ProductionQueues& local_queues() const;
  bool presentation_ready() const;
  // The presentation follows the match frame by frame only where its effects and sounds reach
  // someone: ready, and the match not a headless one.
  bool presentation_runs() const;

  // The update's own work; update then runs watch_probe_state.
  void update_frame(double dt);
  // After each update: what the probe reports of earlier frames (the most sorties seen at once,
  // a placement sweep that ends with the placement), kept whether or not a probe looks, so that
  // a report never depends on how often the probe is taken. From the first probe on: a match no
  // script watches does not pay for a pass over the units each update.
  void watch_probe_state();
  // The computer player's planes out on a run now.
  int ai_sorties_out() const;

  // The probe's key groups, in the order play_probe writes them (game/probe/).
  void probe_scene_keys(qv7play::Probe& probe) const;
  void probe_audio_counts(qv7play::Probe& probe) const;
  void probe_effects(qv7play::Probe& probe) const;
  void probe_voices(qv7play::Probe& probe) const;
  void probe_event_counts(qv7play::Probe& probe) const;
  void probe_drawing_counts(qv7play::Probe& probe) const;
  void probe_timer_lines(qv7play::Probe& probe);
  void probe_houses(qv7play::Probe& probe) const;
  void probe_view(qv7play::Probe& probe) const;
  void probe_interface(qv7play::Probe& probe) const;
  void probe_campaign_home(qv7play::Probe& probe) const;
  void probe_outcome(qv7play::Probe& probe) const;
  void probe_power(qv7play::Probe& probe) const;
  void probe_sidebar(qv7play::Probe& probe) const;
  void probe_cameos(qv7play::Probe& probe) const;
  void probe_queues(qv7play::Probe& probe) const;
  void probe_placement(qv7play::Probe& probe) const;
  void probe_base_mode(qv7play::Probe& probe) const;
  void probe_dialogs(qv7play::Probe& probe) const;
  void probe_match_keys(qv7play::Probe& probe) const;
  void probe_banner_map(qv7play::Probe& probe) const;
  void probe_garrisons(qv7play::Probe& probe) const;
  void probe_sel_near(qv7play::Probe& probe) const;
  bool place_search(int x, int y, int& ox, int& oy);

  // ---- Members, in construction order (the destructor releases them in reverse) --------
  std::deque<VehicleAssets> gf_vehicle_art_;
  std::unique_ptr<camp::Types> campaign_types_;
  HotkeyTable hotkeys_;
  int hotkeys_version_ = 0;
  std::unique_ptr<std::ofstream> cmd_log_;
  CommandQueue queue_;
  CommandScheduler scheduler_;
  std::uint32_t logic_frame_ = 0;
  Selection notified_selection_;
  std::vector<int> sent_selection_;
  std::uint32_t recorded_commands_ = 0;
  SceneCmdHost cmd_host_;
  int rec_check_ = 0;
  std::shared_ptr<NetPlay> net_;
  std::unique_ptr<Scene> pending_scene_;
  bool net_exit_done_ = false;
  double sync_hash_ms_total_ = 0, sync_hash_ms_max_ = 0;
  int sync_hashes_ = 0, sync_stalls_ = 0;
  int net_speed_ = 1;
  int saved_game_speed_ = -1;
  std::deque<VehicleAssets> spawned_vehicle_art_;
  std::deque<std::pair<int, UnitRoster>> extra_rosters_;
  bool resumed_from_autosave_ = false;
  bool no_audio_ = false;
  // Nobody sees or hears this match (g_headless_match when it was built).
  const bool headless_ = g_headless_match;
  std::string install_dir_;
  qv7assets::MixFile main_mix_;
  Assets assets_;
  // The sidebar archive of this match's side, chosen while the assets load; every frame draws
  // with it, whichever match was built last.
  const char* sidebar_mix_ = g_sidebar_mix;
  UnitAssets unit_assets_;
  // Open from here to the end of the constructor: the vehicle art below is loaded once a type.
  VehicleLoadShare vehicle_share_;
  VehicleAssets tank_art_;
  qv7assets::MixFile language_mix_;
  qv7assets::Ini rules_ini_;
  qv7assets::Rules rules_;
  qv7assets::Ini art_ini_;
  qv7assets::Art art_;
  BuildingAssets building_assets_;
  MinerAssets miner_art_;
  TransportAssets transport_art_;
  OreArt ore_art_;
  UnitRoster player_roster_, ai_roster_;
  World world_;
  int current_tab_ = 0;
  std::vector<int> tab_items_;
  SidebarLayout sidebar_layout_;
  bool sidebar_shown_ = true;
  int view_w_ = 0;
  Camera camera_;
  std::map<std::pair<const qv7assets::ShpFile*, int>, std::vector<std::uint8_t>> opaque_masks_;
  Input input_;
  PainterInput painter_input_;
  int local_house_ = 0;
  double shown_credits_ = 0;
  std::vector<int> infantry_factories_, war_factories_;
  std::vector<int> naval_factories_, air_factories_, building_factories_;
  double build_speed_ = 0.7, low_power_penalty_ = 1.0, multiple_factory_ = 0.8;
  AudioSystem audio_;
  Presentation pres_;
  std::vector<World::VetEvent> vet_events_;
  std::vector<CrateEvent> crate_events_;
  PresMap map_dressing_;
  PresRadar radar_;
  PresLight light_;
  std::map<std::string, LightType, std::less<>> light_types_;
  PresTurrets turrets_;
  std::thread prewarm_thread_;
  std::atomic<bool> prewarm_stop_{false};
  std::vector<const VehicleAssets*> prewarm_vehicles_;
  std::deque<VehicleAssets> unloading_art_;
  ModeCursor cursor_;
  bool cursor_many_frames_ = false;
  double scroll_multiplier_ = 0.07;
  SkirmishConfig config_;
  InGameMenu menu_;
  SaveLoadDialog save_dialog_;
  std::unique_ptr<Scene> next_scene_;
  P5Art p5_art_;
  std::unique_ptr<CampaignRuntime> campaign_;
  MapLocalSize play_area_;
  std::int32_t play_area_version_ = 0;
  std::size_t map_units_ = 0, map_buildings_ = 0;
  std::string mission_title_ = "Mission";
  std::string mission_text_;
  MoviePlayer movie_;
  HiddenMarkers hidden_markers_;

  // ---- Per-feature state (zero, empty or -1 after construction) ------------------------
  // Frame loop.
  double logic_acc_ = 0;
  bool replaying_ = false;
  bool quit_ = false;
  bool user_paused_ = false;
  bool input_locked_ = false;
  int follow_unit_ = -1;
  int place_category_ = 0;
  double render_ms_ = 0;
  std::uint32_t last_update_ticks_ = 0;
  std::function<std::uint32_t()> tick_clock_;
  std::vector<std::int32_t> free_unit_buildings_;
  InputActions actions_;
  int pointer_x_ = 0, pointer_y_ = 0;
  bool pointer_known_ = false;
  int hover_x_ = 0, hover_y_ = 0;
  double hover_time_ = 0;
  double scroll_clock_ = 0;
  int scroll_steps_ = 0;
  // Event routing.
  bool touch_mode_ = false;
  double touch_hint_left_ = 0;  // seconds the gesture hint still shows
  bool autosaved_ = false;
  int save_indicators_ = 0;
  std::string saved_message_;
  // Drawing.
  bool screenshot_pending_ = false;
  std::string last_capture_path_;
  bool system_cursor_hidden_ = false;
  // Hotkeys.
  std::array<Camera, 4> view_bookmarks_{};
  std::array<bool, 4> view_bookmark_set_{};
  int nav_mode_ = 0;  // 0 none, 1 health, 2 veterancy
  int nav_band_ = -1;
  int radar_event_cycle_ = -1;
  unsigned int radar_event_last_ms_ = 0;
  std::int64_t next_cheer_tick_ = 0;
  // Touch buttons and banner.
  bool touch_panel_open_ = false;
  double touch_panel_time_ = 0;
  bool touch_panel_alt_ = false;
  bool touch_sticky_shift_ = false, touch_sticky_ctrl_ = false, touch_sticky_alt_ = false;
  bool touch_box_mode_ = false;
  int touch_pressed_button_ = -1;
  int touch_mark_building_ = -1;
  bool touch_mark_cell_set_ = false;
  int touch_mark_cell_x_ = 0, touch_mark_cell_y_ = 0;
  bool touch_place_cell_set_ = false;
  int touch_place_cell_x_ = 0, touch_place_cell_y_ = 0;
  bool touch_marked_ = false;  // the last press only marked: its release is swallowed
  // Replay checkpoints and state dumps.
  std::vector<ReplayCheckpoint> replay_checkpoints_;
  std::size_t replay_checkpoint_next_ = 0;
  bool replay_diverged_ = false;
  std::string replay_divergence_;
  // The log lines of the replayed commands by (frame, house, sequence number), in log order.
  std::map<std::tuple<std::uint32_t, std::int8_t, std::uint32_t>, std::deque<std::size_t>> replay_lines_;
  std::uint32_t replay_refused_ = 0;
  std::string replay_refusal_;
  bool replay_end_known_ = false;
  std::uint32_t replay_end_frame_ = 0;
  bool replay_ended_ = false;
  std::uint32_t rec_check_frame_ = 0;
  std::int64_t rec_dump_frame_ = 0;
  bool log_write_failed_ = false;
  // Messages and mission timers.
  double hud_clock_ = 0;
  std::vector<HudMsg> messages_;
  bool low_power_shown_ = false;
  std::size_t camp_msg_cursor_ = 0;
  bool camp_msg_started_ = false;
  std::vector<TimerLine> timer_lines_;
  std::map<SuperweaponType, std::string> sw_timer_labels_;
  // Tooltips and the selected building: the cache of the frame being drawn.
  TextureCache* hud_cache_ = nullptr;
  // Game over.
  int match_result_ = 0;  // 0 playing, 1 won, 2 lost
  int match_frames_ = 0;
  int savour_frames_ = 0;
  std::vector<std::uint8_t> defeat_announced_;  // per house
  std::string result_title_;
  std::string defeat_banner_;
  std::uint32_t defeat_banner_until_ms_ = 0;
  // Where the last press or move fell while paused; the pause panel highlights under it.
  int pause_hover_x_ = -1, pause_hover_y_ = -1;
  // The confirm popup; `resign_confirm_` when the network Quit opened it.
  bool confirm_open_ = false;
  GfConfirm confirm_;
  bool resign_confirm_ = false;
  // Campaign.
  bool campaign_result_made_ = false;
  bool campaign_audio_ready_ = false;
  std::vector<TrigFx> trig_fx_;
  std::vector<std::string> trig_anim_types_, trig_particle_types_;
  bool trig_lists_loaded_ = false;
  // The campaign pumps: the input lock's start and the camera glide, in cells.
  std::int64_t input_lock_frame_ = 0;
  bool glide_active_ = false;
  bool glide_stepped_ = false;
  std::array<double, 2> glide_from_{}, glide_to_{};
  double glide_t_ = 0;
  double glide_step_ = 0;
  std::array<int, 2> glide_last_camera_{};
  // Presentation.
  std::vector<std::string> theme_ids_;
  // Resume.
  std::string loaded_track_;
  bool loaded_audio_ = false;
  // Real play.
  bool rp_active_ = false;
  std::string rp_country_;
  std::vector<RpSuperweapon> rp_sw_table_;
  NukeRules nuke_params_;
  std::vector<std::uint8_t> rp_buildable_;
  std::vector<std::uint8_t> rp_base_normal_;
  std::vector<int> rp_build_limits_;
  // Sidebar and superweapons.
  mutable int campaign_tech_level_ = -1;
  int cameo_menu_item_ = -1;
  int cameo_menu_tab_ = 0;
  SbRect cameo_menu_rect_;
  int strip_pan_acc_ = 0;
  std::string interface_voice_;
  SuperweaponType armed_sw_ = SuperweaponType::None;
  int sw_source_x_ = -1, sw_source_y_ = -1;

  // Play scripts: the placement sweep (the type it belongs to, -1 none, and the top-left cells
  // tried, in order), the most computer-player air sorties seen out at once, and the cliff-step
  // watch (owners outside 0 to 15 count at 15).
  int place_sweep_type_ = -1;
  std::vector<std::pair<int, int>> place_sweep_;
  int ai_air_sorties_max_ = 0;
  bool probe_watched_ = false;  // a probe was taken: watch_probe_state keeps its reports
  // The bridge cells play_find_point measures from, read again when the pieces change.
  mutable PlayBridgeIndex play_bridges_;
  std::vector<StepTrack> step_track_;
  int cliff_steps_ = 0;
  std::array<int, 16> cliff_steps_by_house_{};
  std::array<int, 16> deck_steps_by_house_{};

  // Network play.
  long net_desync_at_ = -1;
  bool net_fuzz_ = false;
  bool observer_ = false;
  bool net_stalled_ = false;
  std::uint64_t stall_started_ms_ = 0;
  std::uint32_t last_trail_frame_ = 0;
  bool net_left_ = false;
  bool net_ended_ = false;
  std::string net_end_title_, net_end_text_;
  std::vector<std::pair<int, std::uint64_t>> away_players_;
  int away_notices_ = 0;  // AWAY and BACK notices received, for scripts
  std::uint64_t hold_until_ms_ = 0;
  bool away_ = false;
  std::uint64_t away_since_ms_ = 0;
  bool away_touch_ = false;
  Camera away_camera_;
  // Until then mouse events do not move the pointer (0: never set).
  std::uint64_t mouse_grace_until_ms_ = 0;
  // The World's event queues emptied after every logic frame, offline as online, so that a
  // state hash taken between the frames of one update does not depend on how many frames the
  // update runs; the presentation takes them once the frames are done.
  void drain_tick_events();
  std::vector<World::FireEvent> tick_fire_events_;
  std::vector<World::AbilityEvent> tick_ability_events_;
  std::vector<World::GarrisonEvent> tick_garrison_events_;
  std::vector<ProjectileEvent> tick_projectile_events_;
  std::vector<int> houses_out_;
  std::vector<NetMessage> net_messages_;
  // Chat, beacons and diplomacy.
  bool chat_open_ = false;
  std::string chat_text_;
  int chat_mode_ = 1;
  int chat_sent_ = 0, chat_blocked_ = 0;
  std::vector<int> chat_last_to_;
  std::vector<char> listeners_ = std::vector<char>(8, 1);
  std::array<std::array<Beacon, 3>, 8> beacons_{};
  bool beacon_placing_ = false;
  int beacon_sel_ = -1;
  bool beacon_text_edit_ = false;
  int beacon_events_ = 0;
  int dip_events_ = 0;
  std::string dip_last_;
  // Overlay rectangles of the last drawn frame: chat button, chat box, send, drop, quit, OK.
  SDL_Rect chat_button_rect_{}, chat_box_rect_{}, send_rect_{}, drop_rect_{}, quit_rect_{}, end_ok_rect_{};
};

}  // namespace qv7engine
