// The lobby drill of --net-lobby: the pages driven by clicks, keys and typing at their targets,
// then the handed-over match played like the one of --net-peer.
#include "game/scene/net_lobby_cli.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/deferred_scene.h"
#include "app/exit_codes.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/run_menu.h"
#include "app/scene_driver.h"
#include "app/texture_cache.h"
#include "engine/input/input_event.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "game/frontend/mp_ui.h"
#include "game/scene/game_scene.h"
#include "game/scene/net_match_cli.h"
#include "game/skirmish/skirmish_text.h"
#include "mp/mp_prefs.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// The pages run on the monotonic clock; the drill steps them a sixtieth of a second a frame.
constexpr double kNetLobbyFrameDt = 1.0 / 60;
// How long the drill waits for the lobby to hand the match over before it gives up: long enough
// for a slow join through a lossy relay and the lobby's own time-outs.
constexpr auto kNetLobbyGiveUp = std::chrono::seconds(180);
// Frames between two tries of the same step (a click the page has not answered yet).
constexpr int kNetLobbyRetryFrames = 30;
// A joining player answers the page's question and tries again this often, this many frames
// apart, before it gives up.
constexpr int kNetLobbyJoinTries = 10;
constexpr int kNetLobbyJoinRetryFrames = 120;
// How long the lobby must have let the host start before it presses Start.
constexpr auto kNetLobbyStartSettle = std::chrono::seconds(2);
// The map chooser's list is scrolled at most this many rows looking for the line's map.
constexpr int kNetLobbyMaxScroll = 200;

void net_lobby_log(const std::string& line) {
  std::fprintf(stderr, "[net-lobby] %s\n", line.c_str());
  std::fflush(stderr);
}

qv7play::Probe net_lobby_probe(Scene& s) {
  qv7play::Probe p;
  s.play_probe(p);
  return p;
}

std::string net_lobby_text(const qv7play::Probe& p, const std::string& key) {
  const auto it = p.texts.find(key);
  return it == p.texts.end() ? std::string() : it->second;
}

// A left click at the middle of a named target, as the pointer would give it.
bool net_lobby_click(Scene& s, const std::string& target) {
  int x = 0, y = 0;
  if (!s.locate(target, x, y)) return false;
  InputEvent ev;
  ev.kind = kEvMouseMove;
  ev.x = x;
  ev.y = y;
  s.handle(ev);
  ev.kind = kEvMouseDown;
  s.handle(ev);
  ev.kind = kEvMouseUp;
  s.handle(ev);
  return true;
}

void net_lobby_key(Scene& s, int key) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  s.handle(ev);
}

// Typing, in pieces as the platform's text events carry them.
void net_lobby_type(Scene& s, const std::string& text) {
  for (std::size_t at = 0; at < text.size(); at += kInputTextBytes - 1) {
    InputEvent ev;
    ev.kind = kEvText;
    const std::string piece = text.substr(at, kInputTextBytes - 1);
    std::snprintf(ev.text, sizeof ev.text, "%s", piece.c_str());
    s.handle(ev);
  }
}

// Clicks an edit box, empties it and types the text into it; false when the page shows no
// such box.
bool net_lobby_fill(Scene& s, const std::string& box, const std::string& text, std::size_t old_len) {
  if (!net_lobby_click(s, "edit:" + box)) return false;
  for (std::size_t i = 0; i < old_len; ++i) net_lobby_key(s, kKeyBackspace);
  net_lobby_type(s, text);
  return true;
}

// The chat as the lobby page holds it when the match starts, each line as "[net-lobby] chat: "
// and the line.
void net_lobby_log_chat(const Scene& s) {
  const auto* lobby = dynamic_cast<const MpLobbyScene*>(&s);
  if (lobby == nullptr || lobby->lobby() == nullptr) return;
  for (const qv7mp::ChatLine& c : lobby->lobby()->chat)
    net_lobby_log("chat: " + (c.name.empty() ? c.text : c.name + ": " + c.text));
}

class NetLobbyDrill {
 public:
  explicit NetLobbyDrill(const NetLobbyLine& line) : line_(line) {}

  // Drives the pages until the lobby hands a loading scene over; null when it never does.
  std::unique_ptr<Scene> to_the_match(std::unique_ptr<Scene> page) {
    scene_ = std::move(page);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kNetLobbyGiveUp) {
      scene_->update(kNetLobbyFrameDt);
      if (std::unique_ptr<Scene> next = scene_->next()) {
        net_lobby_log(std::string("page ") + scene_->name() + " -> " + next->name());
        if (std::string(next->name()) == "loading") net_lobby_log_chat(*scene_);
        scene_ = std::move(next);
        wait_ = 0;
        if (std::string(scene_->name()) == "loading") return std::move(scene_);
      }
      if (failed_) return nullptr;
      if (wait_ > 0) {
        --wait_;
      } else {
        act();
      }
      SDL_Delay(2);
    }
    net_lobby_log("no match after " + std::to_string(kNetLobbyGiveUp.count()) + " s in the lobby: giving up");
    return nullptr;
  }

 private:
  void act() {
    const std::string name = scene_->name();
    if (name == "mp-lan" || name == "mp-online")
      act_on_browser(name == "mp-online");
    else if (name == "mp-lobby")
      act_in_lobby();
    else
      fail(std::string("the drill does not know the page ") + name);
  }

  void retry_later() { wait_ = kNetLobbyRetryFrames; }
  void fail(const std::string& why) {
    net_lobby_log(why);
    failed_ = true;
  }

  // The LAN or online page: the name, then hosting or joining.
  void act_on_browser(bool online) {
    MpPage& page = static_cast<MpPage&>(*scene_);
    if (page.confirm().open) {
      // A question of the page: a joining player reads it and tries again a few times (a room
      // can be full for a moment while its host takes a larger map); a host gives up.
      net_lobby_log("the page asks: " + page.confirm().text);
      if (line_.hosting() || ++refusals_ > kNetLobbyJoinTries) return fail("giving up on the page's question");
      net_lobby_key(page, kKeyEnter);
      wait_ = kNetLobbyJoinRetryFrames;
      pressed_ = false;
      return;
    }
    // Hosting or joining was pressed: the page answers with the lobby or a question. A second
    // press meanwhile would ask the server for a second seat.
    if (pressed_) return;
    if (!named_) {
      const mpui::Prefs prefs = mpui::Prefs::load();
      nick_ = net_lobby_nick(line_, prefs.player_id);
      std::size_t old_len = 0;
      for (const mpui::Edit& e : page.edits())
        if (e.name == "nick") old_len = e.text.size();
      if (!net_lobby_fill(page, "nick", nick_, old_len)) return retry_later();
      net_lobby_key(page, kKeyEnter);
      // The online page says the name to the server when it connects: connect again with it.
      if (online && !net_lobby_click(page, "button:Connect")) return retry_later();
      named_ = true;
      return retry_later();
    }
    std::string button;
    if (!online && line_.word == NetLobbyLine::Word::host) {
      button = mpui::df_text("GUI:New", "New");
    } else if (!online) {
      if (!typed_) {
        if (!net_lobby_fill(page, "ip", line_.address, 0)) return retry_later();
        typed_ = true;
      }
      button = "Join by IP";
    } else if (line_.word == NetLobbyLine::Word::host_online) {
      button = "Host Game";  // shown once the server link is ready
    } else {
      if (!typed_) {
        if (!net_lobby_fill(page, "code", line_.code, 0)) return retry_later();
        typed_ = true;
      }
      button = "Join Code";
    }
    if (net_lobby_click(page, "button:" + button))
      pressed_ = true;
    else
      retry_later();
  }

  // The lobby page: chat once seated; the host's map change and start; a client's accept.
  void act_in_lobby() {
    auto& lobby = static_cast<MpLobbyScene&>(*scene_);
    const qv7play::Probe p = net_lobby_probe(lobby);
    const std::string state = net_lobby_text(p, "mp_state");
    if (state == "rejected" || state == "lost") {
      fail("the lobby ended: " + net_lobby_text(p, "reject_message"));
      return;
    }
    if (state == "started") return;  // the hand-over follows
    if (lobby.confirm().open) {
      // A refused start or a message: read and dismissed; the drill tries again later.
      net_lobby_log("the lobby says: " + lobby.confirm().text);
      net_lobby_key(lobby, kKeyEscape);
      return retry_later();
    }
    if (state != "joined") return;
    // A line said before a player joins never reaches that player: the host speaks once its
    // players sit, each client once it has heard the host.
    const bool speak = line_.hosting() ? p.num("humans") >= line_.players
                                       : heard(lobby, net_lobby_text(p, "slot_name(0)"));
    if (!said_ && speak) {
      if (!net_lobby_fill(lobby, "chat", net_lobby_chat_line(nick_), 0)) return retry_later();
      net_lobby_key(lobby, kKeyEnter);
      said_ = true;
      return retry_later();
    }
    if (line_.hosting())
      host_step(lobby, p);
    else
      client_step(lobby, p);
  }

  // Whether the chat holds a line of the named player.
  static bool heard(const MpLobbyScene& lobby, const std::string& name) {
    const qv7mp::LobbyBase* l = lobby.lobby();
    if (l == nullptr || name.empty()) return false;
    for (const qv7mp::ChatLine& c : l->chat)
      if (c.name == name) return true;
    return false;
  }

  void host_step(MpLobbyScene& lobby, const qv7play::Probe& p) {
    if (!map_changed_) {
      // Once the players sit; or at once when the lobby's map seats fewer than the line's
      // players, since they could never sit on it.
      if (p.num("humans") < line_.players && p.num("max_players") >= line_.players) return;
      if (line_.map.empty() || net_lobby_text(p, "map") == line_.map) {
        map_changed_ = true;
        return;
      }
      change_map(lobby, p);
      return;
    }
    if (!said_ || p.num("can_start") != 1 || player_lines(lobby) < line_.players) {
      start_ok_since_.reset();
      return;
    }
    // The lines the host passed on reach the others before the start does: the start waits a
    // moment, so that a line repeated over a lossy relay is not overtaken by it.
    const auto now = std::chrono::steady_clock::now();
    if (!start_ok_since_) start_ok_since_ = now;
    if (now - *start_ok_since_ < kNetLobbyStartSettle) return;
    skp::Text text;
    text.load(lobby.countries_);
    if (net_lobby_click(lobby, "button:" + text.start_game)) {
      net_lobby_log("start pressed");
      retry_later();
    }
  }

  // The chooser: opened, scrolled to the map, the map picked and used.
  void change_map(MpLobbyScene& lobby, const qv7play::Probe& p) {
    skp::Text text;
    text.load(lobby.countries_);
    if (p.num("choosing") != 1) {
      if (!net_lobby_click(lobby, "button:" + text.choose_map)) retry_later();
      return;
    }
    if (p.has_target("map:" + line_.map)) {
      net_lobby_click(lobby, "map:" + line_.map);
      net_lobby_click(lobby, "button:" + text.use_map);
      net_lobby_log("map changed to " + line_.map);
      return retry_later();
    }
    if (scrolled_ < kNetLobbyMaxScroll && net_lobby_click(lobby, "list:down")) {
      ++scrolled_;
      return;
    }
    fail("the lobby's map chooser offers no map " + line_.map);
  }

  void client_step(MpLobbyScene& lobby, const qv7play::Probe& p) {
    const int slot = static_cast<int>(p.num("local_slot"));
    const bool has_map = p.num("slot_has_map(" + std::to_string(slot) + ")") == 1;
    // Accept toggles: pressed again before the page shows the flag, it would take it back.
    if (has_map && p.num("ready") == 0 && net_lobby_click(lobby, "button:Ready")) {
      net_lobby_log("accepted map " + net_lobby_text(p, "map"));
      wait_ = kNetLobbyJoinRetryFrames;
    }
  }

  // Chat lines of players (not the lobby's own notices) this page has seen.
  static int player_lines(const MpLobbyScene& lobby) {
    const qv7mp::LobbyBase* l = lobby.lobby();
    if (l == nullptr) return 0;
    int n = 0;
    for (const qv7mp::ChatLine& c : l->chat) n += c.name.empty() ? 0 : 1;
    return n;
  }

  NetLobbyLine line_;
  std::unique_ptr<Scene> scene_;
  std::string nick_;
  int wait_ = 0;
  int scrolled_ = 0;
  int refusals_ = 0;
  std::optional<std::chrono::steady_clock::time_point> start_ok_since_;
  bool named_ = false, typed_ = false, pressed_ = false, said_ = false, map_changed_ = false, failed_ = false;
};

}  // namespace

NetLobbyLine read_net_lobby_line(const Options& o) {
  NetLobbyLine m;
  const std::string& w = o.net_lobby;
  if (w == "host") {
    m.word = NetLobbyLine::Word::host;
  } else if (w == "host-online") {
    m.word = NetLobbyLine::Word::host_online;
  } else if (w.rfind("join-online=", 0) == 0) {
    m.word = NetLobbyLine::Word::join_online;
    m.code = w.substr(12);
  } else {
    m.word = NetLobbyLine::Word::join;
    m.address = w.rfind("join=", 0) == 0 ? w.substr(5) : w;
  }
  if (o.net_players > 0) m.players = o.net_players;
  m.map = o.net_map;
  m.port = static_cast<std::uint16_t>(o.net_port);
  m.hidden = o.hidden;
  m.frames = o.net_frames;
  m.no_audio = o.no_audio || o.hidden;
  return m;
}

std::string net_lobby_nick(const NetLobbyLine& line, std::uint64_t player_id) {
  if (line.hosting()) return "Host";
  char tail[8];
  std::snprintf(tail, sizeof tail, "%04X", static_cast<unsigned>(player_id & 0xFFFF));
  return std::string("Guest") + tail;
}

std::string net_lobby_chat_line(const std::string& nick) { return "hello from " + nick; }

int run_net_lobby_line(const Options& o) {
  const NetLobbyLine line = read_net_lobby_line(o);
  // The LAN host hosts on the port of the preferences; the line's port goes there first, as
  // the player's own setting would.
  if (line.word == NetLobbyLine::Word::host && line.port != 0) {
    mpui::Prefs prefs = mpui::Prefs::load();
    prefs.lan_port = line.port;
    prefs.save();
  }
  start_front_end(load_ini_from_qv7md(env_install_dir(), "rulesmd.ini"), line.no_audio);
  if (g_menu_rules == nullptr || g_menu_art == nullptr) {
    std::fprintf(stderr, "qv7engine: --net-lobby: the shell's pages cannot be built from %s\n",
                 env_install_dir().c_str());
    return kExitFatal;
  }
  std::unique_ptr<Scene> page;
  if (line.online())
    page = std::make_unique<MpOnlineScene>(*g_menu_rules, line.no_audio, *g_menu_art);
  else
    page = std::make_unique<MpLanScene>(*g_menu_rules, line.no_audio, *g_menu_art);
  net_lobby_log(std::string("drill: ") + o.net_lobby + " on page " + page->name());

  std::unique_ptr<Scene> loading;
  {
    NetLobbyDrill drill(line);
    loading = drill.to_the_match(std::move(page));
  }
  if (!loading) return kExitFatal;
  int code = kExitOk;
  if (line.hidden) {
    // A hidden match is played for its sync hashes: nothing of it is drawn or heard.
    const HeadlessMatchScope headless;
    Platform platform;
    platform.create("qv7engine", GameScene::kWinW, GameScene::kWinH, true);
    std::unique_ptr<Scene> built;
    {
      TextureCache cache(platform.renderer());
      built = static_cast<DeferredScene&>(*loading).build(platform, cache);
    }
    auto* match = dynamic_cast<GameScene*>(built.get());
    if (match == nullptr) {
      std::fprintf(stderr, "qv7engine: --net-lobby: the match could not be built (%s)\n",
                   built ? built->name() : "nothing");
      return kExitFatal;
    }
    code = play_net_match_hidden(*match, line.frames, {}, line.online() ? 4 : 3);
    built.reset();  // says goodbye to the other players: the network game lingers meanwhile
  } else {
    code = run_first_scene(line.no_audio, false, std::move(loading));
  }
  finish_lingering_nets();
  return code;
}

}  // namespace qv7engine
