// Both reliable channels fed arbitrary packets: the first byte picks the channel and the tick,
// the rest is split into packets at 0xFF bytes. Queues stay within their limits.
#include <cstddef>
#include <cstdint>

#include "net/channel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7::net;
  if (size == 0) return 0;
  const PeerAddr peer{NetAddr{0x7F000001u, 1}, 0};
  PrivateChannel priv(1, peer, 0xAA04);
  GlobalChannel global(0xAA04, 8);
  std::size_t acks = 0;
  const SendFn count = [&acks](const PeerAddr&, const std::uint8_t*, std::size_t) {
    ++acks;
    return true;
  };
  const bool to_global = data[0] & 1;
  std::uint32_t now = data[0];
  std::size_t start = 1;
  for (std::size_t i = 1; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    const std::uint8_t* p = data + start;
    const std::size_t n = i - start;
    if (to_global) {
      global.receive(p, n, peer, count);
    } else {
      priv.receive(p, n, count);
    }
    start = i + 1;
    ReceivedPacket out;
    if (now % 3 == 0) {
      while (priv.pop_received(out)) {}
      while (global.pop_received(out)) {}
    }
    priv.service(now, count);
    global.service(now, count);
    now += 7;
    if (priv.receive_queued() > 32 || global.receive_queued() > 8) __builtin_trap();
  }
  return 0;
}
