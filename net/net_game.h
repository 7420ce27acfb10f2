// The network game: the face of the netcode that a running match sees. It turns the local
// player's Commands into lockstep events, steps one logic frame at a time and hands back the
// Commands every player executes at that frame, carries chat, beacons and away notices over
// the global channel, removes players and runs the exit handshake.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands/command.h"
#include "net/global_msg.h"
#include "net/lockstep.h"

namespace qv7::net {

struct NetPeer {
  std::int32_t player = -1;
  PeerAddr addr;
  std::string name;  // the lobby's name for the player; chat shows it instead of the packet's
};

// Filled by the lobby from the match's hand-over, so that every peer runs with the same
// values whatever its own settings say.
struct NetGameConfig {
  std::int32_t self_id = 0;
  std::vector<std::int32_t> players;
  std::vector<NetPeer> peers;
  std::uint8_t timing_master = 0;
  std::int32_t host_id = -1;
  GameMode mode = 3;
  std::int32_t frame_send_rate = 5;
  std::int32_t max_ahead = 10;
  std::int32_t game_speed = 0;
  std::int32_t hash_every = 1;
  std::int32_t check_from = -1;
  std::int32_t hold_ms = 0;
};

// The frame send rate and max-ahead a session may run with: the ranges a timing event is
// clamped to, and max-ahead a multiple of the rate so that a packet frame minus its delay is
// the frame whose checksum it carries.
std::pair<std::uint32_t, std::uint32_t> net_clamped_timing(std::int32_t frame_send_rate, std::int32_t max_ahead);

// Frames between checksums when the full sync hash is on or off: 15 and 1.
std::int32_t net_default_hash_every(bool full_hash);

class NetGame {
 public:
  enum class Step : int { Run = 0, Stall = 1, OutOfSync = 2, ScenarioMismatch = 3, Timeout = 4, Failed = 5 };
  using CrcProvider = std::function<std::uint32_t()>;
  // Events of an order that did not fit the session's send queue wait here for the next
  // frames, up to this many.
  static constexpr std::size_t kBacklogLimit = 4096;

  NetGame(NetManager& manager, NetGameConfig config);

  bool issue(const qv7engine::Command& command);
  Step step(const CrcProvider& provider, std::vector<qv7engine::Command>& out);
  static const char* step_name(Step s);
  static const char* step_name(int s);

  bool removeplayer_allowed(int removed, int issuer) const;
  void request_exit();
  bool poll_exit();
  std::vector<std::pair<int, bool>> take_removed();
  bool is_remote(int player) const;
  void drop_player(int player);
  int house_of(const PeerAddr& addr) const;
  // The player every peer obeys in timing and removals: the host, or the lowest human id.
  int master_id() const { return master_id_; }

  void send_chat(const std::string& name, const std::string& text, std::int32_t value,
                 const std::vector<int>* recipients = nullptr);
  void send_beacon(const BeaconMsg& m);
  void send_away(bool back, std::uint32_t seconds);
  void poll_global(std::vector<NetChat>& chats, std::vector<AwayNotice>& aways, std::vector<BeaconMsg>& beacons);
  void poll_global(std::vector<NetChat>& chats, std::vector<AwayNotice>& aways);

  LockstepSession& session() { return *session_; }
  const LockstepSession& session() const { return *session_; }
  std::int32_t hash_every() const { return hash_every_; }
  std::uint32_t provider_calls() const { return provider_calls_; }
  // The checksum handed to the session with the frame last begun (0 before the first).
  std::uint32_t last_crc() const { return last_crc_; }
  std::int32_t removeplayer_refused() const { return removeplayer_refused_; }
  std::size_t backlog() const { return backlog_.size(); }
  // Whether the exit handshake was asked for already, from the match or from the lobby.
  bool exit_requested() const { return exit_requested_; }
  // The game speed every peer plays at; the match writes it when a speed change executes.
  std::int32_t speed() const { return speed_; }
  void set_speed(std::int32_t speed) { speed_ = speed; }
  std::int32_t self_id() const { return self_id_; }
  std::int32_t host_id() const { return host_id_; }
  GameMode mode() const { return mode_; }
  // Connected players, the local one included.
  int connected_players() const { return session_->player_count(); }

 private:
  const NetPeer* peer_of(int player) const;
  void send_to_peers(const MsgBytes& body, bool want_ack, const std::vector<int>* recipients);
  void feed_backlog();

  NetManager& manager_;
  std::int32_t self_id_;
  std::vector<std::int32_t> players_;
  std::vector<NetPeer> peers_;
  std::int32_t host_id_;
  std::int32_t master_id_;
  std::int32_t hash_every_;
  std::int32_t hold_ms_;
  GameMode mode_;
  std::int32_t speed_ = 0;
  std::unique_ptr<LockstepSession> session_;
  bool frame_begun_ = false;
  bool crc_valid_ = false;
  std::uint32_t last_crc_ = 0;
  std::uint32_t provider_calls_ = 0;
  bool exit_requested_ = false;
  bool hold_started_ = false;
  std::uint32_t hold_start_ = 0;
  std::vector<std::pair<int, bool>> removed_;
  std::int32_t removeplayer_refused_ = 0;
  std::deque<Event> backlog_;
};

}  // namespace qv7::net
