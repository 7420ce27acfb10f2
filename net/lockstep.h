// The lockstep session: keeps the Worlds of all players of a network match in step. Local
// orders are stamped for a later frame and sent inside frame packets to every peer; a frame
// runs only when no peer's events for it can still be missing; every packet carries the
// sender's checksum, compared by every peer at the same frame. Timing (max-ahead, send rate,
// frame rate) changes only through timing events that every peer executes at one frame.
// All times are network ticks: the manager's milliseconds / 16.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "net/event.h"
#include "net/event_codec.h"
#include "net/net_manager.h"

namespace qv7::net {

using GameMode = std::int32_t;

// Describes a session's settings, its record of each peer and the session object that sends,
// receives and executes events. The configuration is taken by value at construction, and settings
// such as max_ahead and frame_send_rate go into members of their own. The public calls share one
// set of queues: out_ for local events not yet sent, due_ for events waiting for their frame, and
// exec_ for the result of the current frame. A caller reads exec() after poll returns kRun and
// before the next begin_frame.
struct LockstepConfig {
  GameMode mode = 3;
  std::int32_t protocol = 2;
  std::uint8_t p0_enabled = 0;
  std::uint8_t p0_cap = 255;
  std::uint8_t p0_events = 0;
  std::int32_t self_id = 0;
  std::vector<std::int32_t> players;
  std::uint8_t timing_master = 0;
  // A negative id accepts timing events from any player; otherwise execute_dolist counts those of
  // others as rejected.
  std::int32_t master_id = -1;
  std::uint32_t max_ahead = 10;
  std::uint32_t frame_send_rate = 5;
  std::int32_t game_speed = 0;
  std::uint8_t ahead_pad = 0;
  std::int32_t latency_fudge = 0;
  std::uint32_t pending_max_ahead = 0;
  std::uint32_t pending_fps = 0;
  // Makes start_frame a handshake frame and sets the session key to 0 instead of the checksum
  // there.
  std::uint8_t late_start = 0;
  std::uint32_t start_frame = 0;
  // A negative value starts checksum comparison 256 frames after the last synchronisation; 0 or
  // more names the first frame to compare.
  std::int32_t check_from = -1;
};

struct PeerState {
  std::int32_t last_frame = -1;
  std::uint16_t declared = 0;  // the peer's 16-bit event count: compared as a serial number
  std::uint32_t received = 0;
  std::int32_t rtt = 20;
  std::uint32_t last_heard = 0;
  std::int32_t process_time = -1;

  // Whether events the peer declared have not all arrived (16-bit serial comparison).
  bool missing_events() const {
    // Declared 3 against received 65534 gives 5, so events are missing; a received count ahead of
    // the declared one gives a negative result and counts as complete.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(declared - static_cast<std::uint16_t>(received))) > 0;
  }
};

struct ExecItem {
  Event event;
};

// The handshake uses sync_interval and slow_threshold; later waits use a fixed interval of 180 and
// slow_floor as the least value of slow_after_. give_up serves both.
struct WaitTimeouts {
  std::int32_t sync_interval;
  std::int32_t slow_threshold;
  std::int32_t slow_floor;
  std::int32_t give_up;
};

WaitTimeouts wait_timeouts(GameMode mode);

inline constexpr std::array<std::uint8_t, 10> kP0MaxAhead = {1, 4, 6, 12, 16, 20, 24, 28, 32, 36};
std::uint8_t p0_class_of(std::uint8_t response_time);

// Names the frame whose checksums differed, which lies the header's delay before the frame being
// executed.
struct DesyncRecord {
  std::int32_t player = -1;
  std::uint32_t frame = 0;
  std::uint32_t own_crc = 0;
  std::uint32_t peer_crc = 0;
};

// The two stall counters together rise at most once per frame, and late_dropped leaves out frame
// headers.
struct LockstepCounters {
  std::int32_t stalled_for_frame = 0;
  std::int32_t stalled_for_events = 0;
  std::int32_t packets_sent = 0;
  std::int32_t late_dropped = 0;
  std::int32_t postponed = 0;
  std::int32_t packets_rejected = 0;
  std::int32_t events_rejected = 0;
};

class LockstepSession {
 public:
  // kSyncing waits for peers to be heard and kWaiting for the gate; in the other three phases poll
  // has nothing left to do.
  enum Phase : int { kIdle = 0, kSyncing = 1, kWaiting = 2, kExecuted = 3, kNoEvents = 4 };
  // kMismatch and kFailed match the codes process_packet and receive_some return, but the 1 from
  // process_packet means a first packet, not kStall.
  enum Status : int { kRun = 0, kStall = 1, kMismatch = 2, kFailed = 3, kTimeout = 4, kOutOfSync = 5 };
  static constexpr std::size_t kOutLimit = 128;
  static constexpr std::size_t kDueLimit = 16384;
  static constexpr std::size_t kMissionLimit = 256;
  static constexpr int kReceiveBatch = 64;
  // Packets and events naming a frame further ahead than this are rejected, which bounds how long
  // a received event can wait in due_.
  static constexpr std::uint32_t kFrameWindow = 1024;

  using RemovedFn = std::function<void(int player, bool announced)>;

  LockstepSession(NetManager& manager, LockstepConfig config);

  void begin_frame(std::uint32_t crc);
  int poll();
  void end_frame();
  bool queue_local(const Event& e);
  bool add_to_outlist(const Event& e);
  int receive_some();
  int process_packet(int player, const std::uint8_t* bytes, std::size_t length);
  void send_packets();
  void send_framesync();
  bool execute_dolist();
  void execute_net_event(const Event& e);
  bool gate_open() const;

  // Timing, removal and exit.
  void master_timing();
  void protocol_zero_send();
  void protocol_zero_handle(const Event& e);
  void note_process_time(double ms);
  void set_process_time_sample(std::uint32_t sum, std::uint32_t count);
  bool fsr_boundary() const;
  int slowest_peer() const;
  std::uint32_t peer_lag_frames() const;
  void kick_slowest();
  void destroy_connection(int player, bool announced);
  void hold_wait();
  void initial_reset();
  void request_exit();
  bool poll_exit();
  void send_test_garbage(int mode);

  void set_on_removed(RemovedFn fn) { on_removed_ = std::move(fn); }
  std::uint32_t frame() const { return frame_; }
  // The checksum fed for a frame of the last 256 (entry frame modulo 256).
  std::uint32_t crc_at(std::uint32_t frame) const { return crc_ring_[frame % crc_ring_.size()]; }
  const std::vector<ExecItem>& exec() const { return exec_; }
  int phase() const { return phase_; }
  bool waiting_long() const { return waiting_long_; }
  const DesyncRecord& desync() const { return desync_; }
  const LockstepCounters& counters() const { return counters_; }
  std::uint32_t max_ahead() const { return max_ahead_; }
  std::int32_t frame_send_rate() const { return fsr_; }
  std::uint32_t fps() const { return fps_; }
  std::uint32_t max_ahead_peak() const { return max_ahead_peak_; }
  std::int32_t latency_fudge() const { return latency_fudge_; }
  const std::map<int, PeerState>& peers() const { return peers_; }
  bool has_peer(int player) const { return peers_.count(player) != 0; }
  int player_count() const { return player_count_; }
  std::size_t out_size() const { return out_.size(); }
  std::size_t due_size() const { return due_.size(); }
  std::uint32_t session_key() const { return session_key_; }
  std::int32_t sync_interval() const { return sync_interval_; }
  std::int32_t slow_after() const { return slow_after_; }
  std::int32_t give_up_after() const { return give_up_after_; }
  std::int32_t repair_from() const { return repair_from_; }
  std::int32_t repair_until() const { return repair_until_; }

 private:
  std::uint32_t now_ticks() const { return manager_.now_ms() / 16; }
  std::uint32_t packet_frame() const;
  void sync_reset();
  void set_channel_timing(std::uint32_t rt);
  std::uint32_t fudged(std::uint32_t rt) const;
  void report_process_time();
  void start_waiting(std::uint32_t now);
  std::int64_t lowest_frame() const;
  void write_header(std::uint8_t kind, std::uint32_t crc, std::uint32_t frame, std::uint8_t delay);
  bool checks_on() const;

  RemovedFn on_removed_;
  NetManager& manager_;
  std::int32_t self_id_;
  // Sorted, without duplicates and including the local player. A removed peer may stay listed, so
  // execute_dolist also checks peers_.
  std::vector<std::int32_t> players_;
  GameMode mode_;
  std::int32_t protocol_;
  std::uint8_t p0_enabled_;
  std::uint8_t p0_cap_;
  std::uint8_t timing_master_;
  std::int32_t master_id_;
  std::int32_t game_speed_;
  std::uint8_t ahead_pad_;
  std::uint8_t late_start_;
  std::uint32_t start_frame_;
  std::int32_t check_from_;
  // Encoder and decoder remember groups that must match the peers' memory, so sync_reset clears
  // both.
  EventEncoder encoder_;
  EventDecoder decoder_;
  std::deque<Event> out_;
  // Kept in order of arrival, not of frame; execute_dolist therefore scans the whole queue for
  // each player.
  std::deque<Event> due_;
  std::map<int, PeerState> peers_;
  // Counts the local player, so 1 means no peers and an open gate.
  int player_count_ = 1;
  std::vector<ExecItem> exec_;
  std::uint32_t frame_ = 0;
  std::uint32_t max_ahead_ = 0;
  std::int32_t fsr_ = 0;
  std::uint32_t fps_ = 30;
  std::uint32_t max_ahead_peak_ = 0;
  std::int32_t latency_fudge_ = 0;
  std::uint32_t pending_max_ahead_ = 0;
  std::uint32_t pending_fps_ = 0;
  std::uint32_t crc_ = 0;
  // Indexed by frame modulo 256, so a new checksum overwrites the one from 256 frames before.
  std::array<std::uint32_t, 256> crc_ring_{};
  std::uint32_t session_key_ = 0;
  // Runs on past 65535; headers carry its low 16 bits.
  std::uint32_t sent_events_ = 0;
  // Both ends at 0 mean that no repair window is set.
  std::int32_t repair_from_ = 0;
  std::int32_t repair_until_ = 0;
  std::int32_t sync_frame_ = 0;
  std::int32_t own_process_time_ = -1;
  int phase_ = kIdle;
  int status_ = kRun;
  bool initial_ = false;
  int peers_heard_ = 0;
  std::uint32_t wait_start_ = 0;
  std::uint32_t last_sync_sent_ = 0;
  std::int32_t sync_interval_ = 0;
  std::int32_t slow_after_ = 0;
  std::int32_t give_up_after_ = 0;
  // Start point for a peer's rtt, which is measured from the latest synchronisation packet sent.
  std::uint32_t sync_sent_at_ = 0;
  bool waiting_long_ = false;
  bool stall_noted_ = false;
  // Frame-time statistics.
  std::uint32_t frame_time_sum_ = 0;
  std::uint32_t frame_time_count_ = 0;
  std::uint32_t last_begin_ms_ = 0;
  // The first begin_frame has no earlier time to subtract, so it adds no sample.
  bool have_last_begin_ = false;
  double explicit_sum_ = 0;
  std::uint32_t explicit_count_ = 0;
  bool explicit_given_ = false;
  // Exit handshake.
  bool exit_started_ = false;
  std::uint32_t exit_start_ = 0;
  std::uint32_t exit_last_sync_ = 0;
  // Protocol zero.
  std::int64_t p0_next_send_ = -1;
  std::array<std::int32_t, 8> p0_value_{};
  std::array<std::uint8_t, 8> p0_class_{};
  std::array<std::uint32_t, 8> p0_frame_{};
  std::int32_t p0_largest_ = 24;
  std::uint8_t p0_highest_ = 0;
  std::uint8_t p0_index_ = 3;
  DesyncRecord desync_;
  LockstepCounters counters_;
  std::array<std::uint8_t, codec_format::kPacketCapacity> packet_{};
  // Shared by process_packet and send_packets; each clears it before filling it, so neither may
  // run inside the other's loop.
  std::vector<Event> scratch_events_;
  std::vector<std::uint8_t> recv_bytes_;
};

}  // namespace qv7::net
