// Datagram checksums and relay tunnel prefixes on arbitrary bytes: a payload handed on always
// lies inside the datagram, and a datagram that passes is rebuilt to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7::net;
  const std::uint8_t* payload = nullptr;
  std::size_t n = 0;
  if (check_datagram(data, size, &payload, &n)) {
    if (payload != data + 4 || n != size - 4) __builtin_trap();
    std::vector<std::uint8_t> again;
    if (n <= wire_format::kMaxPayloadWritten) {
      if (!build_datagram(payload, n, again) || again != std::vector<std::uint8_t>(data, data + size)) __builtin_trap();
    }
  }
  for (TunnelMode mode : {TunnelMode::None, TunnelMode::Short, TunnelMode::Long}) {
    std::uint32_t src = 0, dst = 0;
    for (std::int64_t required : {std::int64_t{-1}, std::int64_t{5}}) {
      if (!tunnel_unwrap(mode, data, size, &src, &dst, &payload, &n, required)) continue;
      if (payload < data || payload + n != data + size) __builtin_trap();
    }
  }
  (void)is_tunnel_ping_reply(data, size, 0);
  return 0;
}
