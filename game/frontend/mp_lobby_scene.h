// The game lobby page: where the players of one network game meet before the match, for the
// host and for a client, on the LAN or through the game server. The lobby protocol is the
// multiplayer services' (LobbyHost, LobbyClient, MpNet, LanAnnouncer, ServerLink); the page owns
// those objects, polls them once a frame, turns their state into what the player reads, edits
// the slots and options through them, offers the map chooser and, once the lobby has started,
// hands the agreed session to the network game.
//
// The page is split by concept: the session (construction, hosting, the map check, the tick,
// leaving and the questions) in mp_lobby_scene.cpp, the buttons and the game start in
// mp_lobby_start.cpp, the map chooser in mp_lobby_maps.cpp, drawing in mp_lobby_draw.cpp, input
// in mp_lobby_input.cpp and the play-script surface in mp_lobby_probe.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/mp_page.h"
#include "game/skirmish/skirmish_text.h"
#include "mp/lan_discovery.h"
#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "mp/map_catalog.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"
#include "mp/server_link.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/net_play.h"
#include "net/net_game.h"

namespace qv7engine {

class Scene;
struct MenuArt;

// What the game start derives from the agreed session before the network game exists: the
// skirmish set-up, the network-play state (without its game), the network game's configuration
// and the start positions, and the lines it logs.
struct MpSessionStart {
  SkirmishConfig skirmish;
  std::shared_ptr<NetPlay> play;
  qv7::net::NetGameConfig config;
  std::vector<std::int32_t> starts;
  std::vector<std::string> log;
};

// The match timing and checksum values a host plays with, from its own [Net] keys and
// QV7_NET_FULL_HASH, written into the options every peer receives.
void mp_fill_net_options(qv7mp::MpOptions& o, bool online);
// The session turned into what the network game needs; `net` may be null (no remote addresses).
MpSessionStart mp_prepare_session(const qv7assets::Rules& rules, const qv7mp::MpSessionConfig& cfg,
                                  const qv7mp::MpNet* net);
// The network-game half of the game start: the prepared session, the network game on the shared
// transport's manager and the deferred scene that builds the match; logs the session and counts
// the match.
std::unique_ptr<Scene> mp_start_session(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art,
                                        const qv7mp::MpSessionConfig& cfg,
                                        const std::shared_ptr<qv7mp::MpNet>& net);

class MpLobbyScene : public MpPage {
 public:
  enum class Role { host = 0, client = 1 };
  enum class Net { lan = 0, online = 1 };
  enum class Combo { None = 0, Kind = 1, Country = 2, Color = 3, Team = 4, Start = 5 };

  // How many recent map names a client keeps the local digest of: a host can send any number
  // of names, the cache must not grow with them.
  static constexpr std::size_t kDigestCacheMax = 64;

  MpLobbyScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, Role role, Net net);
  ~MpLobbyScene() override;

  const char* name() const override { return "mp-lobby"; }

  // Host set-up: the model with the default map, the transport, the lobby host, the room or the
  // LAN announcement. Called once, right after construction, by the hosting pages.
  void start_host();
  // Installs the client's map check in `client_`; the joining pages call it after attaching it.
  void wire_client();

  // --- page hooks ------------------------------------------------------------------------------
  std::vector<ShellButton> buttons() const override;
  std::string header_text() const override;
  int back_action() const override { return chooser_open_ ? 6 : 3; }
  void press(int id) override;
  void draw_body(const ShellPainter& p, TextureCache& cache) override;
  void draw_overlay(const ShellPainter& p) override;
  bool body_modal(int x, int y) override;
  void body_click(int x, int y) override;
  void body_drag(const InputEvent& ev, int x, int y) override;
  bool body_key(const InputEvent& ev) override;
  void body_pan(const InputEvent& ev, int ax, int ay, int x, int y) override;
  void on_background() override;
  void on_foreground() override;
  void touch_extra(std::vector<SDL_Rect>& out) const override;
  void page_lists(std::vector<ShellList*>& out) override;
  void body_probe(qv7play::Probe& probe) override;
  void body_targets(std::map<std::string, SDL_Rect>& out) const override;
  void on_enter(int edit) override;
  void tick(std::uint64_t now_ms) override;
  void confirm_done(int id, int button) override;
  std::string hover_tip(int x, int y) const override;

  // --- map access ------------------------------------------------------------------------------
  const std::vector<MapEntry>& maps() const;
  // The map file's bytes; empty for an index outside the catalog or a file the archive lacks.
  std::string map_text(int index) const;
  // The display name of the model's map, else its file name.
  std::string map_display() const;
  // Refills the chooser's map list for the selected mode, selecting that file when listed.
  void fill_map_list(const std::string& select_file);

  // --- the lobby the page runs -------------------------------------------------------------------
  // The host when there is one, else the client; null before either exists.
  const qv7mp::LobbyBase* lobby() const;
  qv7mp::LobbyBase* lobby();
  // The lobby's model; a default model before either lobby exists.
  const qv7mp::MpLobbyModel& model() const;
  bool started() const;
  bool client_joined() const;
  // A host object, or a client that has joined: the page can act.
  bool can_act() const { return host_ != nullptr || client_joined(); }
  // Slot rows shown: the model's maximum players within 1..8.
  int rows() const;
  // Whether the local user may change the slot's side, colour, start and team.
  bool row_active(int slot) const;

  // The start seed: the clock, the player id and the map's file name mixed.
  static std::uint32_t start_seed(std::uint64_t now_ms, std::uint64_t player_id, const std::string& map_file);
  // A catalog entry as the lobby's map: its file, player maximum (8 for 1 or fewer players),
  // size and cleaned digest.
  qv7mp::MpMap map_of(int index) const;
  // The rectangle of check box k (every k above 6 gives box 6's).
  static SDL_Rect check_rect(int k);
  static const char* check_id(int k);
  static const char* slider_id(int l);
  // The check box's flag in the options (k 0..6); false for any other k.
  static bool check_value(const qv7mp::MpOptions& o, int k);
  // Slider l's bar position and range.
  void slider_pos_range(int l, int& pos, int& range) const;
  // The option value of slider l at bar position p.
  int slider_value_at(int l, int p) const;
  std::string slider_text(int l) const;

  void open_combo(Combo kind, int slot);
  void close_combo(bool apply);

  // --- state (the LAN and online pages set the first part before handing over) -----------------
  Role role_;
  Net net_;
  std::string nick_ = "Player";
  std::uint64_t player_id_ = 0;
  std::uint16_t lan_port_ = 50020;
  std::vector<std::string> countries_;
  skp::Text text_;
  qv7mp::MpOptions options_;
  std::int32_t min_money_ = 5000, max_money_ = 10000, money_step_ = 100;
  std::int32_t min_units_ = 0, max_units_ = 10;
  std::unique_ptr<MapCatalog> catalog_;
  std::map<std::string, std::string> digest_cache_;
  std::vector<std::string> digest_order_;  // oldest first: what the cache drops first
  std::set<std::string> no_preview_;
  std::int32_t preview_w_ = 0;
  std::int32_t human_count_ = -1;
  std::uint64_t humans_changed_ms_ = 0;
  std::string players_label_, side_label_, color_label_, start_label_, team_label_, accept_label_;
  std::string host_title_, join_title_;
  std::string host_only_text_;
  std::string open_label_, closed_label_;
  ShellList mode_list_;
  std::shared_ptr<qv7mp::MpNet> mpnet_;
  std::unique_ptr<qv7mp::LobbyHost> host_;
  std::unique_ptr<qv7mp::LobbyClient> client_;
  std::unique_ptr<qv7mp::ServerLink> link_;
  qv7mp::LanAnnouncer announcer_;
  std::uint16_t local_port_ = 0;
  std::uint32_t tunnel_id_ = 0;
  std::uint32_t host_tunnel_ = 0;
  std::string room_code_;
  std::string info_line_;
  bool private_room_ = false;
  std::int32_t map_index_ = -1;
  bool chooser_open_ = false;
  ShellList map_list_;
  ShellList combo_list_;
  Combo combo_ = Combo::None;
  std::int32_t combo_slot_ = 0;
  std::int32_t drag_slider_ = -1;
  std::int32_t kick_slot_ = -1;
  std::int32_t room_players_ = -1;
  bool room_started_ = false;
  bool end_shown_ = false;
  bool handed_over_ = false;
  bool away_ = false;
  // The game start found the relay unusable: the lobby was left, and the message's answer
  // returns to the online page.
  bool start_refused_ = false;

  // The missing marker of the digest cache: a map this player's catalog lacks.
  static const std::string& missing_marker();

 private:
  void leave_steps();
  void return_to_browser();
  void request_start();
  void game_start();
  void open_chooser();
  void apply_chooser();
  void send_options(const qv7mp::MpOptions& o);
  void set_slider(int l, int p);
  void remember_digest(const std::string& file, const std::string& digest);
  void draw_slot_row(const ShellPainter& p, TextureCache& cache, int i);
  void draw_preview(const ShellPainter& p, TextureCache& cache);
};

}  // namespace qv7engine
