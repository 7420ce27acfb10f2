// The network match of a command line: its options read and checked, the network game built
// as the lobby builds it, and the match run in the window or, hidden, for a number of frames.
#include "game/scene/net_match_cli.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/exit_codes.h"
#include "app/run_menu.h"
#include "app/scene_driver.h"
#include "app/settings.h"
#include "engine/commands/command_log.h"
#include "engine/save/sync_hash.h"
#include "game/scene/game_scene.h"
#include "game/scene/net_play.h"
#include "net/lockstep.h"
#include "net/udp_datagram_io.h"
#include "net/wire.h"

namespace qv7engine {

namespace {

// Every player of a command-line match builds its connection manager with this magic.
constexpr std::uint16_t kNetMatchLineMagic = 0x7137;
// The lobby's hold at frame 0 while the players load.
constexpr std::int32_t kNetMatchLineHoldMs = 180000;
// How often the relay hears that this player is still there.
constexpr std::uint32_t kNetMatchLineKeepAliveMs = 5000;
// What a hidden run waits beyond the network's own limits before it gives up on a frame.
constexpr auto kNetMatchLineIdleMargin = std::chrono::seconds(20);
// A network tick is this many milliseconds of the connection manager's clock.
constexpr int kNetMatchLineTickMs = 16;
constexpr int kNetMatchLineMaxHouses = 8;
// The longest a player that has played its frames stays for the others' sake.
constexpr auto kNetMatchLineLinger = std::chrono::seconds(3);

bool net_match_line_number(std::string_view s, std::uint32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// A peer's or the relay's address: a port is required, as a zero port reaches nobody.
bool net_match_line_addr(const std::string& text, qv7::net::NetAddr& out) {
  return qv7::net::NetAddr::parse(text, out, 0) && out.port != 0;
}

constexpr std::uint32_t kNetMatchLineLoopback = 0x7F000001u;

bool net_match_line_loopback(const qv7::net::NetAddr& a) { return a.ip >> 24 == 0x7F; }

// Keeps the relay's entry for this player alive while the match runs.
class NetMatchLineKeepAlive : public NetTransport {
 public:
  explicit NetMatchLineKeepAlive(qv7::net::UdpDatagramIO& io) : io_(io) {}
  void tick(std::uint64_t now_ms) override {
    if (sent_ && now_ms - last_ms_ < kNetMatchLineKeepAliveMs) return;
    io_.send_keep_alive();
    sent_ = true;
    last_ms_ = now_ms;
  }

 private:
  qv7::net::UdpDatagramIO& io_;
  bool sent_ = false;
  std::uint64_t last_ms_ = 0;
};

// A player that has played its frames stays in the match a little longer, unprinted: a frame
// packet of its last frames that the others lost is sent again only while it is there. Once it
// played MaxAhead frames more, every other player has passed its last frame (each schedules its
// events at most MaxAhead frames ahead of its own frame); a player the others left stops waiting
// after the linger's time.
void net_match_line_linger(GameScene& scene, std::uint32_t frames) {
  const std::uint32_t until = frames + static_cast<std::uint32_t>(scene.net_play()->game->session().max_ahead());
  const auto give_up = std::chrono::steady_clock::now() + kNetMatchLineLinger;
  while (scene.logic_frame() < until && !scene.net_ended() && std::chrono::steady_clock::now() < give_up) {
    scene.update(1.0 / 15);
    SDL_Delay(1);
  }
}

}  // namespace

int play_net_match_hidden(GameScene& scene, std::uint32_t frames, const std::vector<Command>& orders, int mode) {
  auto last_progress = std::chrono::steady_clock::now();
  std::size_t next_order = 0;
  while (scene.logic_frame() < frames && !scene.net_ended()) {
    const std::uint32_t before = scene.logic_frame();
    for (; next_order < orders.size() && orders[next_order].frame <= before; ++next_order)
      scene.issue(orders[next_order]);
    scene.update(1.0 / 15);
    if (scene.logic_frame() != before) {
      std::printf("[net] frame %u sync %016" PRIx64 "\n", scene.logic_frame(),
                  save::world_sync_hash(scene.world(), nullptr));
      last_progress = std::chrono::steady_clock::now();
      continue;
    }
    const std::chrono::milliseconds limit = net_match_line_idle_limit(mode, before == 0);
    if (std::chrono::steady_clock::now() - last_progress > limit) {
      std::fprintf(stderr, "[net] no frame for %lld s at frame %u: giving up\n",
                   static_cast<long long>(limit.count() / 1000), scene.logic_frame());
      return kExitFatal;
    }
    SDL_Delay(1);  // waiting for the other players: no need to spin
  }
  std::fflush(stdout);
  const bool played = scene.logic_frame() >= frames;
  if (played) net_match_line_linger(scene, frames);
  if (!played && scene.net_ended()) {
    std::fprintf(stderr, "[net] the match ended at frame %u: %s: %s\n", scene.logic_frame(),
                 scene.net_end_title().c_str(), scene.net_end_text().c_str());
    return kExitFatal;
  }
  std::printf("[net] played %u frames, %u commands applied\n", frames, scene.recorded_commands());
  // The lines are what the run is for: a write that failed on the way (a full disk) dropped a
  // buffer of them, which a reader would otherwise take for frames never played.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "[net] the sync hash lines could not all be written to the standard output\n");
    return kExitFatal;
  }
  return kExitOk;
}

namespace {

// The orders of the local house in a command log, by frame.
std::string net_match_line_orders(const std::string& path, int house, std::vector<Command>& out) {
  try {
    for (Command& c : load_command_log(path).commands)
      if (c.house == house) out.push_back(std::move(c));
  } catch (const std::exception& e) {
    return std::string("--net-orders: ") + e.what();
  }
  std::stable_sort(out.begin(), out.end(), [](const Command& a, const Command& b) { return a.frame < b.frame; });
  return "";
}

// The match's checksum and timing values: those the line gives, else the defaults the lobby
// uses; the full hash, when the line does not say, follows the developer switch.
NetMatchValues net_match_line_values(const Options& o, bool relay) {
  NetMatchValues v;
  v.full_hash = o.net_full_hash >= 0 ? o.net_full_hash == 1 : net_full_hash_from_env();
  v.hash_every = o.net_hash_every >= 0 ? o.net_hash_every : qv7::net::net_default_hash_every(v.full_hash);
  v.max_ahead = o.net_max_ahead >= 0 ? o.net_max_ahead : relay ? 15 : 10;
  v.frame_send_rate = o.net_frame_send_rate >= 0 ? o.net_frame_send_rate : 5;
  return v;
}

}  // namespace

std::string read_net_match_line(const Options& o, NetMatchLine& out) {
  NetMatchLine m;
  if (o.local_house < 0) return "--net-peer needs --local-house, the house this player plays";
  m.local_house = o.local_house;
  m.relay = !o.net_relay.empty();
  if (m.relay) {
    if (!net_match_line_addr(o.net_relay, m.relay_addr))
      return "--net-relay needs an address a.b.c.d:port, not \"" + o.net_relay + "\"";
    if (o.net_tunnel == 0 || o.net_tunnel == qv7::net::wire_format::kKeepAliveId)
      return "--net-relay needs --net-tunnel, this player's tunnel id at the relay";
    m.tunnel = o.net_tunnel;
  } else if (o.net_tunnel != 0) {
    return "--net-tunnel needs --net-relay";
  }
  m.humans.push_back(m.local_house);
  for (const std::string& text : o.net_peers) {
    const std::size_t eq = text.find('=');
    std::uint32_t house = 0;
    if (eq == std::string::npos || !net_match_line_number(std::string_view(text).substr(0, eq), house) ||
        house >= kNetMatchLineMaxHouses)
      return "--net-peer needs <house>=<address>, not \"" + text + "\"";
    const std::string where = text.substr(eq + 1);
    qv7::net::NetPeer peer;
    peer.player = static_cast<std::int32_t>(house);
    if (m.relay) {
      peer.addr.addr = m.relay_addr;
      if (!net_match_line_number(where, peer.addr.tunnel) || peer.addr.tunnel == 0 ||
          peer.addr.tunnel == qv7::net::wire_format::kKeepAliveId)
        return "--net-peer through a relay needs <house>=<tunnel id>, not \"" + text + "\"";
    } else if (!net_match_line_addr(where, peer.addr.addr)) {
      return "--net-peer needs <house>=a.b.c.d:port, not \"" + text + "\"";
    }
    if (std::find(m.humans.begin(), m.humans.end(), peer.player) != m.humans.end())
      return "--net-peer names house " + std::to_string(house) + " twice, or the local house";
    m.humans.push_back(peer.player);
    m.peers.push_back(peer);
  }
  std::sort(m.humans.begin(), m.humans.end());
  if (m.humans.back() != static_cast<int>(m.humans.size()) - 1)
    return "the players' houses must be 0 to " + std::to_string(m.humans.size() - 1);
  if (!o.humans.empty()) {
    std::vector<int> named = o.humans;
    std::sort(named.begin(), named.end());
    if (named != m.humans) return "--humans differs from the houses of --local-house and --net-peer";
  }
  m.computers = o.net_computers;
  if (static_cast<int>(m.humans.size()) + m.computers > kNetMatchLineMaxHouses)
    return "a network match has at most " + std::to_string(kNetMatchLineMaxHouses) + " houses";
  m.port = static_cast<std::uint16_t>(o.net_port);
  m.seed = o.net_seed;
  m.hidden = o.hidden;
  m.frames = o.net_frames;
  if (m.hidden && m.frames == 0) return "--net-peer with --hidden needs --net-frames, the frames to play";
  if (!m.hidden && m.frames != 0) return "--net-frames needs --hidden";
  if (!o.net_orders.empty()) {
    if (!m.hidden) return "--net-orders needs --hidden";
    if (std::string error = net_match_line_orders(o.net_orders, m.local_house, m.orders); !error.empty()) return error;
  }
  m.values = net_match_line_values(o, m.relay);
  out = std::move(m);
  return "";
}

int net_match_line_mode(const NetMatchLine& m) { return m.relay ? 4 : 3; }

std::chrono::milliseconds net_match_line_idle_limit(int mode, bool at_start) {
  const std::chrono::milliseconds give_up(
      static_cast<std::int64_t>(qv7::net::wait_timeouts(static_cast<qv7::net::GameMode>(mode)).give_up) *
      kNetMatchLineTickMs);
  const std::chrono::milliseconds hold(at_start ? kNetMatchLineHoldMs : 0);
  return give_up + hold + kNetMatchLineIdleMargin;
}

SkirmishConfig net_match_line_setup(const NetMatchLine& m) {
  SkirmishConfig cfg;
  const int houses = static_cast<int>(m.humans.size()) + m.computers;
  for (int h = 0; h < houses; ++h) {
    const int side = h % 2 == 0 ? 0 : kSovietSide;
    const bool computer = h >= static_cast<int>(m.humans.size());
    cfg.slots.push_back(SkirmishSlot{side, h, side == kSovietSide ? "Russians" : "Americans", -1, true, computer, 1});
  }
  cfg.session_seed = m.seed;
  return cfg;
}

NetHandOver open_net_match_line(const NetMatchLine& m, std::uint16_t* bound_port) {
  auto np = std::make_shared<NetPlay>();
  auto io = std::make_unique<qv7::net::UdpDatagramIO>();
  // A match among the loopback addresses listens on the loopback only.
  bool loopback = m.relay ? net_match_line_loopback(m.relay_addr) : true;
  for (const qv7::net::NetPeer& p : m.peers) loopback = loopback && net_match_line_loopback(p.addr.addr);
  const std::uint32_t ip = loopback ? kNetMatchLineLoopback : 0;
  const bool opened =
      m.relay ? io->open_relay(m.port, ip, m.relay_addr, m.tunnel, nullptr) : io->open_direct(m.port, ip);
  if (!opened) throw std::runtime_error("net: cannot open UDP port " + std::to_string(m.port) + ": " + io->socket().error());
  if (m.relay) np->transport = std::make_shared<NetMatchLineKeepAlive>(*io);
  if (bound_port != nullptr) *bound_port = io->socket().local_port();
  const auto start = std::chrono::steady_clock::now();
  // The match's clock and, in its low 32 bits, the connection manager's.
  np->clock = [start] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  };
  np->manager = std::make_unique<qv7::net::NetManager>(
      *io, [clock = np->clock] { return static_cast<std::uint32_t>(clock()); }, kNetMatchLineMagic);
  np->io = std::move(io);

  np->full_hash = m.values.full_hash;
  np->hash_every = m.values.hash_every;
  np->game_speed = Settings{}.GameSpeed;
  qv7::net::NetGameConfig c;
  c.self_id = m.local_house;
  c.players.assign(m.humans.begin(), m.humans.end());
  c.peers = m.peers;
  c.host_id = m.humans.front();
  c.timing_master = m.local_house == c.host_id ? 1 : 0;
  c.mode = net_match_line_mode(m);
  c.max_ahead = m.values.max_ahead;
  c.frame_send_rate = m.values.frame_send_rate;
  c.game_speed = np->game_speed;
  c.hash_every = np->hash_every;
  c.check_from = 0;
  c.hold_ms = kNetMatchLineHoldMs;
  np->game = std::make_unique<qv7::net::NetGame>(*np->manager, c);

  const SkirmishConfig cfg = net_match_line_setup(m);
  for (std::size_t h = 0; h < cfg.slots.size(); ++h) {
    const bool computer = cfg.slots[h].computer;
    np->players.push_back(NetPlayer{computer ? -1 : static_cast<int>(h), static_cast<int>(h), computer, "", cfg.slots[h].color});
  }
  np->map_name = cfg.map_name;
  np->session_seed = m.seed;
  // The command-line match is started here, as a lobby's game start would count it.
  ++g_mp_games_played;
  return NetHandOver{std::move(np), m.local_house, static_cast<std::int64_t>(m.seed), {}};
}

int run_net_match_line(const Options& o) {
  NetMatchLine m;
  const std::string error = read_net_match_line(o, m);
  if (!error.empty()) {
    std::fprintf(stderr, "qv7engine: %s\n", error.c_str());
    return kExitUsage;
  }
  std::uint16_t port = 0;
  NetHandOver hand_over = open_net_match_line(m, &port);
  SDL_Log("[net] command-line match: house %d of %zu players, %d computers, port %u%s", m.local_house,
          m.humans.size(), m.computers, static_cast<unsigned>(port), m.relay ? " through the relay" : "");
  const std::string disagreement = agree_net_match_values(
      *hand_over.net->manager, m.peers, m.values, std::chrono::milliseconds(kNetMatchLineHoldMs));
  if (!disagreement.empty()) {
    std::fprintf(stderr, "qv7engine: %s\n", disagreement.c_str());
    return kExitFatal;
  }
  const SkirmishConfig cfg = net_match_line_setup(m);
  int code = kExitOk;
  if (m.hidden) {
    // A hidden match is played for its sync hashes: nothing of it is drawn or heard.
    const HeadlessMatchScope headless;
    std::unique_ptr<GameScene> scene = build_net_game_scene(true, cfg, std::move(hand_over));
    code = play_net_match_hidden(*scene, m.frames, m.orders, net_match_line_mode(m));
    scene.reset();  // says goodbye to the other players: the network game lingers meanwhile
  } else {
    code = run_first_scene(o.no_audio, false, defer_net_game_scene(o.no_audio, cfg, std::move(hand_over)));
  }
  finish_lingering_nets();
  return code;
}

}  // namespace qv7engine
