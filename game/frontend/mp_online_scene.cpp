/*
 * Runs the internet page: connects to a game server, keeps its room list fresh and turns a host or
 * join request into a lobby page. tick() drives the link, handles its events and then rebuilds the
 * rows, while the buttons and the Enter key start the requests. Joining takes two steps: join()
 * picks a tunnel id and asks, and enter_room() opens the tunnel with that id once the Joined event
 * arrives. Hosting or entering a room moves link_ into the lobby, so link_ can be null afterwards
 * and has to be tested before use.
 */
#include "game/frontend/mp_online_scene.h"

#include <memory>

#include "app/platform_os.h"
#include "app/shell_widgets.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "game/frontend/shell_scene.h"
#include "mp/lobby_client.h"
#include "mp/mp_lobby_model.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// Compared with >, so on a whole-millisecond clock the list is asked for again after 5000 ms:
// listed at 10000, next at 15000.
constexpr std::uint64_t kOnlineListEveryMs = 4999;
// Both the most the code field takes and the exact length that enables Join Code.
constexpr std::size_t kOnlineCodeLen = 6;

// Changes ASCII a to z only, independent of the locale; "ab3xyz" becomes "AB3XYZ".
std::string online_upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::string online_reason_text(const std::string& code) {
  static const std::pair<const char*, const char*> kReasons[] = {
      {"no_room", "No room with that code."},
      {"full", "That game is full."},
      {"started", "That game has already started."},
      {"version", "That game uses a different game version or game data."},
      {"rate", "Too many attempts: wait a minute."},
      {"busy", "The server is busy."},
  };
  for (const auto& [k, text] : kReasons)
    if (code == k) return text;
  return "The server said: " + code;
}

// A room "Duel" on "Isles" with 2 of 4 players reads "Duel  -  Isles  2/4"; the started and
// platform notes follow in that order when they apply.
std::string online_room_row(const qv7mp::ServerRoom& room) {
  std::string row = room.name + "  -  " + room.map + "  " + std::to_string(room.players) + "/" + std::to_string(room.max);
  if (room.started) row += "  (started)";
  if (room.plat >= 2) row += lan_platform_suffix(room.plat) + " needs Cross-platform";
  return row;
}

const char* online_state_name(int state) {
  static const char* const kNames[] = {"idle", "resolving", "connecting", "hello", "ready", "failed"};
  return state >= 0 && state < 6 ? kNames[state] : "?";
}

MpOnlineScene::MpOnlineScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art)
    : MpPage(rules, no_audio, art) {
  mpui::init_once();
  os_android_bind_lan(false);
  prefs_ = mpui::Prefs::load();
  // The order of these three matters: buttons(), connect(), press() and on_enter() find them by
  // index, 0 server, 1 nick, 2 code.
  edits_.push_back(mpui::Edit{"server", {130, 40, 220, 19}, prefs_.server, 64, true, 1});
  edits_.push_back(mpui::Edit{"nick", {130, 64, 160, 19}, prefs_.nick, 16, true, 0});
  edits_.push_back(mpui::Edit{"code", {130, 404, 90, 19}, "", kOnlineCodeLen, true, 2});
  rooms_.x = 30;
  rooms_.y = 120;
  rooms_.w = 440;
  rooms_.h = 268;
  rooms_.visible = 16;
  rooms_.row_h = 16;
  rooms_.arrow_w = 12;
  link_ = std::make_unique<qv7mp::ServerLink>();
  // A saved address connects at once. This has to come after the fields and the link are made,
  // because connect() reads edits_ and does nothing without a link.
  if (!prefs_.server.empty())
    connect();
  else
    status_ = "Type the address of your game server and press Connect.";
}

MpOnlineScene::~MpOnlineScene() = default;

bool MpOnlineScene::link_ready() const { return link_ && link_->state == qv7mp::ServerLink::Ready; }

std::vector<ShellButton> MpOnlineScene::buttons() const {
  const bool ready = link_ready();
  return {setup_column_button(1, "Connect", 199, !edits_[0].text.empty()),
          setup_column_button(2, "Host Game", 241, ready),
          setup_column_button(3, "Host Private", 283, ready),
          setup_column_button(4, "Join Game", 325, ready && rooms_.selected >= 0),
          setup_column_button(5, "Join Code", 367, ready && edits_[2].text.size() == kOnlineCodeLen),
          setup_column_button(6, "Back", 409, true)};
}

void MpOnlineScene::connect() {
  if (!link_) return;
  prefs_.server = edits_[0].text;
  // A name that is empty after cleaning keeps the previous nick, though the field still shows what
  // was typed.
  const std::string clean = qv7mp::sanitize_name(edits_[1].text, mpui::kNickMax);
  if (!clean.empty()) prefs_.nick = clean;
  prefs_.save();
  qv7mp::ServerHello hello;
  hello.magic = "QV7N";
  hello.proto = 2;
  hello.ver = mpui::version_text();
  hello.sim = qv7mp::sim_version();
  hello.rules = mpui::rules_crc();
  hello.plat = 1;
  hello.pid = prefs_.player_id;
  hello.nick = prefs_.nick;
  status_ = "Connecting to " + prefs_.server + "...";
  // Cleared before the attempt, since server_failed() may run on the next line and would stay
  // silent if an earlier failure were still marked as reported.
  reported_ = false;
  if (!link_->connect(prefs_.server, hello)) server_failed(link_->error);
  mpui::log_line("connecting to server " + mpui::shown_text(prefs_.server));
}

void MpOnlineScene::server_failed(const std::string& text) {
  status_ = text;
  // One message box per connection attempt. While another box is open the failure is not marked as
  // reported, so tick() can still raise it after that box closes; the status line changes either
  // way.
  if (reported_ || confirm_.open) return;
  reported_ = true;
  std::string q;
  // rfind from position 0 is a prefix test, so the text may carry more detail after the constant.
  if (text.rfind(qv7mp::ServerLink::kStoppedAnswering, 0) == 0) {
    q = "The game server at " + prefs_.server + " stopped answering. Try again later.";
  } else if (text == qv7mp::TcpStream::kLineTooLong) {
    // It was reached and answered; what it sent then is no game server's line.
    q = "The game server at " + prefs_.server + " sent a line too long to read, and the connection was closed.";
  } else {
    q = "Could not reach the game server at " + prefs_.server + ". Check the address and that the server is running.";
    if (!text.empty()) q += " (" + text + ")";
  }
  ask(0, q, {gf_csf("TXT_OK", "OK")});
}

bool MpOnlineScene::relay_refused() {
  // A missing link counts as no problem, which is why press() tests link_ before asking.
  const std::string problem = link_ ? link_->relay_problem() : std::string();
  if (problem.empty()) return false;
  status_ = problem + ".";
  mpui::log_line("relay refused: " + problem);
  ask(0, status_, {gf_csf("TXT_OK", "OK")});
  return true;
}

void MpOnlineScene::join(const std::string& code) {
  if (!link_ready()) return;
  // A fresh id for each request. It is kept because the server is told it here and enter_room()
  // must open the tunnel under the same one.
  tunnel_id_ = mpui::random_u32();
  join_code_ = online_upper(code);
  link_->join(join_code_, tunnel_id_, false);
  status_ = "Joining room " + join_code_ + "...";
}

void MpOnlineScene::press(int id) {
  if (id == 1) {
    connect();
  } else if (id == 2 || id == 3) {
    // The relay is checked before the link moves, so after a refusal this page still has its link
    // and stays usable.
    if (!link_ || relay_refused()) return;
    auto lobby = std::make_unique<MpLobbyScene>(*rules_, no_audio_, *art_, MpLobbyScene::Role::host,
                                                MpLobbyScene::Net::online);
    lobby->link_ = std::move(link_);
    lobby->private_room_ = id == 3;
    lobby->start_host();
    next_ = std::move(lobby);
  } else if (id == 4) {
    if (!link_) return;
    // Rows are built in the order of link_->rooms, so the selected row is also the room's index;
    // the bounds test covers a selection the current list no longer reaches.
    const int sel = rooms_.selected;
    if (sel >= 0 && sel < static_cast<int>(link_->rooms.size())) join(link_->rooms[static_cast<std::size_t>(sel)].code);
  } else if (id == 5) {
    join(edits_[2].text);
  } else if (id == 6) {
    next_ = std::make_unique<ShellScene>(*rules_, no_audio_, *art_, kPageMain);
  }
}

void MpOnlineScene::on_enter(int edit) {
  set_focus(-1);
  // Enter bypasses the Join Code button and its enabled state, so the code length is tested here
  // again.
  if (edit == 0)
    connect();
  else if (edit == 2 && edits_[2].text.size() == kOnlineCodeLen)
    join(edits_[2].text);
}

void MpOnlineScene::enter_room(const qv7mp::ServerEvent& ev) {
  if (relay_refused()) return;
  mpui::log_line("joined room " + ev.code + " host tunnel id " + std::to_string(ev.host_v3));
  auto lobby = std::make_unique<MpLobbyScene>(*rules_, no_audio_, *art_, MpLobbyScene::Role::client,
                                              MpLobbyScene::Net::online);
  lobby->link_ = std::move(link_);
  lobby->room_code_ = ev.code;
  lobby->tunnel_id_ = tunnel_id_;
  // Read through the lobby, because link_ was emptied by the move above.
  const qv7mp::Addr relay = lobby->link_ ? lobby->link_->tunnel_addr() : qv7mp::Addr{};
  auto net = std::make_shared<qv7mp::MpNet>();
  net->open_tunnel(relay, tunnel_id_);
  lobby->mpnet_ = net;
  qv7mp::MpIdentity id;
  id.name = lobby->nick_;
  id.player_id = lobby->player_id_;
  id.protocol = 2;
  id.sim_version = qv7mp::sim_version();
  id.rules_crc = mpui::rules_crc();
  id.version = mpui::version_text();
  id.platform = 1;
  // The host is addressed by its tunnel id with the relay bit set, not by a network address. The
  // lobby shares ownership of the transport, which therefore outlives this function.
  lobby->client_ = std::make_unique<qv7mp::LobbyClient>(*net, qv7mp::kRelayPeerBit | ev.host_v3, id);
  lobby->host_tunnel_ = ev.host_v3;
  lobby->info_line_ = "Room " + ev.code;
  mpui::log_line("joining room " + ev.code + " via tunnel " + (lobby->link_ ? relay.str() : std::string("?")));
  lobby->wire_client();
  next_ = std::move(lobby);
}

void MpOnlineScene::tick(std::uint64_t now_ms) {
  now_ms_ = now_ms;
  if (!link_) return;
  link_->update(now_ms);
  // link_ is tested on each pass because a handler can give it away. The event is taken out and
  // popped first, so it stays valid when that happens.
  while (link_ && !link_->events.empty()) {
    const qv7mp::ServerEvent ev = std::move(link_->events.front());
    link_->events.pop_front();
    switch (ev.kind) {
      case qv7mp::ServerEvent::HelloOk:
        status_ = "Connected to " + link_->server_name + ".";
        mpui::log_line("connected: " + qv7mp::sanitize_name(link_->server_name, qv7mp::kServerTextMax));
        link_->list();
        listed_at_ = now_ms;
        break;
      case qv7mp::ServerEvent::Reject:
        status_ = link_->error;
        // Marks the refusal as reported, so the Failed check below does not put a second box over
        // this one.
        reported_ = true;
        ask(0, "The game server refused the connection: " + link_->error, {gf_csf("TXT_OK", "OK")});
        break;
      case qv7mp::ServerEvent::Joined:
        enter_room(ev);
        // Leaves at once, since the code below uses link_ without a test and it has normally moved
        // to the lobby. If the relay was refused, the link is still here and the next tick carries
        // on with the remaining events.
        return;
      case qv7mp::ServerEvent::Error: {
        const std::string text = online_reason_text(ev.reason);
        status_ = text;
        ask(0, text, {gf_csf("TXT_OK", "OK")});
        break;
      }
      case qv7mp::ServerEvent::Disconnected:
        server_failed(link_->error);
        break;
      default:
        break;  // the room list is read from the link itself
    }
  }
  // Repeats each tick while the link is failed; reported_ keeps that to one box.
  if (link_->state == qv7mp::ServerLink::Failed && !link_->error.empty()) server_failed(link_->error);
  // The HelloOk case sets listed_at_ too, so a new connection does not ask twice in the same tick.
  if (link_ready() && now_ms - listed_at_ > kOnlineListEveryMs) {
    link_->list();
    listed_at_ = now_ms;
  }
  rooms_.rows.clear();
  rooms_.values.clear();
  for (std::size_t i = 0; i < link_->rooms.size(); ++i) {
    rooms_.rows.push_back(online_room_row(link_->rooms[i]));
    rooms_.values.push_back(static_cast<int>(i));
  }
  // Row numbers start at 0, so with 4 rows left a selection of 4 is dropped, which also disables
  // Join Game.
  if (rooms_.selected >= static_cast<int>(rooms_.rows.size())) rooms_.selected = -1;
}

bool MpOnlineScene::body_modal(int x, int y) { return list_press(rooms_, x, y); }

void MpOnlineScene::body_pan(const InputEvent& ev, int ax, int ay, int /*x*/, int /*y*/) {
  // Matched by ax, ay instead of the current point, with the right and bottom edges excluded: x 30
  // to 469, y 120 to 387.
  if (ax >= rooms_.x && ay >= rooms_.y && ax < rooms_.x + rooms_.w && ay < rooms_.y + rooms_.h) list_pan(rooms_, ev);
}

void MpOnlineScene::draw_body(const ShellPainter& p, TextureCache& /*cache*/) {
  p.text12("Server", 30, 40, 95, 19, kAlignLeft, ShellTone::bright);
  p.text12("Your name", 30, 64, 95, 19, kAlignLeft, ShellTone::bright);
  if (link_ready()) p.text12(p.fit(link_->motd, 440), 30, 90, 440, 16, kAlignLeft, ShellTone::bright);
  p.text("Public games", 30, 104, 440, 16, kAlignLeft, ShellTone::heading, "oph:", 14);
  rooms_.draw(p, true);
  p.text12("Room code", 30, 404, 95, 19, kAlignLeft, ShellTone::bright);
  p.text12("Private games are joined by their 6-letter code.", 230, 404, 240, 19, kAlignLeft, ShellTone::bright);
  const std::vector<std::string> help = shell_wrap(
      p,
      "Internet games run through your own server. All traffic is relayed: players never see each other's IP "
      "address.",
      144);
  // Lines past the eighth are dropped; the last one kept starts at y = 40 + 16 * 7 = 152.
  for (std::size_t i = 0; i < help.size() && i < 8; ++i)
    p.text12(help[i], 486, 40 + 16 * static_cast<int>(i), 144, 16, kAlignLeft, ShellTone::bright);
}

void MpOnlineScene::body_probe(qv7play::Probe& probe) {
  // "moved" tells a play script that the link has gone to a lobby, as distinct from an idle or
  // failed one.
  probe.texts["online_state"] = link_ ? online_state_name(link_->state) : "moved";
  probe.nums["rooms"] = link_ ? static_cast<double>(link_->rooms.size()) : 0.0;
  if (link_)
    for (std::size_t i = 0; i < link_->rooms.size(); ++i)
      probe.texts["room_code(" + std::to_string(i) + ")"] = link_->rooms[i].code;
  probe.texts["server_name"] = link_ ? link_->server_name : std::string();
  probe.texts["motd"] = link_ ? link_->motd : std::string();
  probe.texts["online_error"] = link_ ? link_->error : std::string();
}

void MpOnlineScene::body_targets(std::map<std::string, SDL_Rect>& out) const { list_targets(rooms_, "room:", out); }

}  // namespace qv7engine
