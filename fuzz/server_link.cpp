// Lines from the game server into a link whose connection is up: whatever they say, the room
// list keeps its bound, the texts kept for showing hold no control bytes and at most 200
// bytes, and the link is only ever in one of its states.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mp/server_link.h"

namespace {

void server_link_fuzz_text(const std::string& s) {
  if (s.size() > qv7mp::kServerTextMax) __builtin_trap();
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) __builtin_trap();
  }
}

void server_link_fuzz_check(const qv7mp::ServerLink& link) {
  if (link.state < qv7mp::ServerLink::Idle || link.state > qv7mp::ServerLink::Failed) __builtin_trap();
  if (link.rooms.size() > qv7mp::kServerMaxRooms) __builtin_trap();
  server_link_fuzz_text(link.server_name);
  server_link_fuzz_text(link.motd);
  for (const qv7mp::ServerRoom& r : link.rooms) {
    server_link_fuzz_text(r.code);
    server_link_fuzz_text(r.name);
    server_link_fuzz_text(r.host);
    server_link_fuzz_text(r.map);
  }
  for (const qv7mp::ServerEvent& e : link.events) {
    if (e.kind < qv7mp::ServerEvent::HelloOk || e.kind > qv7mp::ServerEvent::Disconnected) __builtin_trap();
    server_link_fuzz_text(e.reason);
    server_link_fuzz_text(e.text);
    server_link_fuzz_text(e.nick);
    server_link_fuzz_text(e.host_nick);
  }
  (void)link.tunnel_addr();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No socket: the stream stays closed and the link reads what it is handed.
  qv7mp::ServerLink link;
  link.state = qv7mp::ServerLink::Connected;
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t lf = all.find('\n', start);
    if (lf == std::string::npos) lf = all.size();
    std::string line = all.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    link.on_line(line);
    server_link_fuzz_check(link);
    // A reject ends the conversation; the next line starts on a fresh connection.
    if (link.state == qv7mp::ServerLink::Failed) link.state = qv7mp::ServerLink::Connected;
    if (link.events.size() > 64) link.events.clear();
    start = lf + 1;
  }
  return 0;
}
