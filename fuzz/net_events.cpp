// Frame packets decoded from arbitrary bytes, compressed and raw, and their events turned into
// Commands: decoding stops at damage and never yields more events than allowed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/command_bridge.h"
#include "net/event_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7::net;
  std::vector<Event> events;
  EventDecoder decoder(size > 0 && (data[0] & 1));
  const int limit = 300;
  // Twice, so that a packet can name the groups an earlier one stored.
  for (int pass = 0; pass < 2; ++pass) {
    const int n = decoder.extract(data, size, events, limit);
    if (n > limit) __builtin_trap();
  }
  const int raw = decode_raw_events(data, size, events, limit);
  if (raw > limit) __builtin_trap();
  if (size >= event_format::kRawSize) {
    Event e;
    e.from_raw(data);
    if (!e.blob.empty()) __builtin_trap();
    events.push_back(e);
  }
  std::vector<NetCommand> records;
  for (const Event& e : events) {
    NetCommand r;
    if (event_to_command(e, r)) records.push_back(r);
  }
  const std::vector<qv7engine::Command> commands = from_net(records);
  if (commands.size() > records.size()) __builtin_trap();
  return 0;
}
