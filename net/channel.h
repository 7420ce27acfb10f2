// Reliable channels over unreliable datagrams: numbered packets with optional acknowledgement,
// resending by the caller's clock, duplicate suppression and, on a private channel, delivery
// in id order. Channels never touch a socket: the connection manager feeds them checked
// payloads and hands them a send function. Times are network ticks (milliseconds / 16),
// compared modulo 2^32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "net/net_addr.h"

namespace qv7::net {

namespace channel_format {
inline constexpr std::uint8_t kCodeAckWanted = 0;
inline constexpr std::uint8_t kCodeNoAck = 1;
inline constexpr std::uint8_t kCodeAck = 2;
inline constexpr std::uint16_t kGlobalMagic = 0x1236;
inline constexpr std::size_t kPrivateHeader = 14;
inline constexpr std::size_t kPrivatePayload = 558;
inline constexpr int kPrivateQueue = 32;
inline constexpr std::size_t kGlobalHeader = 16;
inline constexpr std::size_t kGlobalPayload = 455;
inline constexpr std::size_t kCodeOffset = 2;
inline constexpr std::size_t kIdOffset = 4;
inline constexpr std::size_t kOwnerMagicOffset = 14;
inline constexpr std::uint32_t kUnset = 0xFFFFFFFFu;
}  // namespace channel_format

using SendFn = std::function<bool(const PeerAddr&, const std::uint8_t*, std::size_t)>;

struct ChannelTiming {
  std::uint32_t retry_delay = 2;            // ticks to be strictly exceeded before a resend
  std::uint32_t retry_limit = 0xFFFFFFFFu;  // sends beyond which a packet fails; all ones: never
  std::uint32_t timeout = 60;               // ticks after the first send; all ones: none
};

struct ReceivedPacket {
  PeerAddr from;
  std::uint8_t code = 0;
  std::uint32_t id = 0;
  std::uint16_t magic = 0;  // global channel: the sending manager's magic
  std::vector<std::uint8_t> payload;
  bool delivered = false;
};

class ChannelBase {
 public:
  struct SendEntry {
    bool acked = false;
    bool failed = false;
    std::uint32_t first_sent = 0;
    std::uint32_t last_sent = 0;
    std::uint32_t sends = 0;
    PeerAddr dest;
    std::vector<std::uint8_t> packet;
  };

  ChannelBase(std::uint16_t magic, std::size_t header_size, std::size_t max_payload, int queue_limit);
  virtual ~ChannelBase() = default;

  void init();
  bool queue_send(std::vector<std::uint8_t>&& packet, const PeerAddr& dest);
  bool queue_receive(ReceivedPacket&& packet);
  bool pop_received(ReceivedPacket& out);
  std::size_t received_pending() const;
  void ack_sent_packet(std::uint32_t id);
  std::uint32_t rtt_sample(std::uint32_t sample);
  // Drops dead received packets, retires acknowledged sends and (re)sends the rest; false when
  // a packet was marked failed during this pass.
  bool service(std::uint32_t now, const SendFn& send);

  void set_timing(const ChannelTiming& t) { timing_ = t; }
  const ChannelTiming& timing() const { return timing_; }
  std::uint32_t rtt_avg() const { return rtt_avg_; }
  std::uint32_t rtt_max() const { return rtt_max_; }
  std::uint32_t rtt_count() const { return rtt_count_; }
  std::uint32_t resends() const { return resends_; }
  std::uint32_t bad_magic() const { return bad_magic_; }
  std::uint32_t dropped() const { return dropped_; }
  std::size_t send_queued() const { return send_q_.size(); }
  const std::deque<SendEntry>& send_queue() const { return send_q_; }
  std::size_t receive_queued() const { return recv_q_.size(); }

 protected:
  virtual bool dead(const ReceivedPacket& p) const { return p.delivered; }
  virtual bool deliverable(const ReceivedPacket&) const { return true; }
  virtual void on_delivered(const ReceivedPacket&) {}
  virtual bool retire_failed(const SendEntry&) { return false; }
  void write_header(std::uint8_t* h, std::uint8_t code, std::uint32_t id) const;
  bool recv_full() const { return static_cast<int>(recv_q_.size()) >= queue_limit_; }
  int recv_free() const { return queue_limit_ - static_cast<int>(recv_q_.size()); }

  std::uint16_t magic_;
  std::size_t header_size_;
  std::size_t max_payload_;
  int queue_limit_;
  ChannelTiming timing_;
  std::uint32_t rtt_count_ = 0, rtt_sum_ = 0, rtt_avg_ = 0, rtt_max_ = 0;
  std::uint32_t resends_ = 0;
  std::uint32_t bad_magic_ = 0;
  std::uint32_t dropped_ = 0;
  std::uint32_t acked_received_ = 0, unacked_received_ = 0;
  std::uint32_t lost_ = 0;
  std::uint32_t loss_percent_ = 0;
  std::deque<SendEntry> send_q_;
  std::deque<ReceivedPacket> recv_q_;
  std::uint32_t next_id_ = 0;
  std::uint32_t received_total_ = 0;
};

// The channel of one remote player: its code-0 packets are delivered strictly in id order.
class PrivateChannel : public ChannelBase {
 public:
  PrivateChannel(int player, const PeerAddr& peer, std::uint16_t manager_magic);

  bool send(const std::uint8_t* payload, std::size_t length, bool want_ack);
  bool receive(const std::uint8_t* packet, std::size_t length, const SendFn& send);

  int player() const { return player_; }
  const PeerAddr& peer() const { return peer_; }
  std::uint32_t received_upto() const { return received_upto_; }
  std::uint32_t lost() const { return lost_; }
  std::uint32_t loss_percent() const { return loss_percent_; }

 protected:
  bool dead(const ReceivedPacket& p) const override;
  bool deliverable(const ReceivedPacket& p) const override;
  void on_delivered(const ReceivedPacket& p) override;

 private:
  bool holds_acked(std::uint32_t id) const;

  int player_;
  PeerAddr peer_;
  std::uint32_t next_acked_id_ = 0;
  std::uint32_t next_unacked_id_ = 0;
  std::uint32_t received_upto_ = channel_format::kUnset;
  std::uint32_t delivered_upto_ = channel_format::kUnset;
};

// The one channel that talks to any address the manager lets through: the in-game messages.
// An acknowledgement retires a packet only when it comes from the packet's destination.
class GlobalChannel : public ChannelBase {
 public:
  GlobalChannel(std::uint16_t manager_magic, int limit);

  bool send(const std::uint8_t* payload, std::size_t length, bool want_ack, const PeerAddr* dest,
            const PeerAddr& fallback);
  bool receive(const std::uint8_t* packet, std::size_t length, const PeerAddr& from, const SendFn& send);

  bool pending_to(const PeerAddr& peer) const;
  std::vector<PeerAddr> take_failed();
  void drop_pending_to(const PeerAddr& peer);

 protected:
  bool retire_failed(const SendEntry& e) override;

 private:
  struct RecentPacket {
    PeerAddr from;
    std::uint32_t id = channel_format::kUnset;
    bool used = false;
  };

  std::vector<PeerAddr> failed_;
  std::uint16_t owner_magic_;
  std::vector<RecentPacket> recent_;
  std::size_t recent_next_ = 0;
};

}  // namespace qv7::net
