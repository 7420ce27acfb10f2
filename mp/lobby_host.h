// The host's side of a network lobby, and what host and client share. The host admits or
// refuses joining players, owns the lobby model and publishes it as the chunked options text
// under a revision number, takes the clients' requests, ready flags, chat and away notices,
// drops silent or unreachable clients, and finally starts the game and builds the session every
// peer agrees on. Everything runs on the main thread, pumped by `update`.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mp/lobby_msg.h"
#include "mp/mp_lobby_model.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"

namespace qv7mp {

inline constexpr std::size_t kChatLinesMax = 50;
inline constexpr std::uint64_t kLobbySilenceMs = 15000;
inline constexpr std::uint64_t kLobbyKeepAliveMs = 2000;
inline constexpr std::uint64_t kLobbySessionWaitMs = 3000;
// Refused players remembered for announcing each refusal once, and addresses remembered for
// answering them at most once a second: bounded, so strangers cannot grow them.
inline constexpr std::size_t kRefusalMemory = 256;
inline constexpr std::uint64_t kRefusalAnswerMs = 1000;
inline constexpr int kSessionCountryCount = 9;

using SlotPeers = std::vector<std::pair<std::int32_t, std::uint64_t>>;

class LobbyBase {
 public:
  virtual ~LobbyBase() = default;

  MpLobbyModel model;
  std::deque<ChatLine> chat;  // oldest first, at most 50
  std::int32_t local_slot = -1;
  bool session_built = false;
  MpSessionConfig session;
  std::uint32_t revision = 0;
  std::string game_name;

  void add_chat(const ChatLine& line);
  void system_line(const std::string& text);
  void build_session(bool is_host, const SlotPeers& peers);
};

class LobbyHost : public LobbyBase {
 public:
  // The global-channel id of the newest body taken for one part of a seat. The channel resends
  // a body until it is acknowledged, so a copy of an older request can arrive after a newer
  // one: that copy is stale for every part the newer one decided.
  struct RequestOrder {
    bool heard = false;
    std::uint32_t id = 0;
    // Not older than the newest taken (ids compared modulo 2^32); a copy of that same body
    // again says the same.
    bool current(std::uint32_t body_id) const { return !heard || static_cast<std::int32_t>(body_id - id) >= 0; }
    void take(std::uint32_t body_id) {
      heard = true;
      id = body_id;
    }
  };

  struct Peer {
    std::int32_t slot = 0;
    std::uint64_t last_heard = 0;
    std::uint64_t last_ping = 0;
    std::uint64_t away_until = 0;  // 0: present
    std::uint64_t player_id = 0;   // from its Join: one player id holds one seat
    // Each part of the seat follows the newest request that carries it: the country, colour,
    // team and start the newest SlotRequest; the has-the-map flag the newest Ready; the ready
    // flag the newest of both (a SlotRequest clears it).
    RequestOrder seat;
    RequestOrder map;
    RequestOrder ready;
  };

  LobbyHost(MpNet& net, const MpIdentity& identity, const MpLobbyModel& initial);

  std::function<void(const std::string&)> log;  // may be empty
  LobbyChannel channel;
  MpIdentity identity;
  std::map<std::uint64_t, Peer> peers;  // ascending peer id
  std::deque<std::uint64_t> platform_told;                      // at most 256, oldest first
  std::deque<std::pair<std::uint64_t, RejectReason>> refusals_told;  // at most 256, oldest first
  std::deque<std::pair<std::uint64_t, std::uint64_t>> refusals_answered;  // (peer, time), at most 256
  bool dirty = false;
  bool started = false;
  std::uint64_t now = 0;
  std::uint64_t start_time = 0;

  void update(std::uint64_t now_ms);
  void set_slot(int slot, int country, int color, int team, int start);
  void set_slot_kind(int slot, SlotKind kind, int difficulty);
  void set_options(const MpOptions& options);
  bool set_map(const MpMap& map);
  void set_mode(int mode, bool computers_allowed, bool teams_allowed);
  void kick(int slot);
  // The host says something (the chat list itself is the member `chat`).
  void say(const std::string& text);
  StartCheck start(std::uint32_t seed);
  void close();
  void away(bool back, std::uint16_t seconds);
  void resume(std::uint64_t now_ms);
  void changed(bool unready);
  std::uint64_t peer_of_slot(int slot) const;

  // `id` is the body's global-channel message id (see LobbyChannel::In).
  void handle(std::uint64_t peer, const Body& body, std::uint64_t now_ms, std::uint32_t id = 0);
  void send_options(std::uint64_t peer, std::uint64_t now_ms);
  void broadcast_options(std::uint64_t now_ms);
  void drop_peer(std::uint64_t peer, const std::string& suffix);

 private:
  void handle_join(std::uint64_t peer, const Body& body, std::uint64_t now_ms);
  void refuse(std::uint64_t peer, const JoinMsg& join, RejectReason reason);
  void say_log(const std::string& text);
  void unready_clients();
  void send_all(const Body& body, bool reliable);
  bool excused(const Peer& p) const { return p.away_until > now; }
  std::string slot_name(int slot) const;
};

}  // namespace qv7mp
