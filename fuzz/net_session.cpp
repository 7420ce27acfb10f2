// The lockstep session's packet intake on arbitrary packets from a known peer, then a frame
// executed over whatever was accepted.
#include <cstddef>
#include <cstdint>

#include "net/loopback_hub.h"
#include "net/lockstep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7::net;
  std::uint32_t clock = 0;
  LoopbackHub hub([&clock] { return clock; }, 1);
  NetManager manager(hub.create(PeerAddr{NetAddr{1, 1}, 0}), [&clock] { return clock; }, 0xAA04);
  manager.create_connection(1, PeerAddr{NetAddr{2, 1}, 0});
  LockstepConfig c;
  c.players = {0, 1};
  c.protocol = size > 0 && (data[0] & 1) ? 0 : 2;
  c.late_start = 1;
  c.start_frame = 20;
  c.check_from = 0;
  LockstepSession session(manager, c);
  // Packets are cut at every 0xFE byte.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0xFE) continue;
    session.process_packet(1, data + start, i - start);
    start = i + 1;
  }
  if (session.due_size() > LockstepSession::kDueLimit) __builtin_trap();
  (void)session.execute_dolist();
  session.end_frame();
  return 0;
}
