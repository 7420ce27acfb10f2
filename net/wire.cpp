// Datagram checksum, relay tunnel prefixes and the relay ping.
#include "net/wire.h"

#include <bit>
#include <cstring>

#include "net/byte_order.h"

namespace qv7::net {

// Plain functions over byte buffers, without shared state, for two layers of framing.
// build_datagram and check_datagram write and verify the checksum in front of the payload;
// tunnel_wrap and tunnel_unwrap add and remove the relay prefix around the finished datagram, so
// the prefix lies outside the checksum. The checking functions hand back pointers into the
// caller's buffer, which must outlive their use.
std::size_t tunnel_prefix_size(TunnelMode mode) {
  switch (mode) {
    case TunnelMode::Short: return 4;
    case TunnelMode::Long: return 8;
    default: return 0;
  }
}

// Rotates the sum left by one bit before adding each little-endian word, which makes word order
// count: words 1, 2 give 4, while 2, 1 give 5. Empty input gives 0.
std::uint32_t packet_crc(const std::uint8_t* bytes, std::size_t length) {
  std::uint32_t c = 0;
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) c = std::rotl(c, 1) + load_u32le(bytes + i);
  // One to three leftover bytes are added as a word filled up with zeros: AA BB becomes
  // 0x0000BBAA.
  if (i < length) {
    std::uint32_t tail = 0;
    for (std::size_t k = 0; i + k < length; ++k) tail |= static_cast<std::uint32_t>(bytes[i + k]) << (8 * k);
    c = std::rotl(c, 1) + tail;
  }
  return c;
}

bool build_datagram(const std::uint8_t* payload, std::size_t length, std::vector<std::uint8_t>& out) {
  // A refused payload leaves out as it was.
  if (length > wire_format::kMaxPayloadWritten) return false;
  out.resize(length + wire_format::kCrcSize);
  store_u32le(out.data(), packet_crc(payload, length));
  if (length) std::memcpy(out.data() + wire_format::kCrcSize, payload, length);
  return true;
}

bool check_datagram(const std::uint8_t* datagram, std::size_t length, const std::uint8_t** payload,
                    std::size_t* payload_length) {
  // The lower bound must be tested before the subtraction below, which would otherwise wrap to a
  // huge length.
  if (length < wire_format::kCrcSize || length > wire_format::kMaxDatagramAccepted) return false;
  const std::uint8_t* body = datagram + wire_format::kCrcSize;
  const std::size_t body_len = length - wire_format::kCrcSize;
  if (packet_crc(body, body_len) != load_u32le(datagram)) return false;
  *payload = body;
  *payload_length = body_len;
  return true;
}

void tunnel_wrap(TunnelMode mode, std::uint32_t source, std::uint32_t destination,
                 const std::uint8_t* payload, std::size_t length, std::vector<std::uint8_t>& out) {
  const std::size_t prefix = tunnel_prefix_size(mode);
  out.resize(prefix + length);
  if (mode == TunnelMode::Short) {
    // Byte order differs by mode: short ids are cut to 16 bits and written big-endian, long ids
    // are 32 bits little-endian. tunnel_unwrap has to match both.
    store_u16be(out.data(), static_cast<std::uint16_t>(source));
    store_u16be(out.data() + 2, static_cast<std::uint16_t>(destination));
  } else if (mode == TunnelMode::Long) {
    store_u32le(out.data(), source);
    store_u32le(out.data() + 4, destination);
  }
  // The keep-alive passes a null payload with length 0, and memcpy must not be given a null
  // pointer even then.
  if (length) std::memcpy(out.data() + prefix, payload, length);
}

bool tunnel_unwrap(TunnelMode mode, const std::uint8_t* datagram, std::size_t length,
                   std::uint32_t* source, std::uint32_t* destination, const std::uint8_t** payload,
                   std::size_t* payload_length, std::int64_t required_destination) {
  std::uint32_t src = 0;
  std::uint32_t dst = 0;
  std::size_t prefix = 0;
  if (mode == TunnelMode::Short) {
    if (length <= 4) return false;  // a mode-2 datagram carries at least one payload byte
    src = load_u16be(datagram);
    dst = load_u16be(datagram + 2);
    prefix = 4;
  } else if (mode == TunnelMode::Long) {
    // Exactly 8 bytes pass here, as a long prefix with an empty payload.
    if (length < 8) return false;
    src = load_u32le(datagram);
    dst = load_u32le(datagram + 4);
    prefix = 8;
  }
  // A negative value accepts any destination. Without a tunnel mode dst stays 0, so a required id
  // above 0 is refused. The outputs are written only after this test, so a refusal leaves them
  // unchanged.
  if (required_destination >= 0 && static_cast<std::uint32_t>(required_destination) != dst) return false;
  if (source) *source = src;
  if (destination) *destination = dst;
  *payload = datagram + prefix;
  *payload_length = length - prefix;
  return true;
}

std::vector<std::uint8_t> make_tunnel_ping(std::uint32_t nonce) {
  // Starts out all zero; is_tunnel_ping_reply expects the same zeros ahead of the nonce in the
  // answer.
  std::vector<std::uint8_t> ping(wire_format::kPingSize, 0);
  store_u32le(ping.data() + wire_format::kPingNonceOffset, nonce);
  return ping;
}

// The exact size, the leading zeros and the echoed nonce must all agree, so a reply to a ping with
// another nonce is not taken for this one.
bool is_tunnel_ping_reply(const std::uint8_t* bytes, std::size_t length, std::uint32_t nonce) {
  if (length != wire_format::kPingReplySize) return false;
  for (std::size_t i = 0; i < wire_format::kPingNonceOffset; ++i) {
    if (bytes[i] != 0) return false;
  }
  return load_u32le(bytes + wire_format::kPingNonceOffset) == nonce;
}

}  // namespace qv7::net
