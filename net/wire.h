// The two layers under every channel packet: the datagram (a 32-bit checksum in front of the
// payload) and, on a relay connection, the tunnel prefix of source and destination ids. Also
// the relay's ping and its reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7::net {

namespace wire_format {
inline constexpr std::size_t kCrcSize = 4;
inline constexpr std::size_t kMaxPayloadWritten = 636;
inline constexpr std::size_t kMaxDatagramAccepted = 643;
inline constexpr std::size_t kPingSize = 50;
inline constexpr std::size_t kPingReplySize = 12;
inline constexpr std::size_t kPingNonceOffset = 8;
// Destination id of the prefix-only keep-alive sent to the relay.
inline constexpr std::uint32_t kKeepAliveId = 0xFFFFFFFEu;
}  // namespace wire_format

// 0: no prefix; 2: u16 big-endian source and destination ids; 3: u32 little-endian ids.
enum class TunnelMode : std::uint8_t { None = 0, Short = 2, Long = 3 };

std::size_t tunnel_prefix_size(TunnelMode mode);

// Rotate-left-and-add over little-endian groups of 4 bytes; a short tail counts as zero-padded.
std::uint32_t packet_crc(const std::uint8_t* bytes, std::size_t length);

// out = checksum + payload; false (out untouched) for a payload above 636 bytes.
bool build_datagram(const std::uint8_t* payload, std::size_t length, std::vector<std::uint8_t>& out);
// True when the datagram is 4 to 643 bytes and its checksum matches; the payload then starts
// 4 bytes in and may be empty.
bool check_datagram(const std::uint8_t* datagram, std::size_t length, const std::uint8_t** payload,
                    std::size_t* payload_length);

void tunnel_wrap(TunnelMode mode, std::uint32_t source, std::uint32_t destination,
                 const std::uint8_t* payload, std::size_t length, std::vector<std::uint8_t>& out);
// Strips the prefix. A required destination of 0 or more refuses any other destination id.
bool tunnel_unwrap(TunnelMode mode, const std::uint8_t* datagram, std::size_t length,
                   std::uint32_t* source, std::uint32_t* destination, const std::uint8_t** payload,
                   std::size_t* payload_length, std::int64_t required_destination);

std::vector<std::uint8_t> make_tunnel_ping(std::uint32_t nonce);
bool is_tunnel_ping_reply(const std::uint8_t* bytes, std::size_t length, std::uint32_t nonce);

}  // namespace qv7::net
