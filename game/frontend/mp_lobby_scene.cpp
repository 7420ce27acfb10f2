// The lobby page's session: construction from the rules, hosting, the client's map check, the
// per-frame polling of the services with the status texts it leads to, away and back, leaving,
// the answers to the page's questions, and the map accessors.
#include "game/frontend/mp_lobby_scene.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/paths.h"
#include "assets/rules.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "game/frontend/mp_ui.h"
#include "game/rules/player_rules.h"
#include "mp/mp_prefs.h"
#include "mp/mp_socket.h"

namespace qv7engine {

namespace {

constexpr const char* kLobbyRulesSection = "MultiplayerDialogSettings";
constexpr std::uint16_t kLobbyProtocol = 2;
constexpr std::uint8_t kLobbyPlatform = 1;
constexpr std::uint16_t kLobbyAwaySeconds = 90;

// The fraction is dropped towards zero, so -3.7 gives -3. The clamp comes before the cast because
// casting a double that does not fit an int is undefined; 1e12 ends as 2147483647. Infinities and
// NaN take the fallback.
int lobby_rules_int(const qv7assets::Rules& rules, const char* key, int fallback) {
  const double v = rules.section_double(kLobbyRulesSection, key, fallback);
  if (!std::isfinite(v)) return fallback;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Only the first character decides: "yes", "True" and "1" are on, "no" and "on" are off. A key
// that falls back to the default is on, and so is an empty value.
std::uint8_t lobby_rules_flag(const qv7assets::Rules& rules, const char* key) {
  const std::string v = rules.section_string(kLobbyRulesSection, key, "yes");
  return (v.empty() || std::string_view("1TtYy").find(v[0]) != std::string_view::npos) ? 1 : 0;
}

// The protocol, simulation version, rules checksum and platform here are the same ones start_host
// puts in the LAN beacon, so both have to change together.
qv7mp::MpIdentity lobby_identity(const std::string& nick, std::uint64_t player_id) {
  qv7mp::MpIdentity id;
  id.name = nick;
  id.player_id = player_id;
  id.protocol = kLobbyProtocol;
  id.sim_version = qv7mp::sim_version();
  id.rules_crc = mpui::rules_crc();
  id.version = mpui::version_text();
  id.platform = kLobbyPlatform;
  return id;
}

// The first catalog map listing the tag, else map 0 of a non-empty catalog, else none.
int lobby_default_map(const std::vector<MapEntry>& maps, const std::string& tag) {
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (std::find(maps[i].modes.begin(), maps[i].modes.end(), tag) != maps[i].modes.end())
      return static_cast<int>(i);
  return maps.empty() ? -1 : 0;
}

// Returns null if no mode has the id, which the caller has to test.
const mpui::GameMode* lobby_mode_by_id(std::int32_t id) {
  for (const mpui::GameMode& m : mpui::game_modes())
    if (m.id == id) return &m;
  return nullptr;
}

}  // namespace

// Stored in digest_cache_ in place of a digest for a map the catalog lacks, so that the absence is
// remembered too and the catalog is not searched on each check.
const std::string& MpLobbyScene::missing_marker() {
  static const std::string marker = std::string("\x01") + "missing";
  return marker;
}

// Prepares preferences, option limits, labels and the map catalog only. No lobby exists yet when
// it returns; start_host makes the host's later, and until then model() is empty.
MpLobbyScene::MpLobbyScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, Role role, Net net)
    : MpPage(rules, no_audio, art), role_(role), net_(net) {
  mpui::init_once();
  const mpui::Prefs prefs = mpui::Prefs::load();
  nick_ = prefs.nick;
  player_id_ = prefs.player_id;
  lan_port_ = prefs.lan_port;
  countries_ = gf_lobby_countries();
  text_.load(countries_);

  min_money_ = lobby_rules_int(rules, "MinMoney", 5000);
  // The upper limit is raised to the lower one if the rules have them crossed, since std::clamp
  // needs ordered bounds. A MinMoney of 5000 with a MaxMoney of 3000 leaves 5000 for both, and the
  // starting credits become 5000 as well.
  max_money_ = std::max(lobby_rules_int(rules, "MaxMoney", 10000), min_money_);
  money_step_ = lobby_rules_int(rules, "MoneyIncrement", 100);
  // Keeps the step positive: 0 or a negative increment from the rules becomes 1.
  if (money_step_ <= 0) money_step_ = 1;
  min_units_ = lobby_rules_int(rules, "MinUnitCount", 0);
  max_units_ = std::max(lobby_rules_int(rules, "MaxUnitCount", 10), min_units_);
  options_.credits = std::clamp(lobby_rules_int(rules, "Money", 10000), min_money_, max_money_);
  options_.unit_count = std::clamp(lobby_rules_int(rules, "UnitCount", 10), min_units_, max_units_);
  options_.game_speed = std::clamp(lobby_rules_int(rules, "GameSpeed", 1), 0, 6);
  options_.tech_level = lobby_rules_int(rules, "TechLevel", 10);
  options_.short_game = lobby_rules_flag(rules, "ShortGame");
  options_.super_weapons = lobby_rules_flag(rules, "SuperWeaponsAllowed");
  options_.build_off_ally = lobby_rules_flag(rules, "BuildOffAlly");
  options_.mcv_repacks = lobby_rules_flag(rules, "MCVRedeploys");
  options_.crates = lobby_rules_flag(rules, "Crates");
  // These two start switched off whatever the rules say; they are not read from them.
  options_.ai_takes_over = 0;
  options_.cross_platform = 0;

  players_label_ = mpui::df_text("GUI:Players", "Players");
  side_label_ = mpui::df_text("GUI:Side", "Side");
  color_label_ = mpui::df_text("GUI:Color", "Color");
  start_label_ = mpui::df_text("GUI:StartPosition", "Start");
  team_label_ = mpui::df_text("GUI:Team", "Team");
  accept_label_ = mpui::df_text("GUI:Accept", "Accept");
  host_title_ = mpui::df_text("GUI:HostScreen", "Host Screen");
  join_title_ = mpui::df_text("GUI:JoinScreen", "Join Screen");
  host_only_text_ = mpui::df_text("TXT_ONLY_HOST_CAN_MODIFY", "Only the host can modify this option.");
  open_label_ = mpui::df_text("GUI:Open", "Open");
  closed_label_ = mpui::df_text("GUI:Closed", "Closed");

  // Loading may throw, and the page must still open. With no catalog maps() gives an empty list
  // and map_text an empty string, so the callers need no test of their own.
  try {
    catalog_ = std::make_unique<MapCatalog>(load_df_map_catalog(env_install_dir(), ""));
    filter_lobby_theaters(*catalog_);
  } catch (...) {
    catalog_.reset();  // the page works without maps
  }

  // on_enter finds the chat line by the name "chat", so the two have to agree.
  edits_.push_back(mpui::Edit{"chat", {12, 432, 458, 19}, "", 100, true, 3});
}

// A host that was handed over is not closed here, and a client says goodbye only while still
// Joined, so a client already in a match sends no leave when the page goes.
MpLobbyScene::~MpLobbyScene() {
  if (host_ && !handed_over_) host_->close();
  if (client_ && client_->state == qv7mp::ClientState::Joined) client_->leave();
  // The server's room ends with the page, also once the match has begun.
  if (link_ && role_ == Role::host) link_->close_room();
  announcer_.close();
  // The lobby objects go before the transport they hold a channel of.
  client_.reset();
  host_.reset();
  link_.reset();
  catalog_.reset();
  mpnet_.reset();
}

// --- the lobby and its model ----------------------------------------------------------------------

const qv7mp::LobbyBase* MpLobbyScene::lobby() const {
  if (host_) return host_.get();
  return client_.get();
}

qv7mp::LobbyBase* MpLobbyScene::lobby() {
  if (host_) return host_.get();
  return client_.get();
}

// The shared empty model is static, so the returned reference stays valid without a lobby. With
// one, the reference points into the lobby object and is good only as long as that object lives.
const qv7mp::MpLobbyModel& MpLobbyScene::model() const {
  static const qv7mp::MpLobbyModel empty{};
  const qv7mp::LobbyBase* l = lobby();
  return l ? l->model : empty;
}

// The host's service takes the start request at once but has the session only once every peer
// received the start message (or after its wait): that is when the lobby counts as started.
bool MpLobbyScene::started() const {
  if (host_) return host_->started && host_->session_built;
  // Being InGame is not enough: the session must be built as well, since tick calls game_start as
  // soon as this turns true.
  return client_ && client_->state == qv7mp::ClientState::InGame && client_->session_built;
}

bool MpLobbyScene::client_joined() const { return client_ && client_->state == qv7mp::ClientState::Joined; }

// Keeps at least one row, and no more than there are slots, whatever player count the map in the
// model carries.
int MpLobbyScene::rows() const { return std::clamp(static_cast<int>(model().map.max_players), 1, qv7mp::kMpSlots); }

// Tells whose settings this player may change. A host may edit row 0 and the computer players but
// not another human's row; a client may edit its own slot alone. Open and closed slots have
// nothing to edit.
bool MpLobbyScene::row_active(int slot) const {
  if (!can_act() || slot < 0 || slot >= qv7mp::kMpSlots) return false;
  const qv7mp::MpSlot& s = model().slots[static_cast<std::size_t>(slot)];
  if (s.kind != qv7mp::SlotKind::Human && s.kind != qv7mp::SlotKind::Computer) return false;
  if (host_) return slot == 0 || s.kind == qv7mp::SlotKind::Computer;
  return lobby() != nullptr && slot == lobby()->local_slot;
}

// --- maps -------------------------------------------------------------------------------------------

const std::vector<MapEntry>& MpLobbyScene::maps() const {
  static const std::vector<MapEntry> none;
  return catalog_ ? catalog_->maps : none;
}

// A bad index, an entry not in the archive and a failed read all end in the same empty string, so
// callers cannot tell them apart. The bytes are returned unchanged, as the digest is taken over
// them.
std::string MpLobbyScene::map_text(int index) const {
  if (!catalog_ || index < 0 || index >= static_cast<int>(catalog_->maps.size())) return {};
  try {
    const qv7assets::MixEntry* e = catalog_->archive.find(catalog_->maps[static_cast<std::size_t>(index)].file);
    if (e == nullptr) return {};
    const std::vector<std::uint8_t> bytes = catalog_->archive.read(*e);
    return std::string(bytes.begin(), bytes.end());
  } catch (...) {
    return {};
  }
}

// A client may lack the host's map; the file name is shown then instead of a title.
std::string MpLobbyScene::map_display() const {
  const std::string& file = model().map.file;
  for (const MapEntry& e : maps())
    if (e.file == file) return e.title;
  return file;
}

// An index out of range gives an entry with no file and room for 8 players, rather than an error.
qv7mp::MpMap MpLobbyScene::map_of(int index) const {
  qv7mp::MpMap m;
  m.max_players = 8;
  m.map_flag = 1;
  if (index < 0 || index >= static_cast<int>(maps().size())) return m;
  const MapEntry& e = maps()[static_cast<std::size_t>(index)];
  m.file = e.file;
  // A count of 1 or less is taken as not given and becomes 8, and more than 8 is cut: 0 gives 8, 4
  // stays 4, 12 gives 8.
  m.max_players = e.max_players <= 1 ? 8 : std::min(e.max_players, 8);
  const std::string text = map_text(index);
  m.size = static_cast<std::uint32_t>(text.size());
  // The digest goes through the same sanitize_name call with 64 as in wire_client. Both sides are
  // compared as text, so a change to one alone would make equal maps differ.
  m.digest = qv7mp::sanitize_name(qv7mp::map_digest_of(text), 64);
  return m;
}

// --- hosting --------------------------------------------------------------------------------------

void MpLobbyScene::start_host() {
  qv7mp::MpLobbyModel m;
  for (qv7mp::MpSlot& s : m.slots) {
    s = qv7mp::MpSlot{};
    s.kind = qv7mp::SlotKind::Open;
  }
  m.options = options_;
  // Has to follow the assignment of options_, which would overwrite whatever it fills in.
  mp_fill_net_options(m.options, net_ == Net::online);
  m.map = qv7mp::MpMap{};
  m.seed = 0;
  const std::vector<mpui::GameMode>& modes = mpui::game_modes();
  m.mode = modes.empty() ? 1 : modes.front().id;
  const mpui::GameMode* mode = lobby_mode_by_id(m.mode);
  const std::string tag = mode ? mode->map_tag : (modes.empty() ? std::string() : modes.front().map_tag);
  const int index = lobby_default_map(maps(), tag);
  if (index >= 0) m.map = map_of(index);
  // Closes the slots the map has no room for: with 4 players, those from index 4 on. The lower
  // bound of 1 keeps the host's slot 0 out of the loop even for a count of 0.
  for (int i = std::max(1, static_cast<int>(m.map.max_players)); i < qv7mp::kMpSlots; ++i)
    m.slots[static_cast<std::size_t>(i)].kind = qv7mp::SlotKind::Closed;

  mpnet_ = std::make_shared<qv7mp::MpNet>();
  if (net_ == Net::lan) {
    // If the preferred port cannot be opened, port 0 is tried, which by socket convention lets the
    // system pick a free one. The port is therefore read back from the transport and not taken
    // from the preference.
    if (!mpnet_->open_direct(lan_port_) && !mpnet_->open_direct(0)) set_status("Could not open a network port.");
    local_port_ = mpnet_->port();
  } else {
    // The same id opens the tunnel here and goes to the server in create below, which ties the
    // room to this host's tunnel.
    tunnel_id_ = mpui::random_u32();
    const qv7mp::Addr relay = link_ ? link_->tunnel_addr() : qv7mp::Addr{};
    mpnet_->open_tunnel(relay, tunnel_id_);
  }

  // The host keeps using the transport behind mpnet_, so that object has to outlive it; the
  // destructor resets them in that order.
  host_ = std::make_unique<qv7mp::LobbyHost>(*mpnet_, lobby_identity(nick_, player_id_), m);
  host_->game_name = nick_ + "'s game";
  host_->log = [](const std::string& line) { mpui::log_line(line); };

  if (net_ == Net::online) {
    if (link_) {
      link_->create(host_->game_name, host_->model.map.max_players, private_room_, false, map_display(), tunnel_id_);
      info_line_ = "Creating room...";
    }
  } else {
    // The player count, player limit and empty map name are only starting values. tick refreshes
    // them from the host's model on each frame while the announcer is open.
    qv7mp::LanBeacon b;
    b.proto = kLobbyProtocol;
    b.kind = 1;
    b.started = false;
    b.spare_flag = false;
    b.sim_version = qv7mp::sim_version();
    b.rules_crc = mpui::rules_crc();
    b.port = local_port_;
    b.players = 1;
    b.max_players = 8;
    b.game_id = mpui::random_u32();
    b.game_name = host_->game_name;
    b.host_name = nick_;
    b.map_name.clear();
    b.version_text = mpui::version_text();
    b.platform = kLobbyPlatform;
    b.cross_platform = false;
    lan_discovery_setup(announcer_);
    announcer_.open(b);
    const std::vector<std::uint32_t> ips = qv7mp::local_ipv4s();
    // With no network address found, the loopback address is shown, so the info line still has a
    // port to read.
    const qv7mp::Addr self{ips.empty() ? 0x7F000001u : ips.front(), local_port_};
    info_line_ = self.str();
    mpui::log_line("hosting LAN game on port " + std::to_string(local_port_));
  }
  // Stays -1 when the catalog has no maps, in which case the model's map was left empty too.
  map_index_ = index;
}

// --- the client's map check -------------------------------------------------------------------------

void MpLobbyScene::remember_digest(const std::string& file, const std::string& digest) {
  // A file already cached keeps its old digest and is not queued again, so the order list holds
  // each file once. That lets the loop below drop the oldest entry from both containers in step.
  // Age counts from insertion, not from last use.
  if (digest_cache_.emplace(file, digest).second) digest_order_.push_back(file);
  while (digest_order_.size() > kDigestCacheMax) {
    digest_cache_.erase(digest_order_.front());
    digest_order_.erase(digest_order_.begin());
  }
}

// The callback captures the page itself and is tied to this client object: a new client needs
// another call, and the client must not outlive the page, which the destructor sees to.
void MpLobbyScene::wire_client() {
  if (!client_) return;
  client_->map_check = [this](const qv7mp::MpMap& m) {
    // Hashing means reading the whole map from the archive, so the result is looked up by file
    // name first and worked out only once while it stays cached.
    auto it = digest_cache_.find(m.file);
    std::string local;
    if (it != digest_cache_.end()) {
      local = it->second;
    } else {
      // Starts out as missing and is replaced only if the catalog lists the file; the first match
      // ends the search.
      local = missing_marker();
      const std::vector<MapEntry>& list = maps();
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].file != m.file) continue;
        local = qv7mp::sanitize_name(qv7mp::map_digest_of(map_text(static_cast<int>(i))), 64);
        break;
      }
      remember_digest(m.file, local);
    }
    // A map this device lacks fails whatever digest the host has sent.
    if (local == missing_marker()) return false;
    return local == m.digest;
  };
}

// --- per frame --------------------------------------------------------------------------------------

void MpLobbyScene::tick(std::uint64_t now_ms) {
  if (host_) host_->update(now_ms);
  if (client_) client_->update(now_ms);

  const int humans = qv7mp::human_count(model());
  // The time stamp moves only when the number of humans changes, which is what lets the probe tell
  // how long it has been stable.
  if (humans != human_count_) {
    humans_changed_ms_ = now_ms;
    human_count_ = humans;
  }

  announcer_.update(now_ms);
  if (announcer_.is_open() && host_) {
    qv7mp::LanBeacon& b = announcer_.beacon;
    // The beacon's fields are single bytes, so the counts are clamped before the cast; 256 would
    // otherwise wrap to 0.
    b.players = static_cast<std::uint8_t>(std::clamp(qv7mp::player_count(host_->model), 0, 255));
    b.max_players = static_cast<std::uint8_t>(std::clamp(static_cast<int>(host_->model.map.max_players), 0, 255));
    b.map_name = map_display();
    b.started = started();
    b.cross_platform = host_->model.options.cross_platform != 0;
    b.kind = 1;
  }

  if (link_) {
    link_->update(now_ms);
    while (!link_->events.empty()) {
      // The event is moved out and popped before it is handled, so the handling does not depend on
      // an element still in the queue.
      const qv7mp::ServerEvent ev = std::move(link_->events.front());
      link_->events.pop_front();
      switch (ev.kind) {
        case qv7mp::ServerEvent::Created: {
          room_code_ = mpui::shown_text(ev.code);
          info_line_ = "Room code " + room_code_ + (private_room_ ? " (private)" : "");
          if (lobby()) lobby()->system_line("Room code: " + room_code_ + "  -- give it to your friends.");
          mpui::log_line("room created code=" + room_code_);
          break;
        }
        case qv7mp::ServerEvent::Peer:
          mpui::log_line("server: " + qv7mp::sanitize_name(ev.nick, 16) + " is joining (tunnel id " +
                         std::to_string(ev.peer_v3) + ")");
          break;
        case qv7mp::ServerEvent::RoomClosed:
          if (role_ == Role::client) mpui::log_line("server: room closed");
          break;
        case qv7mp::ServerEvent::Error:
          set_status("Server: " + mpui::shown_text(ev.op) + " failed (" + mpui::shown_text(ev.reason) + ")");
          break;
        case qv7mp::ServerEvent::Disconnected:
          // rfind with position 0 is a prefix test: it is 0 only if the error begins with the
          // marker text, whatever detail follows it.
          if (link_->error.rfind(qv7mp::ServerLink::kStoppedAnswering, 0) != 0) {
            set_status("Lost the connection to the server (the game lobby continues).");
          } else {
            // The host's status line is its start check, so the lobby's chat and the info
            // line carry the news: without a room code nobody can join.
            const bool no_room = host_ && room_code_.empty();
            const std::string text = no_room ? "The server stopped answering: no room was made."
                                             : "The server stopped answering (the game lobby continues).";
            if (no_room) info_line_ = text;
            if (lobby()) lobby()->system_line(text);
            set_status(text);
          }
          mpui::log_line("server: " + link_->error);
          break;
        default: break;
      }
    }
    if (host_ && link_->state == qv7mp::ServerLink::Ready) {
      const int pc = qv7mp::player_count(host_->model);
      const bool st = started();
      // The server hears of the room only when the player count or the started state differs from
      // what was last sent, not on each frame.
      if (pc != room_players_ || st != room_started_) {
        link_->update_room(pc, host_->model.map.max_players, map_display(), st);
        room_players_ = pc;
        room_started_ = st;
      }
    }
  }

  if (client_) {
    const qv7mp::ClientState st = client_->state;
    if (st == qv7mp::ClientState::Joining) {
      set_status("Contacting the host...");
    } else if (st == qv7mp::ClientState::Joined) {
      set_status(client_->ready ? "Waiting for the host to start the game." : "Press Accept when you are ready to play.");
    } else if ((st == qv7mp::ClientState::Ended || st == qv7mp::ClientState::Failed) && !confirm_.open && !end_shown_) {
      // The end state lasts over many frames, so this flag makes the message appear once. Should
      // another question be open, the message waits until that one is closed.
      end_shown_ = true;
      std::string text = mpui::shown_text(client_->error);
      // The text is picked in steps: the error if there is one, else the reason's wording, else a
      // plain note that the player left.
      if (text.empty()) text = qv7mp::reject_text(client_->reason);
      mpui::log_line("join refused: " + (text.empty() ? std::string("left the game") : text));
      if (text.empty()) text = "You left the game.";
      // No slot number means the host did not get as far as seating this player, so a failure then
      // is worded as no answer, replacing any text chosen above.
      if (st == qv7mp::ClientState::Failed && client_->local_slot < 0)
        text = "No answer from the host. Check the address, and that both devices are on the same network.";
      // The 2 is the question's id, by which confirm_done knows the answer and returns to the
      // browser.
      ask(2, text, {text_.ok});
    }
    // Clears the line only if it still holds the contact message, so a status set by something
    // else survives.
    if (st != qv7mp::ClientState::Joining && st != qv7mp::ClientState::Joined && status() == "Contacting the host...")
      set_status("");
  }

  // The start check rewrites the host's status on each frame, so a status set by a server event
  // above is replaced at once unless a question is open.
  if (host_ && !confirm_.open) {
    const qv7mp::StartCheck c = qv7mp::can_start(host_->model);
    set_status(c == qv7mp::StartCheck::Ok ? "Everyone is ready." : qv7mp::start_check_text(c));
  }

  // started() can hold on many frames, so handed_over_ is tested to leave a match alone once it
  // has been handed over.
  if (started() && !handed_over_) game_start();
}

// --- typing, away and back --------------------------------------------------------------------------

void MpLobbyScene::on_enter(int edit) {
  if (edit < 0 || edit >= static_cast<int>(edits_.size()) || edits_[static_cast<std::size_t>(edit)].name != "chat")
    return;
  const std::string line = std::move(edits_[static_cast<std::size_t>(edit)].text);
  // A string that was moved from has unspecified content, so it is cleared explicitly; tell_ime
  // comes after that and gets the emptied field. The field is emptied even when there is nothing
  // to send.
  edits_[static_cast<std::size_t>(edit)].text.clear();
  tell_ime(edits_[static_cast<std::size_t>(edit)]);
  if (line.empty()) return;
  if (host_)
    host_->say(line);
  else if (client_)
    client_->say(line);
}

// The flag lets repeated background events send the notice once. Peers are told 90 seconds, and
// the flag stays set until on_foreground clears it.
void MpLobbyScene::on_background() {
  if (away_) return;
  away_ = true;
  if (host_)
    host_->away(false, kLobbyAwaySeconds);
  else if (client_)
    client_->away(false, kLobbyAwaySeconds);
  set_focus(-1);
  mpui::log_line("app in the background: lobby AWAY sent (" + std::to_string(kLobbyAwaySeconds) + " s)");
}

// Does nothing without an earlier on_background. The lobby is resumed with the current time before
// the return is announced, and the 0 goes with the return as there is no absence left to time.
void MpLobbyScene::on_foreground() {
  if (!away_) return;
  away_ = false;
  const std::uint64_t now = qv7mp::now_ms();
  if (host_) {
    host_->resume(now);
    host_->away(true, 0);
  } else if (client_) {
    client_->resume(now);
    client_->away(true, 0);
  }
  mpui::log_line("app in the foreground: lobby BACK sent");
}

// --- leaving and questions --------------------------------------------------------------------------

void MpLobbyScene::leave_steps() {
  announcer_.close();
  if (host_) host_->close();
  if (client_) client_->leave();
  if (link_ && role_ == Role::host) link_->close_room();
}

// Only prepares the next scene, of the kind this page's network calls for; this page lives on
// until the switch is made.
void MpLobbyScene::return_to_browser() {
  if (net_ == Net::lan)
    next_ = std::make_unique<MpLanScene>(*rules_, no_audio_, *art_);
  else
    next_ = std::make_unique<MpOnlineScene>(*rules_, no_audio_, *art_);
}

std::string MpLobbyScene::header_text() const {
  if (chooser_open_) return text_.choose_map;
  return role_ == Role::host ? host_title_ : join_title_;
}

// The id says which question was answered: 3 asks about leaving, 1 about removing a player, 2 is a
// notice with a single button. Button 0 is the agreeing one, and any other answer to 3 or 1
// changes nothing.
void MpLobbyScene::confirm_done(int id, int button) {
  if (id == 3) {
    if (button == 0) {
      leave_steps();
      return_to_browser();
    }
  } else if (id == 1) {
    // Slot 0 is excluded because it is the host's own. The host and the slot are tested again
    // here, since the answer comes some frames after the question.
    if (button == 0 && host_ && kick_slot_ > 0 && kick_slot_ < qv7mp::kMpSlots) host_->kick(kick_slot_);
  } else if (id == 2) {
    // After a refused start the page goes back without leave_steps, so closing the lobby falls to
    // the destructor. Otherwise the page is left only if the client's session has really ended.
    if (start_refused_) {
      return_to_browser();
    } else if (client_ && (client_->state == qv7mp::ClientState::Ended || client_->state == qv7mp::ClientState::Failed)) {
      leave_steps();
      return_to_browser();
    }
  }
}

}  // namespace qv7engine
