// The lobby page's buttons and the game start: the host's start request with its seed, and,
// once the lobby of either role has started, the agreed session turned into the skirmish set-up
// and the network game that the deferred network-game scene takes over.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/settings.h"
#include "assets/rules.h"
#include "game/frontend/mp_games_played.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "game/rules/player_rules.h"
#include "game/scene/defer_net_game_scene.h"
#include "mp/mp_socket.h"

namespace qv7engine {

namespace {

constexpr int kStartCheckFrom = -1;
constexpr int kStartHoldMs = 11250;

// Whether the host's match computes the full sync hash: the environment decides when it names
// it, else the settings file.
bool start_full_hash() {
  if (std::getenv("QV7_NET_FULL_HASH") != nullptr) return net_full_hash_from_env();
  return net_ini_int("FullHash", 0) != 0;
}

// Values from another peer's options text are used only within the netcode's ranges.
int start_hash_every(const qv7mp::MpOptions& o) { return std::clamp(o.hash_every, 1, 1000); }

}  // namespace

void mp_fill_net_options(qv7mp::MpOptions& o, bool online) {
  const bool full = start_full_hash();
  o.full_hash = full ? 1 : 0;
  o.hash_every = std::clamp(net_ini_int("HashEvery", qv7::net::net_default_hash_every(full)), 1, 1000);
  const auto [rate, ahead] =
      qv7::net::net_clamped_timing(net_ini_int("FrameSendRate", 5), net_ini_int("MaxAhead", online ? 15 : 10));
  o.frame_send_rate = static_cast<std::int32_t>(rate);
  o.max_ahead = static_cast<std::int32_t>(ahead);
}

std::uint32_t MpLobbyScene::start_seed(std::uint64_t now_ms, std::uint64_t player_id, const std::string& map_file) {
  std::uint32_t h = 2166136261u;
  for (const char c : map_file) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  const std::uint32_t clock = static_cast<std::uint32_t>(now_ms) * 0x9E3779B1u;
  return clock ^ static_cast<std::uint32_t>(player_id) ^ h;
}

// --- buttons ------------------------------------------------------------------------------------

void MpLobbyScene::press(int id) {
  switch (id) {
    case 1:
      if (host_) request_start();
      return;
    case 2:
      if (host_) open_chooser();
      return;
    case 3:
      leave_steps();
      return_to_browser();
      return;
    case 4:
      if (client_) client_->set_ready(!client_->ready);
      return;
    case 5:
      if (host_) apply_chooser();
      return;
    case 6:
      chooser_open_ = false;
      return;
    default: return;
  }
}

void MpLobbyScene::request_start() {
  const std::uint32_t seed = start_seed(qv7mp::now_ms(), player_id_, host_->model.map.file);
  const qv7mp::StartCheck c = host_->start(seed);
  if (c == qv7mp::StartCheck::Ok) {
    mpui::log_line("start requested seed=" + std::to_string(host_->model.seed));
  } else {
    ask(2, qv7mp::start_check_text(c), {text_.ok});
  }
}

// --- game start -------------------------------------------------------------------------------------

void MpLobbyScene::game_start() {
  handed_over_ = true;
  qv7mp::LobbyBase* l = lobby();
  if (l == nullptr) return;
  qv7mp::MpSessionConfig cfg = l->session;
  qv7mp::resolve_session(cfg, static_cast<int>(countries_.size()));
  cfg.tunnel = net_ == Net::online ? 1 : 0;
  if (net_ == Net::lan) {
    if (client_ && !host_)
      cfg.addr = mpnet_ ? mpnet_->describe(client_->host_peer) : std::string();
    else
      cfg.addr = "0.0.0.0:" + std::to_string(local_port_);
  } else if (link_) {
    // The match plays over the tunnel this lobby opened, to the relay checked when Host or
    // Join was pressed; the server's later answers may have named another address since,
    // which the match must not report as its own. Checked here once more, where the match
    // takes it.
    const qv7mp::Addr relay = mpnet_ ? qv7mp::Addr::of(mpnet_->relay()) : qv7mp::Addr{};
    const std::string problem = qv7mp::relay_problem_of(relay);
    if (!problem.empty()) {
      mpui::log_line("relay refused: " + problem);
      leave_steps();
      start_refused_ = true;
      set_status(problem + ".");
      ask(2, problem + ".", {text_.ok});
      return;
    }
    cfg.addr = relay.str();
  }
  cfg.net_value1 = tunnel_id_;
  cfg.net_value2 = host_ ? tunnel_id_ : host_tunnel_;
  announcer_.close();
  const std::shared_ptr<qv7mp::MpNet> net = mpnet_;
  next_ = mp_start_session(*rules_, no_audio_, *art_, cfg, net);
}

MpSessionStart mp_prepare_session(const qv7assets::Rules& rules, const qv7mp::MpSessionConfig& cfg,
                                  const qv7mp::MpNet* net) {
  MpSessionStart out;
  const bool online = cfg.tunnel != 0;
  {
    std::istringstream lines(qv7mp::describe_session(cfg));
    for (std::string line; std::getline(lines, line);) out.log.push_back(line);
  }

  qv7mp::MpConvertCtx ctx;
  ctx.countries = gf_lobby_countries();
  ctx.side_of = [&rules](const std::string& country) {
    return static_cast<std::int32_t>(gf_side_of_country(rules, country));
  };
  out.skirmish = qv7mp::session_to_skirmish(cfg, ctx);

  const std::vector<mpui::GameMode>& modes = mpui::game_modes();
  const mpui::GameMode* mode = nullptr;
  for (const mpui::GameMode& m : modes)
    if (m.id == cfg.lobby.mode) {
      mode = &m;
      break;
    }
  if (mode == nullptr && !modes.empty()) mode = &modes.front();
  if (mode != nullptr) {
    if (mode->id != 1 && !mode->rules_file.empty()) out.skirmish.mode_rules_file = mode->rules_file;
    std::string line = "game type " + std::to_string(mode->id) + " " + mode->name_key;
    if (!out.skirmish.mode_rules_file.empty()) line += " rules override " + out.skirmish.mode_rules_file;
    out.log.push_back(line);
  }

  // Every peer plays with the host's timing and checksum values, which came in the options.
  const qv7mp::MpOptions& o = cfg.lobby.options;
  auto play = std::make_shared<NetPlay>();
  play->map_name = out.skirmish.map_name;
  play->session_seed = cfg.seed;
  play->ai_takeover = o.ai_takes_over != 0;
  play->full_hash = o.full_hash != 0;
  play->hash_every = start_hash_every(o);
  play->game_speed = std::clamp(o.game_speed, 0, 6);
  for (const qv7mp::MpPlayer& p : cfg.players)
    play->players.push_back(NetPlayer{p.computer ? -1 : p.house, p.house, p.computer != 0,
                                      qv7mp::sanitize_name(p.name, 16), p.color});

  qv7::net::NetGameConfig& c = out.config;
  c.self_id = cfg.local_house;
  for (const qv7mp::MpPlayer& p : cfg.players)
    if (p.computer == 0) c.players.push_back(p.house);
  for (const qv7mp::MpPlayer& p : cfg.players) {
    if (p.computer != 0 || p.local != 0 || p.peer == 0) continue;
    qv7::net::NetPeer peer;
    peer.player = p.house;
    if (net != nullptr) peer.addr = net->addr_of(p.peer);
    peer.name = qv7mp::sanitize_name(p.name, 16);
    c.peers.push_back(peer);
  }
  c.timing_master = cfg.host;
  c.host_id = -1;
  for (const qv7mp::MpPlayer& p : cfg.players)
    if (p.computer == 0 && p.slot == 0) {
      c.host_id = p.house;
      break;
    }
  c.mode = online ? 4 : 3;
  const auto [rate, ahead] = qv7::net::net_clamped_timing(o.frame_send_rate, o.max_ahead);
  c.frame_send_rate = static_cast<std::int32_t>(rate);
  c.max_ahead = static_cast<std::int32_t>(ahead);
  c.game_speed = play->game_speed;
  c.hash_every = play->hash_every;
  c.check_from = kStartCheckFrom;
  c.hold_ms = kStartHoldMs;
  for (const qv7mp::MpPlayer& p : cfg.players) out.starts.push_back(p.start);

  out.log.push_back("lockstep session: local house " + std::to_string(cfg.local_house) + ", " +
                    std::to_string(c.peers.size()) + " remote player(s), " + (online ? "tunnel" : "LAN") +
                    ", master " + (cfg.host != 0 ? "yes" : "no"));
  for (const qv7::net::NetPeer& p : c.peers)
    out.log.push_back("  house " + std::to_string(p.player) + " at " +
                      (net != nullptr ? net->describe(net->peer_of_addr(p.addr)) : std::string("?")));
  out.play = std::move(play);
  return out;
}

std::unique_ptr<Scene> mp_start_session(const qv7assets::Rules& rules, bool no_audio, const MenuArt& /*art*/,
                                        const qv7mp::MpSessionConfig& cfg,
                                        const std::shared_ptr<qv7mp::MpNet>& net) {
  // Without a transport there is no network game to hand over: the page stays.
  if (!net || net->manager() == nullptr) return nullptr;
  MpSessionStart s = mp_prepare_session(rules, cfg, net.get());
  ++g_mp_games_played;
  for (const std::string& line : s.log) mpui::log_line(line);
  s.play->transport = net;
  s.play->game = std::make_unique<qv7::net::NetGame>(*net->manager(), s.config);
  NetHandOver hand{s.play, cfg.local_house, static_cast<std::int64_t>(cfg.seed), s.starts};
  return defer_net_game_scene(no_audio, s.skirmish, std::move(hand));
}

}  // namespace qv7engine
