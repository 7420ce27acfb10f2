/*
 * Runs the LAN page around one discovery browser. Each tick updates the browser and rebuilds the
 * game and player lists from it, while drawing, probing and the button handlers read the same
 * state. Game rows keep the browser's order, so the selected row is also the index used to join.
 * Hosting, joining and going back each close the browser before building the next scene, which is
 * handed over in next_. Text heard from the network passes through mpui::shown_text before it is
 * shown.
 */
#include "game/frontend/mp_lan_scene.h"

#include <cstdlib>
#include <memory>

#include "app/platform_os.h"
#include "app/shell_widgets.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "game/frontend/shell_scene.h"
#include "mp/lobby_client.h"
#include "mp/mp_lobby_model.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"
#include "mp/mp_socket.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// Used only for the hover tips, so these must agree with where setup_column_button places the
// buttons.
constexpr int kLanButtonX = 484, kLanButtonW = 156, kLanButtonH = 42;
constexpr std::uint16_t kLanJoinPort = 50020;
// Shared by the browser, the identity sent on joining and the check in lan_game_row, so that all
// three agree on one number.
constexpr std::uint16_t kLanProto = 2;
constexpr std::size_t kLanChatShown = 7;

// The right and bottom edges are outside: a button at x 484 with width 156 is hit from 484 to 639.
bool lan_in(int x, int y, int rx, int ry, int rw, int rh) { return x >= rx && y >= ry && x < rx + rw && y < ry + rh; }

std::string lan_rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

std::uint16_t lan_discovery_port() {
  if (const char* env = std::getenv("QV7_LAN_DISCOVERY_PORT")) {
    // Parsing stops at the first character that is not a digit, so "50011x" gives 50011. Text
    // without a number gives 0 and, like 70000, falls back to the default port.
    const long v = std::strtol(env, nullptr, 10);
    if (v > 0 && v <= 65535) return static_cast<std::uint16_t>(v);
  }
  return qv7mp::kLanPort;
}

std::vector<std::uint32_t> lan_discovery_targets() {
  const char* env = std::getenv("QV7_LAN_BROADCAST");
  if (env == nullptr) return {};
  // Addresses are numbers with the first octet highest, which makes 0x7FFFFFFF below
  // 127.255.255.255.
  std::vector<std::uint32_t> list = qv7mp::parse_ipv4_list(env);
  // The loopback network's broadcast rather than 127.0.0.1: every program of this machine on the
  // discovery port hears it, where a datagram to one address reaches only one of them.
  if (list.empty()) list.push_back(0x7FFFFFFFu);
  return list;
}

std::string lan_platform_suffix(int platform) {
  if (platform < 2) return {};
  const char* what = platform == 2 ? "Android" : platform == 3 ? "Android x86" : "other platform";
  return std::string("  (") + what + ")";
}

std::string lan_game_row(const qv7mp::LanGame& g, std::uint32_t sim_version, std::uint32_t rules_crc) {
  const qv7mp::LanBeacon& b = g.beacon;
  std::string row = mpui::shown_text(b.game_name) + "  -  " + mpui::shown_text(b.map_name) + "  " +
                    std::to_string(b.players) + "/" + std::to_string(b.max_players);
  if (b.started) row += "  (started)";
  // A version difference hides a data difference, as only one of the two notes is added. A full
  // row may read "Room  -  Map  2/4  (started)  (different version)".
  if (b.proto != kLanProto || b.sim_version != sim_version)
    row += "  (different version)";
  else if (b.rules_crc != rules_crc)
    row += "  (different game data)";
  if (b.platform >= 2) {
    row += lan_platform_suffix(b.platform);
    if (!b.cross_platform) row += " needs Cross-platform";
  }
  return row;
}

MpLanScene::MpLanScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art)
    : MpPage(rules, no_audio, art) {
  mpui::init_once();
  if (os_android_bind_lan(true) == 2) mpui::log_line("mobile data is the default network: LAN play is bound to the Wi-Fi");
  prefs_ = mpui::Prefs::load();
  // The other methods reach these fields by position: 0 is the name, 1 the address, 2 the chat
  // line. A new field belongs at the end, or those indices must change.
  edits_.push_back(mpui::Edit{"nick", {120, 16, 150, 19}, prefs_.nick, 16, true, 0});
  edits_.push_back(mpui::Edit{"ip", {120, 404, 200, 19}, "", 40, true, 1});
  edits_.push_back(mpui::Edit{"lobbychat", {12, 376, 458, 19}, "", 100, true, 3});
  games_.x = 172;
  games_.y = 58;
  games_.w = 298;
  games_.h = 196;
  // Twelve rows of 16 pixels take 192 of the list's 196.
  games_.visible = 12;
  games_.row_h = 16;
  games_.arrow_w = 12;
  players_.x = 12;
  players_.y = 58;
  players_.w = 150;
  players_.h = 196;
  players_.visible = 12;
  players_.row_h = 16;
  players_.arrow_w = 12;
  // Ports, targets and version numbers are all set before open() is called. If opening fails the
  // page stays up, and tick leaves the error text standing.
  lan_discovery_setup(browser_);
  browser_.proto = kLanProto;
  browser_.sim_version = qv7mp::sim_version();
  browser_.rules_crc = mpui::rules_crc();
  if (!browser_.open()) status_ = "Could not open the LAN discovery port.";
  // The id stays the same for the life of the page; apply_name passes it again along with a
  // changed name.
  presence_id_ = mpui::random_u32();
  browser_.set_presence(prefs_.nick, presence_id_);
  lobby_text_ = mpui::df_text("GUI:Lobby", "Lobby");
  your_name_text_ = mpui::df_text("GUI:YourName", "Your Name");
  players_text_ = mpui::df_text("GUI:Players", "Players");
  games_text_ = mpui::df_text("GUI:Games", "Games");
  new_text_ = mpui::df_text("GUI:New", "New");
  join_text_ = mpui::df_text("GUI:Join", "Join");
  main_menu_text_ = mpui::df_text("GUI:MainMenu", "Main Menu");
}

// After a button has led away from the page this is a second close, so close() has to bear being
// called twice.
MpLanScene::~MpLanScene() { browser_.close(); }

// Built anew on each call, so Join follows the list selection and Join by IP follows the address
// field. The ids are those press() switches on, and 4 is also the back action.
std::vector<ShellButton> MpLanScene::buttons() const {
  return {setup_column_button(1, new_text_, 199, true), setup_column_button(2, join_text_, 241, games_.selected >= 0),
          setup_column_button(3, "Join by IP", 283, !edits_[1].text.empty()), setup_column_button(4, main_menu_text_, 409, true)};
}

void MpLanScene::apply_name() {
  const std::string clean = qv7mp::sanitize_name(edits_[0].text, mpui::kNickMax);
  // An empty or unchanged name ends here, which spares a save and a new presence and keeps the
  // last good name.
  if (clean.empty() || clean == prefs_.nick) return;
  prefs_.nick = clean;
  prefs_.save();
  browser_.set_presence(prefs_.nick, presence_id_);
}

void MpLanScene::press(int id) {
  // Done for every button, so a name typed but not confirmed with Enter is not lost on leaving the
  // page.
  apply_name();
  if (id == 1) {
    // Closed first, so this page has let go of its discovery socket before the lobby starts
    // hosting.
    browser_.close();
    auto lobby = std::make_unique<MpLobbyScene>(*rules_, no_audio_, *art_, MpLobbyScene::Role::host,
                                                MpLobbyScene::Net::lan);
    lobby->link_.reset();
    lobby->private_room_ = false;
    lobby->start_host();
    next_ = std::move(lobby);
  } else if (id == 2) {
    const int sel = games_.selected;
    // Covers the -1 of no selection as well as a row beyond the browser's current games.
    if (sel >= 0 && sel < static_cast<int>(browser_.games.size()))
      join_address(browser_.games[static_cast<std::size_t>(sel)].addr);
  } else if (id == 3) {
    qv7mp::Addr addr;
    // The port constant serves an address typed without one. When the lookup fails the browser
    // stays open and the player remains on this page.
    if (!qv7mp::resolve(edits_[1].text, kLanJoinPort, addr)) {
      ask(0,
          "Cannot find \"" + edits_[1].text +
              "\". Type the host's address, e.g. 192.168.1.20 or 192.168.1.20:50020.",
          {"OK"});
      return;
    }
    join_address(addr);
  } else if (id == 4) {
    browser_.close();
    next_ = std::make_unique<ShellScene>(*rules_, no_audio_, *art_, kPageMain);
  }
}

// Builds a client lobby and replaces its network parts before it is shown. The lobby takes a share
// of the MpNet first, because the client is built on that object, and wire_client runs only once
// the new client is in place.
void MpLanScene::join_address(const qv7mp::Addr& addr) {
  browser_.close();
  auto lobby = std::make_unique<MpLobbyScene>(*rules_, no_audio_, *art_, MpLobbyScene::Role::client,
                                              MpLobbyScene::Net::lan);
  auto net = std::make_shared<qv7mp::MpNet>();
  net->open_direct(0);
  lobby->mpnet_ = net;
  qv7mp::MpIdentity id;
  id.name = lobby->nick_;
  id.player_id = lobby->player_id_;
  id.protocol = kLanProto;
  id.sim_version = qv7mp::sim_version();
  id.rules_crc = mpui::rules_crc();
  id.version = mpui::version_text();
  id.platform = 1;
  // Packs the address above 16 bits of port: ip 0xC0A80114 with port 50020 (0xC364) gives
  // 0xC0A80114C364. Without widening before the shift, the top 16 bits of the address would be
  // lost.
  const std::uint64_t host_peer = (static_cast<std::uint64_t>(addr.ip) << 16) | addr.port;
  // Destroys the old client before the new one is constructed; the assignment alone would do it
  // afterwards.
  lobby->client_.reset();
  lobby->client_ = std::make_unique<qv7mp::LobbyClient>(*net, host_peer, id);
  lobby->info_line_ = "Host " + addr.str();
  mpui::log_line("joining LAN game at " + addr.str());
  lobby->wire_client();
  next_ = std::move(lobby);
}

void MpLanScene::on_enter(int edit) {
  // Chat keeps the focus so that the player can go on typing, while Enter in the other fields
  // drops it. The name is applied before the line is sent, so a name just edited is already in
  // force.
  if (edit == 2) {
    std::string line = lan_rtrim(edits_[2].text);
    edits_[2].text.clear();
    if (line.empty()) return;
    apply_name();
    browser_.say(line);
    return;
  }
  set_focus(-1);
  if (edit == 1)
    press(3);
  else if (edit == 0)
    apply_name();
}

void MpLanScene::tick(std::uint64_t now_ms) {
  browser_.update(now_ms);
  games_.rows.clear();
  games_.values.clear();
  const std::uint32_t sim = qv7mp::sim_version(), crc = mpui::rules_crc();
  for (std::size_t i = 0; i < browser_.games.size(); ++i) {
    games_.rows.push_back(lan_game_row(browser_.games[i], sim, crc));
    games_.values.push_back(static_cast<int>(i));
  }
  // When the list has shrunk past the selection, nothing is selected, which also disables Join.
  if (games_.selected >= static_cast<int>(games_.rows.size())) games_.selected = -1;
  players_.rows.clear();
  players_.values.clear();
  // The player's own name comes first with value -1, so peer i stands in row i + 1.
  players_.rows.push_back(prefs_.nick);
  players_.values.push_back(-1);
  for (std::size_t i = 0; i < browser_.peers.size(); ++i) {
    players_.rows.push_back(mpui::shown_text(browser_.peers[i].name));
    players_.values.push_back(static_cast<int>(i));
  }
  // Only an empty status or one of the two texts written here is replaced; any other message, such
  // as the failure to open the port, stays.
  if (status_.empty() || status_.rfind("Games found", 0) == 0 || status_.rfind("Looking", 0) == 0)
    status_ = browser_.games.empty() ? "Looking for games on your network..."
                                     : "Games found: " + std::to_string(browser_.games.size());
}

bool MpLanScene::body_modal(int x, int y) { return list_press(games_, x, y); }

void MpLanScene::body_pan(const InputEvent& ev, int ax, int ay, int /*x*/, int /*y*/) {
  if (lan_in(ax, ay, games_.x, games_.y, games_.w, games_.h)) list_pan(games_, ev);
}

// The rectangles repeat the numbers of the constructor, buttons() and draw_body, so a moved widget
// has to be moved here too. Join by IP has no tip, and an open dialog suppresses them all.
std::string MpLanScene::hover_tip(int x, int y) const {
  if (confirm_.open) return {};
  auto on_button = [&](int by) { return lan_in(x, y, kLanButtonX, by, kLanButtonW, kLanButtonH); };
  const char* key = nullptr;
  if (on_button(199))
    key = "STT:LobbyButtonNew";
  else if (on_button(241))
    key = "STT:LobbyButtonJoin";
  else if (on_button(409))
    key = "STT:LobbyButtonBack";
  else if (on_button(283))
    return {};
  else if (lan_in(x, y, 120, 16, 150, 19))
    key = "STT:LobbyEditYourName";
  else if (lan_in(x, y, players_.x, players_.y, players_.w, players_.h))
    key = "STT:LobbyListUsers";
  else if (lan_in(x, y, games_.x, games_.y, games_.w, games_.h))
    key = "STT:LobbyListGames";
  else if (x >= 12 && x <= 469 && y >= 260 && y <= 371)
    key = "STT:LobbyEditOutput";
  else if (lan_in(x, y, 12, 376, 458, 19))
    key = "STT:LobbyEditInput";
  return key ? mpui::df_text(key, "") : std::string();
}

void MpLanScene::draw_body(const ShellPainter& p, TextureCache& /*cache*/) {
  p.text12(your_name_text_, 12, 16, 100, 19, kAlignRight, ShellTone::bright);
  p.text12(players_text_, 15, 40, 145, 16, kAlignLeft, ShellTone::bright);
  p.text12(games_text_, 175, 40, 220, 16, kAlignLeft, ShellTone::bright);
  players_.draw(p, true);
  games_.draw(p, true);
  const SDL_Rect chat{12, 260, 458, 112};
  p.shade(chat, SDL_Color{0, 0, 0, 160});
  p.outline(chat, kShellEdge);
  const std::size_t n = browser_.chat.size();
  // Shows the newest lines: with 10 in the chat it starts at 3 and draws 3 to 9. Seven lines of 16
  // pixels match the box height of 112.
  const std::size_t from = n > kLanChatShown ? n - kLanChatShown : 0;
  for (std::size_t i = from; i < n; ++i) {
    const qv7mp::LanChatLine& l = browser_.chat[i];
    const std::string line = mpui::shown_text(l.name) + ": " + mpui::shown_text(l.text);
    p.text12(p.fit(line, 450), 16, 262 + 16 * static_cast<int>(i - from), 450, 16, kAlignLeft, ShellTone::bright);
  }
  p.text12("Join by IP", 12, 404, 100, 19, kAlignRight, ShellTone::bright);
  p.text12("Not listed? Ask the host for the address shown in their lobby.", 12, 428, 458, 16, kAlignLeft,
           ShellTone::bright);
  const std::vector<std::string> help = shell_wrap(
      p,
      "Players on the same Wi-Fi or wired network see each other here. Allow the game through the firewall for "
      "private networks.",
      144);
  // Eight lines at most, ending at y 40 + 8 * 16 = 168, above the first button at 199.
  for (std::size_t i = 0; i < help.size() && i < 8; ++i)
    p.text12(help[i], 486, 40 + 16 * static_cast<int>(i), 144, 16, kAlignLeft, ShellTone::bright);
}

void MpLanScene::body_probe(qv7play::Probe& probe) {
  probe.nums["lan_games"] = static_cast<double>(browser_.games.size());
  probe.nums["lan_listening"] = browser_.listen_socket.is_open() ? 1 : 0;
  probe.nums["lan_sel"] = games_.selected;
  for (std::size_t i = 0; i < browser_.games.size(); ++i) {
    const std::string n = "(" + std::to_string(i) + ")";
    probe.texts["lan_game_host" + n] = browser_.games[i].addr.str();
    probe.texts["lan_game_room" + n] = mpui::shown_text(browser_.games[i].beacon.game_name);
  }
  // Counts the peers only, so it is one less than the rows of the player list.
  probe.nums["lan_players"] = static_cast<double>(browser_.peers.size());
  for (std::size_t i = 0; i < browser_.peers.size(); ++i)
    probe.texts["lan_player(" + std::to_string(i) + ")"] = mpui::shown_text(browser_.peers[i].name);
  probe.nums["lobby_chat_count"] = static_cast<double>(browser_.chat.size());
  probe.texts["lobby_chat_last"] =
      browser_.chat.empty() ? std::string()
                            : mpui::shown_text(browser_.chat.back().name) + ": " + mpui::shown_text(browser_.chat.back().text);
  probe.texts["nick"] = prefs_.nick;
}

void MpLanScene::body_targets(std::map<std::string, SDL_Rect>& out) const {
  list_targets(games_, "game:", out);
  list_targets(players_, "player:", out);
  const std::vector<ShellButton> bs = buttons();
  for (const ShellButton& b : bs) {
    // A disabled button gets no target, so Join Game appears only while a game is selected. The
    // names are fixed and do not follow the translated captions.
    if (!b.enabled) continue;
    const SDL_Rect r{b.x, b.y, b.w, b.h};
    if (b.id == 1) out["button:Host Game"] = r;
    if (b.id == 2) out["button:Join Game"] = r;
    if (b.id == 4) out["button:Back"] = r;
  }
}

}  // namespace qv7engine
