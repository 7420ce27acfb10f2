// Send and receive queues of the reliable channels.
#include "net/channel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "net/byte_order.h"

namespace qv7::net {

namespace cf = channel_format;

namespace {

std::uint8_t channel_packet_code(const std::vector<std::uint8_t>& packet) {
  return packet.size() > cf::kCodeOffset ? packet[cf::kCodeOffset] : cf::kCodeNoAck;
}

std::uint32_t channel_packet_id(const std::vector<std::uint8_t>& packet) {
  return packet.size() >= cf::kIdOffset + 4 ? load_u32le(packet.data() + cf::kIdOffset) : 0;
}

}  // namespace

ChannelBase::ChannelBase(std::uint16_t magic, std::size_t header_size, std::size_t max_payload,
                         int queue_limit)
    : magic_(magic), header_size_(header_size), max_payload_(max_payload), queue_limit_(queue_limit) {}

void ChannelBase::init() {
  send_q_.clear();
  recv_q_.clear();
  rtt_count_ = rtt_sum_ = rtt_avg_ = rtt_max_ = 0;
  resends_ = bad_magic_ = dropped_ = 0;
  acked_received_ = unacked_received_ = lost_ = loss_percent_ = 0;
  next_id_ = 0;
  received_total_ = 0;
}

void ChannelBase::write_header(std::uint8_t* h, std::uint8_t code, std::uint32_t id) const {
  std::memset(h, 0, header_size_);
  store_u16le(h, magic_);
  h[cf::kCodeOffset] = code;
  store_u32le(h + cf::kIdOffset, id);
}

bool ChannelBase::queue_send(std::vector<std::uint8_t>&& packet, const PeerAddr& dest) {
  if (static_cast<int>(send_q_.size()) >= queue_limit_) return false;
  if (packet.size() > header_size_ + max_payload_) return false;
  SendEntry e;
  e.dest = dest;
  e.packet = std::move(packet);
  send_q_.push_back(std::move(e));
  ++next_id_;
  return true;
}

bool ChannelBase::queue_receive(ReceivedPacket&& packet) {
  if (recv_full() || packet.payload.size() > max_payload_) return false;
  recv_q_.push_back(std::move(packet));
  ++received_total_;
  return true;
}

bool ChannelBase::pop_received(ReceivedPacket& out) {
  for (ReceivedPacket& p : recv_q_) {
    if (p.delivered || !deliverable(p)) continue;
    p.delivered = true;
    on_delivered(p);
    out = p;
    return true;
  }
  return false;
}

std::size_t ChannelBase::received_pending() const {
  return static_cast<std::size_t>(
      std::count_if(recv_q_.begin(), recv_q_.end(), [](const ReceivedPacket& p) { return !p.delivered; }));
}

void ChannelBase::ack_sent_packet(std::uint32_t id) {
  for (SendEntry& e : send_q_) {
    if (channel_packet_id(e.packet) == id && channel_packet_code(e.packet) == cf::kCodeAckWanted) {
      e.acked = true;
      return;
    }
  }
}

std::uint32_t ChannelBase::rtt_sample(std::uint32_t sample) {
  if (rtt_count_ < 256) {
    ++rtt_count_;
    rtt_sum_ += sample;
    rtt_avg_ = rtt_sum_ / rtt_count_;
  } else {
    rtt_sum_ = rtt_sum_ - rtt_avg_ + sample;
    rtt_avg_ = rtt_sum_ / 256 + ((rtt_sum_ & 0x80u) ? 1u : 0u);
  }
  rtt_max_ = std::max(rtt_max_, sample);
  return rtt_avg_;
}

bool ChannelBase::service(std::uint32_t now, const SendFn& send) {
  std::erase_if(recv_q_, [this](const ReceivedPacket& p) { return dead(p); });
  std::erase_if(send_q_, [this, now](const SendEntry& e) {
    if (!e.acked) return false;
    if (channel_packet_code(e.packet) == cf::kCodeAckWanted) rtt_sample(now - e.first_sent);
    return true;
  });
  bool failure = false;
  for (SendEntry& e : send_q_) {
    if (e.acked) continue;
    if (e.sends != 0 && now - e.last_sent <= timing_.retry_delay) continue;
    send(e.dest, e.packet.data(), e.packet.size());
    e.last_sent = now;
    if (e.sends == 0) {
      e.first_sent = now;
      if (channel_packet_code(e.packet) == cf::kCodeNoAck) e.acked = true;
    } else {
      ++resends_;
    }
    ++e.sends;
    if (e.sends > timing_.retry_limit ||
        (timing_.timeout != 0xFFFFFFFFu && now - e.first_sent > timing_.timeout)) {
      e.failed = true;
      failure = true;
    }
  }
  if (!failure) return true;
  std::erase_if(send_q_, [this](const SendEntry& e) { return e.failed && retire_failed(e); });
  return false;
}

// ---- private channel ----

PrivateChannel::PrivateChannel(int player, const PeerAddr& peer, std::uint16_t manager_magic)
    : ChannelBase(manager_magic, cf::kPrivateHeader, cf::kPrivatePayload, cf::kPrivateQueue),
      player_(player),
      peer_(peer) {}

bool PrivateChannel::send(const std::uint8_t* payload, std::size_t length, bool want_ack) {
  if (length > max_payload_) return false;
  if (static_cast<int>(send_q_.size()) >= queue_limit_) return false;
  std::vector<std::uint8_t> packet(header_size_ + length);
  const std::uint32_t id = want_ack ? next_acked_id_ : next_unacked_id_;
  write_header(packet.data(), want_ack ? cf::kCodeAckWanted : cf::kCodeNoAck, id);
  if (length) std::memcpy(packet.data() + header_size_, payload, length);
  if (!queue_send(std::move(packet), peer_)) return false;
  ++(want_ack ? next_acked_id_ : next_unacked_id_);
  return true;
}

bool PrivateChannel::holds_acked(std::uint32_t id) const {
  return std::any_of(recv_q_.begin(), recv_q_.end(), [id](const ReceivedPacket& p) {
    return p.code == cf::kCodeAckWanted && p.id == id;
  });
}

bool PrivateChannel::receive(const std::uint8_t* packet, std::size_t length, const SendFn& send) {
  if (length < header_size_) return false;
  if (load_u16le(packet) != magic_) {
    ++bad_magic_;
    return false;
  }
  const std::uint8_t code = packet[cf::kCodeOffset];
  const std::uint32_t id = load_u32le(packet + cf::kIdOffset);
  auto make = [&](std::uint8_t c) {
    ReceivedPacket p;
    p.from = peer_;
    p.code = c;
    p.id = id;
    p.payload.assign(packet + header_size_, packet + length);
    return p;
  };
  if (code == cf::kCodeAck) {
    ack_sent_packet(id);
    return true;
  }
  if (code == cf::kCodeNoAck) {
    // The last slot stays free for code-0 traffic.
    if (recv_free() <= 1 || !queue_receive(make(cf::kCodeNoAck))) {
      ++dropped_;
      return false;
    }
    lost_ = id - unacked_received_;
    ++unacked_received_;
    if (id != 0) loss_percent_ = 100u - (unacked_received_ * 100u) / (id + 1u);
    return true;
  }
  if (code != cf::kCodeAckWanted) return false;
  const bool seen = (received_upto_ != cf::kUnset && id <= received_upto_) || holds_acked(id);
  if (!seen) {
    // With one slot left only the next packet in order may take it, so the queue never fills
    // with packets that cannot be delivered.
    if (recv_free() <= 1 && id != received_upto_ + 1) return false;
    if (!queue_receive(make(cf::kCodeAckWanted))) return false;
    ++acked_received_;
    if (id == received_upto_ + 1) {
      received_upto_ = id;
      while (holds_acked(received_upto_ + 1)) ++received_upto_;
    }
  }
  std::uint8_t ack[cf::kPrivateHeader];
  write_header(ack, cf::kCodeAck, id);
  send(peer_, ack, sizeof ack);
  return true;
}

bool PrivateChannel::deliverable(const ReceivedPacket& p) const {
  if (p.code == cf::kCodeNoAck) return true;
  return p.code == cf::kCodeAckWanted && p.id == delivered_upto_ + 1;
}

void PrivateChannel::on_delivered(const ReceivedPacket& p) {
  if (p.code == cf::kCodeAckWanted) delivered_upto_ = p.id;
}

bool PrivateChannel::dead(const ReceivedPacket& p) const {
  return p.delivered && (p.code == cf::kCodeNoAck || p.id < received_upto_);
}

// ---- global channel ----

GlobalChannel::GlobalChannel(std::uint16_t manager_magic, int limit)
    : ChannelBase(cf::kGlobalMagic, cf::kGlobalHeader, cf::kGlobalPayload, limit),
      owner_magic_(manager_magic),
      recent_(static_cast<std::size_t>(2 * std::max(limit, 0))) {}

bool GlobalChannel::send(const std::uint8_t* payload, std::size_t length, bool want_ack,
                         const PeerAddr* dest, const PeerAddr& fallback) {
  if (length > max_payload_) return false;
  const std::uint8_t code = (want_ack && dest) ? cf::kCodeAckWanted : cf::kCodeNoAck;
  std::vector<std::uint8_t> packet(header_size_ + length);
  write_header(packet.data(), code, next_id_);
  store_u16le(packet.data() + cf::kOwnerMagicOffset, owner_magic_);
  if (length) std::memcpy(packet.data() + header_size_, payload, length);
  return queue_send(std::move(packet), dest ? *dest : fallback);
}

bool GlobalChannel::receive(const std::uint8_t* packet, std::size_t length, const PeerAddr& from,
                            const SendFn& send) {
  if (length < header_size_) return false;
  if (load_u16le(packet) != magic_) {
    ++bad_magic_;
    return false;
  }
  const std::uint8_t code = packet[cf::kCodeOffset];
  const std::uint32_t id = load_u32le(packet + cf::kIdOffset);
  if (code == cf::kCodeAck) {
    // Ids are shared by every destination: an acknowledgement counts only from the address
    // the packet went to.
    for (SendEntry& e : send_q_) {
      if (e.dest == from && channel_packet_id(e.packet) == id && channel_packet_code(e.packet) == cf::kCodeAckWanted) {
        e.acked = true;
        break;
      }
    }
    return true;
  }
  if (code != cf::kCodeAckWanted && code != cf::kCodeNoAck) return true;
  ReceivedPacket p;
  p.from = from;
  p.code = code;
  p.id = id;
  p.magic = load_u16le(packet + cf::kOwnerMagicOffset);
  p.payload.assign(packet + header_size_, packet + length);
  if (code == cf::kCodeNoAck) {
    queue_receive(std::move(p));
    return true;
  }
  const std::size_t known = std::min<std::size_t>(received_total_, recent_.size());
  bool duplicate = false;
  for (std::size_t i = 0; i < known && !duplicate; ++i) {
    duplicate = recent_[i].used && recent_[i].id == id && recent_[i].from == from;
  }
  if (!duplicate) {
    if (!queue_receive(std::move(p))) {
      ++dropped_;
      return true;
    }
    if (!recent_.empty()) {
      recent_[recent_next_] = RecentPacket{from, id, true};
      recent_next_ = (recent_next_ + 1) % recent_.size();
    }
  }
  std::uint8_t ack[cf::kGlobalHeader];
  write_header(ack, cf::kCodeAck, id);
  store_u16le(ack + cf::kOwnerMagicOffset, owner_magic_);
  send(from, ack, sizeof ack);
  return true;
}

bool GlobalChannel::retire_failed(const SendEntry& e) {
  if (std::find(failed_.begin(), failed_.end(), e.dest) == failed_.end()) failed_.push_back(e.dest);
  return true;
}

bool GlobalChannel::pending_to(const PeerAddr& peer) const {
  return std::any_of(send_q_.begin(), send_q_.end(), [&](const SendEntry& e) {
    return e.dest == peer && !e.acked && channel_packet_code(e.packet) == cf::kCodeAckWanted;
  });
}

std::vector<PeerAddr> GlobalChannel::take_failed() { return std::exchange(failed_, {}); }

void GlobalChannel::drop_pending_to(const PeerAddr& peer) {
  std::erase_if(send_q_, [&](const SendEntry& e) { return e.dest == peer; });
}

}  // namespace qv7::net
