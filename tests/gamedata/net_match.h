// A network match of in-game scenes on the game folder, in one process: each scene is handed
// its network game as the lobby hands it, over an in-process hub that loses, repeats and
// delays datagrams, or over real UDP sockets on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/scene_driver.h"
#include "app/texture_cache.h"
#include "app/settings.h"
#include "engine/save/sync_hash.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/defer_net_game_scene.h"
#include "game/frontend/front_end.h"
#include "game/scene/game_scene.h"
#include "net/loopback_hub.h"
#include "net/udp_datagram_io.h"
#include "play/probe.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/folder_suite.h"

namespace net_match_test {

using qv7::net::LoopbackHub;
using qv7::net::NetAddr;
using qv7::net::NetGame;
using qv7::net::NetGameConfig;
using qv7::net::NetManager;
using qv7::net::NetPeer;
using qv7::net::PeerAddr;
using qv7engine::GameScene;
using qv7engine::NetPlay;
using qv7engine::NetPlayer;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

const std::uint32_t kFrames = qv7test::sanitized() ? 80 : 360;
// The long match: thousands of frames, so that what drifts slowly shows.
const std::uint32_t kLongFrames = qv7test::sanitized() ? 300 : 10000;
constexpr std::uint16_t kMagic = 0xAA04;
const char* const kNames[] = {"Ann", "Bob", ""};

inline PeerAddr net_match_addr(int player) {
  return PeerAddr{NetAddr{0x7F000001u, static_cast<std::uint16_t>(5000 + player)}, 0};
}

// Houses 0 to `humans` - 1 are the players; one computer house plays beside them on every peer.
inline SkirmishConfig net_match_config(int humans, int game_mode) {
  SkirmishConfig cfg;
  cfg.game_mode = game_mode;
  for (int h = 0; h < humans; ++h) cfg.slots.push_back(SkirmishSlot{h % 2, h, h % 2 ? "Russians" : "Americans", -1, true, false, 1});
  cfg.slots.push_back(SkirmishSlot{1, humans, "Cubans", -1, true, true, 1});
  cfg.unit_count = 3;
  return cfg;
}

struct NetMatch {
  // The match's 64-bit clock; the hub and the connection managers see its low 32 bits.
  std::uint64_t clock = 1000;
  LoopbackHub hub{[this] { return static_cast<std::uint32_t>(clock); }, 0x5EED};
  std::vector<std::unique_ptr<GameScene>> scenes;
  std::vector<std::vector<std::uint64_t>> hashes;  // per scene, the sync hash after each frame
  // Per scene, the commands applied by the end of each frame it reached.
  std::vector<std::map<std::uint32_t, std::uint32_t>> commands_at;
  std::vector<std::uint32_t> issued;               // per scene, the frame of its last scripted order

  struct Options {
    int desync_house = -1;  // builds its scene with QV7_NET_DESYNC_AT set to desync_at
    int desync_at = -1;
    int game_speed = 4;
    int game_mode = 0;
    bool udp = false;  // real UDP sockets on 127.0.0.1 instead of the hub
    bool ai_takeover = false;
    bool full_hash = false;  // the full sync hash every 15 frames instead of the cheap one every frame
    std::uint32_t hash_stride = 1;  // the test's own sync hash after every this many frames
    std::uint64_t start_ms = 1000;  // the clock at the start
  };

  explicit NetMatch(int humans) : NetMatch(humans, Options{}) {}
  NetMatch(int humans, const Options& o)
      : lingering_at_start(qv7engine::g_net_lingering.size()), hash_stride(o.hash_stride) {
    clock = o.start_ms;
    std::vector<std::unique_ptr<qv7::net::UdpDatagramIO>> sockets;
    std::vector<PeerAddr> addrs;
    for (int p = 0; p < humans; ++p) {
      if (!o.udp) {
        addrs.push_back(net_match_addr(p));
        endpoints_.push_back(&hub.create(addrs.back()));
        continue;
      }
      auto io = std::make_unique<qv7::net::UdpDatagramIO>();
      if (!io->open_direct(0, 0x7F000001u)) throw std::runtime_error("udp: no socket on 127.0.0.1");
      addrs.push_back(PeerAddr{NetAddr{0x7F000001u, io->socket().local_port()}, 0});
      endpoints_.push_back(io.get());
      sockets.push_back(std::move(io));
    }
    for (int p = 0; p < humans; ++p) {
      auto np = std::make_shared<NetPlay>();
      if (o.udp) np->io = std::move(sockets[std::size_t(p)]);
      np->manager = std::make_unique<NetManager>(
          *hub_endpoint(p), [this] { return static_cast<std::uint32_t>(clock); }, kMagic);
      np->clock = [this] { return clock; };
      NetGameConfig c;
      c.self_id = p;
      c.host_id = 0;
      c.timing_master = p == 0 ? 1 : 0;
      c.check_from = 0;
      c.hash_every = qv7::net::net_default_hash_every(o.full_hash);
      for (int q = 0; q < humans; ++q) {
        c.players.push_back(q);
        if (q != p) c.peers.push_back(NetPeer{q, addrs[std::size_t(q)], ""});
      }
      np->game = std::make_unique<NetGame>(*np->manager, c);
      for (int q = 0; q < humans; ++q) np->players.push_back(NetPlayer{q, q, false, kNames[q % 3], q});
      np->players.push_back(NetPlayer{-1, humans, true, "Bot", 7});
      np->map_name = "default";
      np->session_seed = 4242;
      np->hash_every = c.hash_every;
      np->full_hash = o.full_hash;
      np->game_speed = o.game_speed;
      np->ai_takeover = o.ai_takeover;
      qv7engine::NetHandOver h{np, p, 4242, {}};
      std::optional<qv7test::ScopedEnv> env;
      if (p == o.desync_house) env.emplace("QV7_NET_DESYNC_AT", std::to_string(o.desync_at));
      scenes.push_back(qv7engine::build_net_game_scene(true, net_match_config(humans, o.game_mode), h));
    }
    hashes.resize(scenes.size());
    commands_at.resize(scenes.size());
    issued.assign(scenes.size(), ~0u);
  }

  qv7::net::DatagramIO* hub_endpoint(int p) { return endpoints_.size() > std::size_t(p) ? endpoints_[std::size_t(p)] : nullptr; }

  // The scripted orders of a house: deploy the construction vehicle, then send the rest out.
  void orders(std::size_t i) {
    GameScene& s = *scenes[i];
    const std::uint32_t f = s.logic_frame();
    if (issued[i] == f) return;
    issued[i] = f;
    qv7engine::World& w = s.world();
    std::vector<int> mcv, force;
    for (std::size_t u = 0; u < w.units().size(); ++u) {
      if (w.units()[u].house != s.local_house() || !w.units()[u].alive) continue;
      (w.is_mcv(int(u)) ? mcv : force).push_back(int(u));
    }
    if (f == 3 && !mcv.empty()) s.issue(qv7engine::make_whom(w, qv7engine::EventType::Deploy, mcv));
    if (f == 20 + 7 * i && !force.empty())
      s.issue(qv7engine::make_mega(w, force, 1, qv7engine::Target{}, qv7engine::Target::cell(60 + int(i), 60)));
  }

  // One rendered frame of every scene that is still on; the clock moves on 20 ms.
  void round(const std::vector<std::size_t>& on) {
    for (std::size_t i : on) {
      orders(i);
      GameScene& s = *scenes[i];
      const std::uint32_t before = s.logic_frame();
      s.update(1.0 / 15);
      if (s.logic_frame() != before && s.logic_frame() % hash_stride == 0)
        hashes[i].push_back(qv7engine::save::world_sync_hash(s.world(), nullptr));
      commands_at[i][s.logic_frame()] = s.recorded_commands();
    }
    clock += 20;
  }

  bool all_reached(const std::vector<std::size_t>& on, std::uint32_t frames) const {
    return std::all_of(on.begin(), on.end(), [&](std::size_t i) { return scenes[i]->logic_frame() >= frames; });
  }

  bool all_ended(const std::vector<std::size_t>& on) const {
    return std::all_of(on.begin(), on.end(), [&](std::size_t i) { return scenes[i]->net_ended(); });
  }

  // Plays until every scene reached the frame, or every one's match ended on the way.
  void play(const std::vector<std::size_t>& on, std::uint32_t frames) {
    for (int r = 0; r < 40 * static_cast<int>(frames) + 2000 && !all_reached(on, frames) && !all_ended(on); ++r)
      round(on);
  }

  // The network games linger after their scenes, over endpoints this match owns: they go
  // with it.
  ~NetMatch() {
    scenes.clear();
    qv7engine::g_net_lingering.resize(std::min(qv7engine::g_net_lingering.size(), lingering_at_start));
  }
  NetMatch(const NetMatch&) = delete;
  NetMatch& operator=(const NetMatch&) = delete;

  std::size_t lingering_at_start = 0;
  std::uint32_t hash_stride = 1;
  std::vector<qv7::net::DatagramIO*> endpoints_;
};

class NetMatchSuite : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { qv7engine::set_install_dir(folder()); }
};

inline void net_match_same_hashes(const NetMatch& m, std::size_t a, std::size_t b) {
  const std::size_t n = std::min(m.hashes[a].size(), m.hashes[b].size());
  ASSERT_GT(n, 0u);
  for (std::size_t f = 0; f < n; ++f) ASSERT_EQ(m.hashes[a][f], m.hashes[b][f]) << "frame " << f;
}

inline bool net_match_posted(const GameScene& s, const std::string& text) {
  for (const GameScene::NetMessage& m : s.net_messages())
    if (m.text.find(text) != std::string::npos) return true;
  return false;
}

// The in-game menu of a network match, clicked at the targets the scene reports as the scene
// loop would hand the clicks over, while every peer plays on.
inline void net_menu_click(GameScene& s, const std::string& target) {
  int x = 0, y = 0;
  if (!s.locate(target, x, y)) {
    qv7play::Probe probe;
    s.play_probe(probe);
    const auto it = probe.targets.find(target);
    ASSERT_NE(it, probe.targets.end()) << "no target " << target;
    x = it->second.x + it->second.w / 2;
    y = it->second.y + it->second.h / 2;
  }
  for (const int kind : {qv7engine::kEvMouseMove, qv7engine::kEvMouseDown, qv7engine::kEvMouseUp}) {
    qv7engine::InputEvent ev;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    s.handle(ev);
  }
}

inline void net_menu_key(GameScene& s, int key) {
  qv7engine::InputEvent ev;
  ev.kind = qv7engine::kEvKey;
  ev.key = key;
  s.handle(ev);
}

inline qv7play::Probe net_menu_probe(GameScene& s) {
  qv7play::Probe probe;
  s.play_probe(probe);
  return probe;
}

inline void net_menu_quit(GameScene& s) {
  net_menu_key(s, qv7engine::kKeyEscape);
  net_menu_click(s, "menu:ABORT MISSION");
  net_menu_click(s, "menu:QUIT");
}

}  // namespace net_match_test
