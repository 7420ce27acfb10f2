// The lockstep session's frame loop: synchronisation, frame packets in and out, the gate and
// the execution of each frame's events.
#include "net/lockstep.h"

#include <algorithm>
#include <cstring>

namespace qv7::net {

namespace cx = codec_format;

// Steps a match one frame at a time: begin_frame, then poll until it no longer returns kStall,
// then end_frame. begin_frame stores the checksum and either starts the handshake or sends the
// queued local events; poll takes in peers' packets until gate_open allows the frame, then
// execute_dolist turns the due events into exec_. Local events move from out_ into due_ when sent
// and received events join them there, so both run by the same path. Players are walked by
// ascending id, and timing and checksum events are handled during that walk.
LockstepSession::LockstepSession(NetManager& manager, LockstepConfig c)
    : manager_(manager),
      self_id_(c.self_id),
      players_(std::move(c.players)),
      mode_(c.mode),
      protocol_(c.protocol),
      p0_enabled_(c.p0_enabled),
      p0_cap_(c.p0_cap),
      timing_master_(c.timing_master),
      master_id_(c.master_id),
      game_speed_(c.game_speed),
      ahead_pad_(c.ahead_pad),
      late_start_(c.late_start),
      start_frame_(c.start_frame),
      check_from_(c.check_from),
      encoder_(c.p0_events != 0 || c.p0_enabled != 0),
      decoder_(c.p0_events != 0 ? true : c.p0_enabled != 0) {
  frame_ = start_frame_;
  max_ahead_ = c.max_ahead;
  fsr_ = static_cast<std::int32_t>(c.frame_send_rate);
  latency_fudge_ = c.latency_fudge;
  pending_max_ahead_ = c.pending_max_ahead;
  pending_fps_ = c.pending_fps;
  encoder_.reset();
  decoder_.reset();
  for (int id : players_) {
    if (id != self_id_) peers_.try_emplace(id);
  }
  player_count_ = static_cast<int>(peers_.size()) + 1;
  if (std::find(players_.begin(), players_.end(), self_id_) == players_.end()) players_.push_back(self_id_);
  // execute_dolist walks this list, so its order is part of keeping the peers in step: {3, 1, 3}
  // with local id 2 becomes {1, 2, 3}, whatever order the ids came in.
  std::sort(players_.begin(), players_.end());
  players_.erase(std::unique(players_.begin(), players_.end()), players_.end());
  sync_frame_ = static_cast<std::int32_t>(frame_);
}

std::uint32_t LockstepSession::packet_frame() const {
  return stamp_frame(frame_, max_ahead_, static_cast<std::uint32_t>(fsr_), protocol_);
}

// Under protocol 2 with a rate of 5, frames 10 and 15 send and execute events while 11 to 14 do
// neither; a rate of 0 or another protocol makes each frame a boundary.
bool LockstepSession::fsr_boundary() const {
  return !(protocol_ == 2 && fsr_ != 0 && frame_ % static_cast<std::uint32_t>(fsr_) != 0);
}

void LockstepSession::sync_reset() {
  for (auto& [id, p] : peers_) {
    // -1 marks a peer not heard from yet; process_packet uses it to report the first packet once.
    p.last_frame = -1;
    p.declared = 0;
    p.received = 0;
    p.rtt = 20;
    p.last_heard = 0;
  }
  sync_frame_ = static_cast<std::int32_t>(frame_);
  sent_events_ = 0;
  crc_ring_.fill(0);
  // The synchronisation frame's own checksum stays: its frame packet carries it and the peers
  // compare it like any other.
  crc_ring_[frame_ % 256] = crc_;
  // Group references depend on what earlier packets left in the caches, so both directions start
  // empty together with the event counts.
  encoder_.reset();
  decoder_.reset();
  // Needs crc_ to hold the current frame's checksum, which begin_frame sets before the call.
  session_key_ = late_start_ ? 0 : crc_;
}

void LockstepSession::start_waiting(std::uint32_t now) {
  const WaitTimeouts t = wait_timeouts(mode_);
  last_sync_sent_ = wait_start_ = now;
  phase_ = kWaiting;
  sync_interval_ = 180;
  give_up_after_ = t.give_up;
  slow_after_ = std::max(static_cast<std::int32_t>(3 * manager_.response_time()), t.slow_floor);
}

void LockstepSession::begin_frame(std::uint32_t crc) {
  // The previous frame's items are discarded here, so a caller must have used exec() by now.
  exec_.clear();
  const std::uint32_t ms = manager_.now_ms();
  if (have_last_begin_) {
    frame_time_sum_ += ms - last_begin_ms_;
    ++frame_time_count_;
  }
  last_begin_ms_ = ms;
  have_last_begin_ = true;
  status_ = kRun;
  waiting_long_ = false;
  stall_noted_ = false;
  if (p0_enabled_) protocol_zero_send();
  crc_ = crc;
  crc_ring_[frame_ % 256] = crc;
  const WaitTimeouts t = wait_timeouts(mode_);
  const std::uint32_t now = now_ticks();
  // On a handshake frame the frame packets wait until poll has heard from the peers, so this
  // branch sends the synchronisation packet and returns. The reset comes first because that packet
  // carries the new session key.
  if (frame_ == 0 || (late_start_ && frame_ == start_frame_)) {
    sync_reset();
    send_framesync();
    initial_ = true;
    peers_heard_ = 0;
    phase_ = kSyncing;
    last_sync_sent_ = wait_start_ = now;
    sync_interval_ = t.sync_interval;
    slow_after_ = t.slow_threshold;
    give_up_after_ = t.give_up;
    return;
  }
  initial_ = false;
  if (frame_ % 128 == 0) {
    set_channel_timing(fudged(manager_.response_time()));
    report_process_time();
  }
  master_timing();
  if (!fsr_boundary()) {
    manager_.service();
    phase_ = kNoEvents;
    return;
  }
  send_packets();
  start_waiting(now);
}

std::int64_t LockstepSession::lowest_frame() const {
  // Without peers the result stays 1000 frames ahead and holds nothing back.
  std::int64_t lowest = static_cast<std::int64_t>(frame_) + 1000;
  for (const auto& [id, p] : peers_) lowest = std::min<std::int64_t>(lowest, p.last_frame);
  return lowest;
}

bool LockstepSession::gate_open() const {
  if (player_count_ == 1) return true;
  for (const auto& [id, p] : peers_) {
    if (p.missing_events()) return false;
  }
  // If the slowest peer has reported frame 20 and max-ahead is 10, frames up to 29 may run and
  // frame 30 waits for a later report.
  return static_cast<std::int64_t>(frame_) < lowest_frame() + max_ahead_;
}

int LockstepSession::poll() {
  // Errors are sticky: once stored, the status is returned unchanged until begin_frame resets it.
  // kStall is not stored, so a stalled frame is tried again.
  if (status_ != kRun) return status_;
  if (phase_ == kIdle || phase_ == kExecuted || phase_ == kNoEvents) return kRun;
  for (;;) {
    const std::uint32_t now = now_ticks();
    if (static_cast<std::int32_t>(now - last_sync_sent_) >= sync_interval_) {
      send_framesync();
      last_sync_sent_ = now;
    }
    manager_.service();
    const auto waited = static_cast<std::int32_t>(now - wait_start_);
    if (waited >= slow_after_) waiting_long_ = true;
    if (waited >= give_up_after_) {
      // A handshake that runs out of time ends with kTimeout; in a running match the slowest peer
      // is dropped instead and the clocks restart, giving the remaining peers the full wait again.
      if (initial_) {
        status_ = kTimeout;
        return status_;
      }
      const int slow = slowest_peer();
      if (slow >= 0) destroy_connection(slow, true);
      last_sync_sent_ = wait_start_ = now;
      waiting_long_ = false;
    }
    const int r = receive_some();
    if (r == kMismatch || r == kFailed) {
      status_ = r;
      return r;
    }
    if (phase_ == kSyncing) {
      if (peers_heard_ < manager_.connection_count()) return kStall;
      // Replaces whatever the handshake packets reported, so the gate counts from frame 0 until
      // later packets raise it.
      for (auto& [id, p] : peers_) p.last_frame = 0;
      master_timing();
      if (!fsr_boundary()) {
        manager_.service();
        phase_ = kNoEvents;
        return kRun;
      }
      send_packets();
      if (frame_ == 0) {
        phase_ = kNoEvents;
        return kRun;
      }
      start_waiting(now);
      // From here a timeout drops a peer instead of ending the session; the next loop pass tries
      // the gate in this same call.
      initial_ = false;
      continue;
    }
    if (!gate_open()) {
      // Counted once per frame however often poll is called; missing events take precedence over a
      // lagging frame.
      if (!stall_noted_) {
        stall_noted_ = true;
        const bool missing = std::any_of(peers_.begin(), peers_.end(),
                                         [](const auto& kv) { return kv.second.missing_events(); });
        ++(missing ? counters_.stalled_for_events : counters_.stalled_for_frame);
      }
      return kStall;
    }
    if (!execute_dolist()) {
      status_ = kOutOfSync;
      return status_;
    }
    phase_ = kExecuted;
    return kRun;
  }
}

void LockstepSession::end_frame() {
  if (phase_ == kExecuted) {
    // Removal is from the front only: an event still waiting for a later frame keeps executed ones
    // behind it in the queue, where the kExecuted flag stops a second run.
    while (!due_.empty() && ((due_.front().flags & event_format::kExecuted) || due_.front().frame < frame_)) {
      due_.pop_front();
    }
  }
  phase_ = kIdle;
  ++frame_;
}

bool LockstepSession::queue_local(const Event& e) {
  if (out_.size() >= kOutLimit) return false;
  out_.push_back(e);
  out_.back().player = static_cast<std::uint8_t>(self_id_);
  return true;
}

// Unlike queue_local, this keeps the player id already in the event.
bool LockstepSession::add_to_outlist(const Event& e) {
  if (out_.size() >= kOutLimit) return false;
  out_.push_back(e);
  return true;
}

int LockstepSession::receive_some() {
  for (int i = 0; i < kReceiveBatch; ++i) {
    int player = -1;
    if (!manager_.get_private(recv_bytes_, player)) return 0;
    const int r = process_packet(player, recv_bytes_.data(), recv_bytes_.size());
    if (r == 1) ++peers_heard_;
    if (r == 2 || r == 3) return r;
    manager_.service();
  }
  return 0;
}

// Returns 1 for a peer's first packet since the reset, 2 or 3 with the meaning of kMismatch and
// kFailed, and otherwise 0. A late or reordered packet does not lower the peer's frame or declared
// count.
int LockstepSession::process_packet(int player, const std::uint8_t* bytes, std::size_t length) {
  auto it = peers_.find(player);
  if (it == peers_.end() || length < cx::kHeaderSize) return 0;
  PeerState& peer = it->second;
  FrameHeader h;
  h.read(bytes);
  // The header carries an execution frame; taking off the delay gives the frame credited to the
  // peer: 30 with delay 10 reports 20.
  const std::int64_t reported = static_cast<std::int64_t>(h.frame) - h.delay;
  if (static_cast<std::int8_t>(h.player) != player ||
      reported > static_cast<std::int64_t>(frame_) + kFrameWindow) {
    ++counters_.packets_rejected;
    return 0;
  }
  bool first = false;
  if (reported > peer.last_frame) {
    first = peer.last_frame == -1;
    peer.last_frame = static_cast<std::int32_t>(reported);
  }
  // Serial comparison across the 16-bit wrap: 65534 followed by 2 is a step of 4 and is taken,
  // while an older count gives a negative step.
  if (static_cast<std::int16_t>(static_cast<std::uint16_t>(h.count - peer.declared)) > 0) peer.declared = h.count;
  peer.last_heard = now_ticks();
  if (h.kind == EV_FRAMESYNC) {
    if (h.crc != session_key_) return kMismatch;
    peer.rtt = static_cast<std::int32_t>(now_ticks() - sync_sent_at_);
    return first ? 1 : 0;
  }
  scratch_events_.clear();
  const int room = static_cast<int>(kDueLimit - std::min(due_.size(), kDueLimit));
  const int n = protocol_ == 0 ? decode_raw_events(bytes, length, scratch_events_, room)
                               : decoder_.extract(bytes, length, scratch_events_, room);
  if (n < 0) return kFailed;
  bool own_seen = h.kind != EV_FRAMEINFO;
  for (Event& e : scratch_events_) {
    // The first EV_FRAMEINFO stands for the packet's own header; it goes into due_ for the
    // checksum comparison but stays out of the received count.
    const bool own = !own_seen && e.type == EV_FRAMEINFO;
    if (own) own_seen = true;
    // An event belongs to the player whose packet carried it; anything else is dropped.
    if (e.player != static_cast<std::uint8_t>(player) ||
        static_cast<std::int64_t>(e.frame) > static_cast<std::int64_t>(frame_) + kFrameWindow) {
      ++counters_.events_rejected;
      continue;
    }
    due_.push_back(std::move(e));
    if (!own) ++peer.received;
  }
  return first ? 1 : 0;
}

void LockstepSession::write_header(std::uint8_t kind, std::uint32_t crc, std::uint32_t frame, std::uint8_t delay) {
  FrameHeader h;
  h.kind = kind;
  h.player = static_cast<std::uint8_t>(self_id_);
  h.frame = frame;
  h.crc = crc;
  h.count = static_cast<std::uint16_t>(sent_events_);
  h.delay = delay;
  h.write(packet_.data());
}

void LockstepSession::send_framesync() {
  write_header(EV_FRAMESYNC, session_key_, packet_frame(), static_cast<std::uint8_t>(max_ahead_));
  manager_.send_private(packet_.data(), cx::kHeaderSize, false, -1);
  ++counters_.packets_sent;
  sync_sent_at_ = now_ticks();
}

void LockstepSession::send_packets() {
  const std::size_t due_room = 8192 - std::min<std::size_t>(due_.size(), 8192);
  // Leaves the other half of due_ for what peers send: with 8190 events due and 5 queued, 2 go out
  // now.
  std::size_t budget = std::min(out_.size(), due_room);
  const std::uint32_t base = sent_events_;
  std::uint32_t total = 0;
  bool want_ack = budget > 0 && !out_.empty() && player_count_ != 1;
  const std::uint32_t pframe = packet_frame();
  for (;;) {
    sent_events_ = base;
    write_header(EV_FRAMEINFO, crc_, pframe, static_cast<std::uint8_t>(max_ahead_));
    scratch_events_.clear();
    const std::size_t room = kDueLimit - std::min(due_.size(), kDueLimit);
    int n = 0;
    std::size_t len = 0;
    if (protocol_ == 0) {
      // The header sits in the first raw event slot here, so the rest of that slot is cleared and
      // the events start after it.
      std::memset(packet_.data() + cx::kHeaderSize, 0, event_format::kRawSize - cx::kHeaderSize);
      len = encode_raw_events(out_, packet_.data(), packet_.size(), event_format::kRawSize,
                              static_cast<int>(budget), pframe, static_cast<std::int8_t>(self_id_),
                              scratch_events_, room, n);
    } else {
      len = encoder_.add_compressed(out_, packet_.data(), packet_.size(), cx::kHeaderSize,
                                    static_cast<int>(budget), pframe, static_cast<std::int8_t>(self_id_), frame_,
                                    scratch_events_, room, n);
    }
    for (Event& e : scratch_events_) due_.push_back(std::move(e));
    // Sent even without events, since the header tells peers how far this player has come.
    manager_.send_private(packet_.data(), len, n > 0 || want_ack, -1);
    ++counters_.packets_sent;
    manager_.service();
    total += static_cast<std::uint32_t>(n);
    // Stopping at n == 0 matters when the queue cannot be written: the loop would otherwise send
    // bare headers without end.
    if (out_.empty() || budget == static_cast<std::size_t>(n) || n == 0) break;
    budget -= static_cast<std::size_t>(n);
    want_ack = !out_.empty() && player_count_ != 1;
  }
  sent_events_ = base + total;
}

bool LockstepSession::checks_on() const {
  if (check_from_ >= 0) return frame_ >= static_cast<std::uint32_t>(check_from_);
  // sync_reset emptied the checksum ring, so by default comparison starts once 256 frames have
  // filled it.
  return static_cast<std::int64_t>(frame_) >= static_cast<std::int64_t>(sync_frame_) + 256;
}

bool LockstepSession::execute_dolist() {
  // The window excludes both ends: from 100 until 120 moves an event at 110 to 120 and leaves
  // those at 100 and 120 alone. Frame headers are not moved, as their checksum belongs to the
  // frame they name.
  if (repair_from_ != 0 || repair_until_ != 0) {
    for (Event& e : due_) {
      const auto f = static_cast<std::int64_t>(e.frame);
      if (e.type != EV_FRAMEINFO && f > repair_from_ && f < repair_until_) {
        e.frame = static_cast<std::uint32_t>(repair_until_);
        ++counters_.postponed;
      }
    }
  }
  std::vector<Event> missions;
  for (int p : players_) {
    // A removed peer's events never run: what it sent last may have been stamped on its way
    // out, for a frame it never played (its checksum there is no checksum of that frame), and
    // end_frame clears them once their frame has passed.
    if (p != self_id_ && peers_.find(p) == peers_.end()) continue;
    missions.clear();
    for (Event& e : due_) {
      if (e.player != static_cast<std::uint8_t>(p) || e.frame > frame_ || (e.flags & event_format::kExecuted)) continue;
      e.flags |= event_format::kExecuted;
      if (e.frame < frame_) {
        if (e.type != EV_FRAMEINFO) ++counters_.late_dropped;
        continue;
      }
      switch (e.type) {
        case EV_MEGAMISSION:
          // Held back and appended after the player's other events; beyond 256 per player and
          // frame they are dropped.
          if (missions.size() < kMissionLimit) missions.push_back(e);
          break;
        case EV_OPTIONS:
        case EV_PAGEUSER:
          if (p == self_id_) exec_.push_back(ExecItem{e});
          break;
        case EV_EXIT:
          exec_.push_back(ExecItem{e});
          if (p != self_id_) destroy_connection(p, false);
          break;
        case EV_RESPONSE_TIME:
        case EV_TIMING:
        case EV_LATENCYFUDGE:
          // These run at once rather than through exec_; with a negative master id any player's
          // timing event is taken.
          if (master_id_ >= 0 && p != master_id_) {
            ++counters_.events_rejected;
          } else {
            execute_net_event(e);
          }
          break;
        case EV_PROCESS_TIME:
        case EV_RESPONSETIME2:
          execute_net_event(e);
          break;
        case EV_FRAMEINFO: {
          if (!checks_on()) break;
          const ev::FrameInfo fi = ev::get_frame_info(e);
          // A header for frame 30 with delay 10 checks frame 20. The ring reaches back 256 frames,
          // so frame 300 is found in entry 44.
          const std::uint32_t compared = e.frame - fi.delay;
          const std::uint32_t own = crc_ring_[compared % 256];
          if (own != fi.crc) {
            // Returns in the middle of the walk, which leaves exec_ incomplete.
            desync_ = DesyncRecord{p, compared, own, fi.crc};
            return false;
          }
          break;
        }
        default:
          exec_.push_back(ExecItem{e});
          break;
      }
    }
    for (Event& m : missions) exec_.push_back(ExecItem{std::move(m)});
  }
  return true;
}

}  // namespace qv7::net
