// A joining player's side of a network lobby: knocks at the host with Join until accepted or
// refused, rebuilds the host's model from the options chunks, finds its own slot in it, reports
// its ready and has-the-map flags, forwards slot requests and chat, follows the host's away
// notices, notices a lost host, and at the host's Start builds the same session as the host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mp/lobby_host.h"

namespace qv7mp {

enum class ClientState : std::uint8_t { Joining = 0, Joined = 1, Ended = 2, Failed = 3, InGame = 4 };

inline constexpr int kJoinTriesMax = 15;
inline constexpr std::uint64_t kJoinRetryMs = 1000;

class LobbyClient : public LobbyBase {
 public:
  LobbyClient(MpNet& net, std::uint64_t host_peer, const MpIdentity& identity);

  std::function<bool(const MpMap&)> map_check;  // may be empty: the client claims the map
  LobbyChannel channel;
  std::uint64_t host_peer = 0;
  MpIdentity identity;
  ClientState state = ClientState::Joining;
  RejectReason reason = RejectReason::None;
  std::string error;
  bool ready = false;
  bool has_map = true;
  std::uint64_t now = 0;
  std::uint64_t join_sent = 0;
  std::uint64_t last_heard = 0;
  std::uint64_t last_ping = 0;
  std::uint64_t host_away_until = 0;
  std::int32_t join_tries = 0;
  std::uint32_t pending_revision = 0;
  std::vector<std::string> chunks;
  std::vector<bool> got;
  std::uint32_t start_revision = 0;
  std::uint32_t start_seed = 0;
  bool start_pending = false;
  SlotPeers start_peers;

  void update(std::uint64_t now_ms);
  void request_slot(int country, int color, int team, int start);
  void set_ready(bool on);
  void send_ready(std::uint64_t now_ms);
  // The player says something (the chat list itself is the member `chat`).
  void say(const std::string& text);
  void leave();
  void away(bool back, std::uint16_t seconds);
  void resume(std::uint64_t now_ms);
  void rebind_slot();

  void handle(const Body& body, std::uint64_t now_ms);

 private:
  void take_chunk(const Body& body);
  void report_map();
  void apply_start();
  void lost(const char* line);
  bool host_away() const { return host_away_until > now; }
};

}  // namespace qv7mp
