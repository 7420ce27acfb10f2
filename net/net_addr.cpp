// Text form of IPv4 addresses.
#include "net/net_addr.h"

#include <cstdio>

namespace qv7::net {

std::string NetAddr::to_string() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u:%u", (ip >> 24) & 0xFFu, (ip >> 16) & 0xFFu,
                (ip >> 8) & 0xFFu, ip & 0xFFu, static_cast<unsigned>(port));
  return buf;
}

bool NetAddr::parse(const std::string& text, NetAddr& out, std::uint16_t default_port) {
  unsigned o[4] = {0, 0, 0, 0};
  unsigned port = default_port;
  char trailing = 0;
  // %u accepts a sign and wraps it into range ("-4294967041" reads as 255): refuse signs.
  for (char c : text) {
    if (c == '-' || c == '+') return false;
  }
  const int n = std::sscanf(text.c_str(), "%u.%u.%u.%u:%u%c", &o[0], &o[1], &o[2], &o[3], &port,
                            &trailing);
  if (n != 4 && n != 5) return false;
  for (unsigned v : o) {
    if (v > 255) return false;
  }
  if (port > 65535) return false;
  out.ip = (o[0] << 24) | (o[1] << 16) | (o[2] << 8) | o[3];
  out.port = static_cast<std::uint16_t>(port);
  return true;
}

}  // namespace qv7::net
