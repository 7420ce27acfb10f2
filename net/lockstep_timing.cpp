// The lockstep session's timing control, protocol zero, removal of peers and the exit
// handshake.
#include "net/lockstep.h"

#include <algorithm>
#include <cstring>

namespace qv7::net {

namespace cx = codec_format;

// Steers how far ahead and how often a lockstep session sends, and winds the session down. Players
// report frame cost and response time as events, and execute_net_event records them. On the timing
// master, master_timing turns these figures into one EV_TIMING event, and the new pace takes
// effect when execute_net_event runs that event. Protocol zero is a second way in:
// protocol_zero_handle leaves pending values that the next master_timing call sends. The rest
// finds and removes slow peers, and poll_exit is meant to be called repeatedly until it returns
// true.
WaitTimeouts wait_timeouts(GameMode mode) {
  if (mode == 1 || mode == 2) return {120, 900, 420, 3600};
  if (mode == 4) return {120, 1800, 720, 7200};
  return {60, 900, 420, 2400};
}

std::uint8_t p0_class_of(std::uint8_t r) {
  if (r <= 4) return 1;
  if (r <= 6) return 2;
  if (r <= 12) return 3;
  if (r <= 16) return 4;
  if (r <= 20) return 5;
  if (r <= 24) return 6;
  if (r <= 28) return 7;
  if (r <= 32) return 8;
  return 9;
}

std::uint32_t LockstepSession::fudged(std::uint32_t rt) const {
  switch (latency_fudge_) {
    case 1: return rt + rt / 2;
    case 2: return 2 * rt;
    case 3: return 3 * rt;
    default: return rt;
  }
}

void LockstepSession::set_channel_timing(std::uint32_t rt) {
  // The last value grows with the response time above a floor: rt 13 gives 119, raised to 120, and
  // rt 20 gives 175.
  manager_.set_timing(ChannelTiming{rt + 10, 0xFFFFFFFFu, std::max<std::uint32_t>(8 * rt + 15, 120)});
}

void LockstepSession::report_process_time() {
  std::uint32_t value = frame_time_count_ ? frame_time_sum_ / frame_time_count_ : 0;
  // Once note_process_time has been called, its samples replace the frame-time average for good; a
  // period that brought none then reports 0.
  if (explicit_given_) {
    const double avg = explicit_count_ ? explicit_sum_ / explicit_count_ : 0.0;
    value = avg >= 65535.0 ? 65535u : static_cast<std::uint32_t>(avg);
    explicit_sum_ = 0;
    explicit_count_ = 0;
  }
  Event e = ev::process_time(self_id_, static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 65535u)));
  add_to_outlist(e);
  frame_time_sum_ = 0;
  frame_time_count_ = 0;
}

void LockstepSession::note_process_time(double ms) {
  explicit_sum_ += std::max(ms, 0.0);
  ++explicit_count_;
  explicit_given_ = true;
}

void LockstepSession::set_process_time_sample(std::uint32_t sum, std::uint32_t count) {
  frame_time_sum_ = sum;
  frame_time_count_ = count;
}

void LockstepSession::master_timing() {
  if (!timing_master_) return;
  if (pending_max_ahead_ == 0 && pending_fps_ == 0 && frame_ % 256 != 0) return;
  if (pending_max_ahead_ != 0 || pending_fps_ != 0) {
    const std::uint8_t rate = p0_enabled_ ? p0_index_ : (pending_fps_ < 31 ? 5 : 10);
    add_to_outlist(ev::timing(self_id_, ev::Timing{static_cast<std::uint16_t>(pending_fps_),
                                                    static_cast<std::uint16_t>(pending_max_ahead_), rate}));
    pending_max_ahead_ = 0;
    pending_fps_ = 0;
    return;
  }
  // -1 marks a process time not reported yet, here for this player and below for each peer. One
  // gap puts the calculation off to the next multiple of 256.
  if ((static_cast<std::uint16_t>(sent_events_) < 5 && !p0_enabled_) || own_process_time_ == -1) return;
  std::int32_t worst = own_process_time_;
  for (const auto& [id, p] : peers_) {
    if (p.process_time == -1) return;
    worst = std::max(worst, p.process_time);
  }
  // The slowest machine sets the pace: 40 ms a frame gives 25 fps. Above 1000 ms the division
  // yields 0, which is raised to 1.
  std::uint32_t fps = worst == 0 ? 60u : static_cast<std::uint32_t>(std::max(1, 1000 / worst));
  const std::uint32_t cap = game_speed_ == 0 ? 60u : game_speed_ == 1 ? 45u
                                                    : static_cast<std::uint32_t>(60 / std::max(game_speed_, 1));
  fps = std::min(fps, cap);
  std::uint32_t rt = 0;
  std::uint32_t rate = 0;
  if (!p0_enabled_) {
    rt = manager_.response_time();
    rate = mode_ == 4 ? (fps > 30 ? 10u : 5u) : static_cast<std::uint32_t>(std::max(fsr_, 0));
  } else {
    rt = static_cast<std::uint32_t>(std::max(p0_largest_, 0));
    rate = p0_index_;
  }
  if (rate == 0) rate = 1;
  std::uint32_t rtf = rt;
  std::uint32_t ahead = 0;
  if (rt != 0) {
    rtf = fudged(rt);
    const std::uint32_t extra = latency_fudge_ == 1 ? 10u : latency_fudge_ == 2 ? 20u : latency_fudge_ == 3 ? 30u : 0u;
    // With rt 12 and fudge level 2, rtf is 24, so at 60 fps this is 24 * 60 / 120 = 12 frames,
    // plus 20 makes 32.
    ahead = rtf * fps / 120 + extra;
  }
  // A rise is limited to one send interval per calculation, while a drop is taken at once: from 20
  // at rate 10, a wanted 57 becomes 30.
  if (ahead > max_ahead_) ahead = std::min(ahead, max_ahead_ + rate);
  // Rounds up to a multiple of rate, then keeps the result between three send intervals and the
  // first multiple at or above 250. At rate 10 that is 30 to 250.
  std::uint32_t a = (ahead + rate - 1) / rate * rate;
  a = std::max(a, 3 * rate);
  a = std::min(a, (rate + 249) / rate * rate);
  add_to_outlist(ev::timing(self_id_, ev::Timing{static_cast<std::uint16_t>(fps),
                                                  static_cast<std::uint16_t>(a + (ahead_pad_ ? 10 : 0)),
                                                  static_cast<std::uint8_t>(rate)}));
  set_channel_timing(rtf);
}

void LockstepSession::execute_net_event(const Event& e) {
  switch (e.type) {
    case EV_RESPONSE_TIME: {
      const std::uint8_t v = ev::get_response_time(e);
      max_ahead_ = v == 0 ? 1u : v;
      break;
    }
    case EV_TIMING: {
      const ev::Timing t = ev::get_timing(e);
      std::uint32_t m = t.max_ahead;
      // Takes off the 10 frames that master_timing adds under ahead_pad_, so 40 in the event runs
      // as 30.
      if (ahead_pad_ && !p0_enabled_) m = static_cast<std::uint16_t>(m - 10);
      m = std::clamp<std::uint32_t>(m, 1, 255);
      const std::uint32_t r = std::clamp<std::uint32_t>(t.frame_send_rate, 1, 30);
      const std::uint32_t f = std::clamp<std::uint32_t>(t.fps, 1, 60);
      // This compares with the old values, so it must come before they are overwritten below. If
      // either value grows, the window runs from the event's frame to the first multiple of r at
      // or after e.frame + m: frame 103 with m 30 and r 10 ends at 140. Otherwise both ends are 0.
      if (m > max_ahead_ || static_cast<std::int64_t>(r) > fsr_) {
        repair_from_ = static_cast<std::int32_t>(e.frame);
        repair_until_ = static_cast<std::int32_t>((e.frame + m + r - 1) / r * r);
      } else {
        repair_from_ = repair_until_ = 0;
      }
      fps_ = f;
      max_ahead_ = m;
      fsr_ = static_cast<std::int32_t>(r);
      max_ahead_peak_ = std::max(max_ahead_peak_, m);
      break;
    }
    case EV_PROCESS_TIME: {
      const std::int32_t v = e.u16(0);
      if (e.player == static_cast<std::uint8_t>(self_id_)) {
        own_process_time_ = v;
      } else if (auto it = peers_.find(e.player); it != peers_.end()) {
        it->second.process_time = v;
      }
      break;
    }
    case EV_LATENCYFUDGE:
      latency_fudge_ = std::clamp(e.i32(0), 0, 3);
      break;
    case EV_RESPONSETIME2:
      protocol_zero_handle(e);
      break;
    default:
      break;
  }
}

void LockstepSession::protocol_zero_send() {
  // Negative means not scheduled yet: the first call only sets the date, 240 frames plus one send
  // interval ahead, and sends nothing.
  if (p0_next_send_ < 0) {
    p0_next_send_ = static_cast<std::int64_t>(frame_) + fsr_ + 240;
    return;
  }
  if (p0_next_send_ >= static_cast<std::int64_t>(frame_)) return;
  const auto r = static_cast<std::uint8_t>(manager_.response_time());
  // The value goes out one higher than measured, so a measured 0 travels as 1;
  // protocol_zero_handle drops a 0.
  const bool queued = add_to_outlist(
      ev::response_time2(self_id_, ev::ResponseTime2{static_cast<std::uint8_t>(r + 1), p0_class_of(r)}));
  // When the queue refuses the event, the date moves by a single frame, so the next frame tries
  // again.
  p0_next_send_ = queued ? static_cast<std::int64_t>(frame_) + 30 : p0_next_send_ + 1;
}

void LockstepSession::protocol_zero_handle(const Event& e) {
  if (!p0_enabled_) return;
  const ev::ResponseTime2 r = ev::get_response_time2(e);
  if (r.response_time == 0) return;
  const std::size_t slot = e.player % 8u;
  p0_value_[slot] = static_cast<std::int8_t>(r.response_time);
  p0_class_[slot] = r.class_index;
  p0_frame_[slot] = e.frame;
  std::int32_t largest = 0;
  std::uint8_t top = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // A report counts for 119 frames after its own: one from frame 100 still counts at 219 and is
    // cleared at 220.
    if (static_cast<std::int64_t>(p0_frame_[i]) + 119 < static_cast<std::int64_t>(frame_)) {
      p0_value_[i] = 0;
      p0_class_[i] = 0;
    } else {
      largest = std::max(largest, p0_value_[i]);
      top = std::max(top, p0_class_[i]);
    }
  }
  p0_largest_ = largest;
  const std::uint8_t index = std::min<std::uint8_t>(top, std::min<std::uint8_t>(p0_cap_, 9));
  // The index only climbs, so a connection that improves later does not lower it. The pending
  // values set below reach the other players through master_timing's event.
  if (p0_highest_ >= index) return;
  p0_highest_ = index;
  p0_index_ = index;
  pending_max_ahead_ = kP0MaxAhead[index];
  pending_fps_ = 60;
}

int LockstepSession::slowest_peer() const {
  int best = -1;
  std::int32_t best_frame = 0;
  for (int i = 0; i < manager_.connection_count(); ++i) {
    const int id = manager_.connection_id(i);
    auto it = peers_.find(id);
    if (it == peers_.end()) continue;
    if (best < 0 || it->second.last_frame < best_frame) {
      best = id;
      best_frame = it->second.last_frame;
    }
  }
  return best;
}

std::uint32_t LockstepSession::peer_lag_frames() const {
  std::uint32_t lag = 0;
  for (const auto& [id, p] : peers_) {
    // Skips peers without a frame yet and peers ahead of this one; for the latter the unsigned
    // subtraction below would wrap to a huge lag.
    if (p.last_frame < 0 || static_cast<std::uint32_t>(p.last_frame) > frame_) continue;
    lag = std::max(lag, frame_ - static_cast<std::uint32_t>(p.last_frame));
  }
  return lag;
}

void LockstepSession::kick_slowest() {
  if (manager_.connection_count() == 0) return;
  const int slow = slowest_peer();
  if (slow >= 0) destroy_connection(slow, true);
}

void LockstepSession::destroy_connection(int player, bool announced) {
  auto it = peers_.find(player);
  // A repeated removal ends here, so player_count_ drops once and the callback runs once for each
  // peer.
  if (it == peers_.end()) return;
  manager_.destroy_connection(player);
  if (announced && frame_ != 0) add_to_outlist(ev::int_event(EV_REMOVEPLAYER, self_id_, player));
  peers_.erase(it);
  --player_count_;
  if (on_removed_) on_removed_(player, announced);
}

void LockstepSession::hold_wait() {
  wait_start_ = now_ticks();
  waiting_long_ = false;
}

void LockstepSession::initial_reset() { sync_reset(); }

void LockstepSession::request_exit() { add_to_outlist(ev::make(EV_EXIT, self_id_, 0)); }

bool LockstepSession::poll_exit() {
  const std::uint32_t now = now_ticks();
  if (!exit_started_) {
    exit_started_ = true;
    send_packets();
    exit_start_ = exit_last_sync_ = now;
  } else if (now - exit_last_sync_ > 14) {
    send_framesync();
    exit_last_sync_ = now;
  }
  manager_.service();
  // Gives up after 600 ticks, so a silent peer can't hold the exit for ever. True means the wait
  // is over, not that everyone caught up.
  if (now - exit_start_ >= 600) return true;
  for (int i = 0; i < kReceiveBatch; ++i) {
    int player = -1;
    if (!manager_.get_private(recv_bytes_, player)) break;
    if (process_packet(player, recv_bytes_.data(), recv_bytes_.size()) == kFailed) return true;
  }
  // Every peer must be within one send interval: at frame 200 with fsr_ 10, a lowest frame of 189
  // keeps waiting and 190 is enough.
  if (lowest_frame() + fsr_ < static_cast<std::int64_t>(frame_)) return false;
  for (int i = 0; i < 4; ++i) send_framesync();
  return true;
}

void LockstepSession::send_test_garbage(int mode) {
  const std::uint32_t prev = frame_ == 0 ? 0 : frame_ - 1;
  std::uint32_t pframe = packet_frame();
  const std::uint8_t delay = static_cast<std::uint8_t>(pframe - prev);
  FrameHeader h;
  h.kind = EV_FRAMEINFO;
  h.player = static_cast<std::uint8_t>(self_id_);
  h.frame = pframe;
  h.crc = crc_ring_[prev % 256];
  h.count = static_cast<std::uint16_t>(sent_events_);
  h.delay = delay;
  std::size_t len = cx::kHeaderSize;
  // The double modulo brings negative modes into 0 to 3 too: -1 gives 3. Each case spoils one
  // thing in the packet.
  switch (((mode % 4) + 4) % 4) {
    case 0:
      h.player = static_cast<std::uint8_t>(players_.front() == self_id_ ? players_.back() : players_.front());
      break;
    case 1:
      h.frame = frame_ + 50000;
      break;
    case 2: {
      const Event t = ev::timing(self_id_, ev::Timing{999, 60000, 200});
      packet_[len] = EV_TIMING;
      std::memcpy(packet_.data() + len + 1, t.data.data(), 5);
      len += 6;
      break;
    }
    default: {
      packet_[len] = EV_MEGAMISSION;
      packet_[len + 1] = 0;
      std::memset(packet_.data() + len + 2, 0, cx::kHeadSize);
      packet_[len + 2 + cx::kSlotByte] = 200;
      len += 2 + cx::kHeadSize;
      break;
    }
  }
  // Written last because cases 0 and 1 change header fields; the other cases put their payload
  // behind the header, from kHeaderSize on.
  h.write(packet_.data());
  manager_.send_private(packet_.data(), len, false, -1);
  manager_.service();
}

}  // namespace qv7::net
