// Addresses, name resolution, the steady clock, local interfaces and the TCP line stream on
// POSIX sockets.
#include "mp/mp_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "net/udp_socket.h"

namespace qv7mp {

namespace {

// Caps how many entries interfaces() returns; the walk over the system's list stops there.
constexpr std::size_t kMpSocketMaxIfs = 32;
constexpr std::size_t kMpSocketReadChunk = 4096;

// Error codes that mean "not yet" on a non-blocking socket. EINPROGRESS is the usual answer to a
// connect that has just started, EAGAIN or EWOULDBLOCK that of a send or receive that would have
// to wait.
bool mp_socket_pending(int err) { return err == EWOULDBLOCK || err == EAGAIN || err == EINPROGRESS || err == EALREADY; }

bool mp_socket_starts_with(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

bool mp_socket_in(std::uint32_t ip, std::uint32_t net, int bits) {
  const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
  return (ip & mask) == (net & mask);
}

bool mp_socket_usable(std::uint32_t ip) { return ip != 0 && !mp_socket_in(ip, 0x7F000000u, 8); }

// Ranks an address by its range, lower being better: 192.168/16, 172.16/12, 10/8, public (3),
// carrier NAT 100.64/10, link-local 169.254/16. The results must stay below 10, or an ordinary
// interface could sort behind a tunnel in mp_socket_score.
int mp_socket_class(std::uint32_t ip) {
  if (mp_socket_in(ip, 0xC0A80000u, 16)) return 0;
  if (mp_socket_in(ip, 0xAC100000u, 12)) return 1;
  if (mp_socket_in(ip, 0x0A000000u, 8)) return 2;
  if (mp_socket_in(ip, 0x64400000u, 10)) return 5;
  if (mp_socket_in(ip, 0xA9FE0000u, 16)) return 6;
  return 3;
}

bool mp_socket_digit(char c) { return c >= '0' && c <= '9'; }

bool mp_socket_name_char(char c) {
  return mp_socket_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Holds the replaceable look-up shared by set_host_lookup and resolve. As a function-local static
// it is built on first use, so start-up code in another source file can set it without depending
// on initialization order.
HostLookup& mp_socket_lookup() {
  static HostLookup lookup;
  return lookup;
}

// The system's resolver, asked for IPv4 datagram endpoints only; the first IPv4 answer wins.
bool mp_socket_platform_lookup(const std::string& host, std::uint32_t& ip) {
  if (!net_init()) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the resolver from listing the same address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return false;
  bool found = false;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addr != nullptr && a->ai_addrlen >= sizeof(sockaddr_in)) {
      ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
      found = true;
      break;
    }
  }
  // The address was copied into ip above, so nothing points into the list any more.
  freeaddrinfo(list);
  return found;
}

int mp_socket_score(const LocalIf& li) {
  static const char* const cellular[] = {"rmnet", "ccmni", "v4-", "clat", "pdp", "wwan", "seth_", "ccemni"};
  static const char* const tunnels[] = {"tun", "ppp", "ipsec", "wg"};
  int score = mp_socket_class(li.ip);
  for (const char* p : tunnels) {
    if (mp_socket_starts_with(li.name, p)) {
      score += 10;
      break;
    }
  }
  for (const char* p : cellular) {
    if (mp_socket_starts_with(li.name, p)) {
      score += 20;
      break;
    }
  }
  return score;
}

}  // namespace

std::string Addr::ip_str() const {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." + std::to_string((ip >> 8) & 0xFF) +
         "." + std::to_string(ip & 0xFF);
}

std::string Addr::str() const { return ip_str() + ":" + std::to_string(port); }

bool net_init() {
  // The static initializer runs once even when several threads arrive together, and a failed start
  // is remembered too, not tried again.
  static const bool started = qv7::net::net_platform_init();
  return started;
}

bool parse_ipv4(const std::string& text, std::uint32_t& out) {
  std::uint32_t value = 0;
  std::size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
    const std::size_t start = i;
    std::uint32_t n = 0;
    // Stop as soon as the number passes 255, so a long run of digits cannot overflow.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      n = n * 10 + static_cast<std::uint32_t>(text[i] - '0');
      ++i;
      if (n > 255) return false;
    }
    // A part needs at least one digit, which refuses "1..2.3" and the empty text.
    if (i == start) return false;
    value = (value << 8) | n;
  }
  // Anything left after the fourth part, even a blank or another dot, makes the text no address.
  if (i != text.size()) return false;
  out = value;
  return true;
}

bool resolve(const std::string& text, std::uint16_t default_port, Addr& out) {
  std::string host = text;
  std::uint32_t port = default_port;
  // The last colon splits host from port. Once a colon is present a port must follow: "host:" is
  // refused and does not fall back to default_port.
  const std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    const std::string port_text = text.substr(colon + 1);
    // Leading blanks and a sign as the standard integer reader takes them; nothing may follow.
    std::size_t p = 0;
    while (p < port_text.size() && (port_text[p] == ' ' || port_text[p] == '\t' || port_text[p] == '\n' ||
                                    port_text[p] == '\r' || port_text[p] == '\f' || port_text[p] == '\v'))
      ++p;
    bool negative = false;
    if (p < port_text.size() && (port_text[p] == '+' || port_text[p] == '-')) {
      negative = port_text[p] == '-';
      ++p;
    }
    const std::size_t digits = p;
    std::uint64_t n = 0;
    while (p < port_text.size() && port_text[p] >= '0' && port_text[p] <= '9') {
      // Growth stops once n reaches a million, so any number of digits is consumed without
      // overflow and the result still fails the 65535 check below.
      if (n < 1000000) n = n * 10 + static_cast<std::uint64_t>(port_text[p] - '0');
      ++p;
    }
    // Accepts " +80" as 80, but refuses "80 ", "-80", "0" and "65536".
    if (p == digits || p != port_text.size() || negative || n < 1 || n > 65535) return false;
    port = static_cast<std::uint32_t>(n);
  }
  const std::size_t first = host.find_first_not_of(' ');
  // An empty or all-blank host ends here, so the trimming below is sure to find a last non-blank
  // character.
  if (first == std::string::npos) return false;
  host = host.substr(first, host.find_last_not_of(' ') - first + 1);
  // A written port is at least 1 by now, so only a default_port of 0 can be refused here.
  if (port == 0) return false;
  std::uint32_t ip = 0;
  if (parse_ipv4(host, ip)) {
    out = Addr{ip, static_cast<std::uint16_t>(port)};
    return true;
  }
  // What no name server could know is refused here, so that a typing slip never becomes a query
  // sent out to the network (and a wait for its answer).
  if (!host_name_form(host)) return false;
  // An installed look-up replaces the platform's entirely: when it returns false, the system
  // resolver is not tried as a second choice.
  const HostLookup& lookup = mp_socket_lookup();
  if (!(lookup ? lookup(host, ip) : mp_socket_platform_lookup(host, ip))) return false;
  out = Addr{ip, static_cast<std::uint16_t>(port)};
  return true;
}

bool host_name_form(const std::string& text) {
  std::string_view name = text;
  // Only one closing dot is dropped; "host.." still ends in an empty label and is refused.
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  if (name.empty() || name.size() > 253) return false;
  std::size_t len = 0;  // of the label being read
  bool digits_only = true;
  char prev = '.';
  for (const char c : name) {
    if (c == '.') {
      if (len == 0 || prev == '-') return false;
      len = 0;
      digits_only = true;
    } else {
      // The order matters: len is still 0 when a leading hyphen is tested, and the character is
      // counted only after it passed both checks.
      if (!mp_socket_name_char(c) || (c == '-' && len == 0) || ++len > 63) return false;
      digits_only = digits_only && mp_socket_digit(c);
    }
    prev = c;
  }
  return len > 0 && prev != '-' && !digits_only;
}

void set_host_lookup(HostLookup lookup) { mp_socket_lookup() = std::move(lookup); }

std::uint64_t now_ms() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint64_t>(ns.count()) / 1000000u;
}

std::vector<LocalIf> interfaces() {
  std::vector<LocalIf> out;
  if (!net_init()) return out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a != nullptr && out.size() < kMpSocketMaxIfs; a = a->ifa_next) {
    // An interface may have no address, so the pointer is tested before its family is read.
    // Loopback entries pass this filter; the functions that use the list drop them.
    if ((a->ifa_flags & IFF_UP) == 0 || a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    LocalIf li;
    li.ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
    if (a->ifa_netmask != nullptr && a->ifa_netmask->sa_family == AF_INET)
      li.mask = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr);
    if (a->ifa_name != nullptr) li.name = a->ifa_name;
    out.push_back(std::move(li));
  }
  freeifaddrs(list);
  return out;
}

std::vector<std::uint32_t> broadcast_targets_of(const std::vector<LocalIf>& ifs) {
  std::vector<std::uint32_t> out;
  for (const LocalIf& li : ifs) {
    // With a mask of all ones there are no host bits, and the "broadcast" would be the interface's
    // own address.
    if (!mp_socket_usable(li.ip) || li.mask == 0xFFFFFFFFu) continue;
    const std::uint32_t mask = li.mask == 0 ? 0xFFFFFF00u : li.mask;
    out.push_back(li.ip | ~mask);
  }
  out.push_back(0xFFFFFFFFu);
  // Loopback interfaces were skipped above, so this address is added by hand to reach a listener
  // on the same machine.
  out.push_back(0x7F000001u);
  std::sort(out.begin(), out.end());
  // std::unique removes only neighbouring duplicates, so the sort must come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::uint32_t> broadcast_targets() { return broadcast_targets_of(interfaces()); }

bool unicast_endpoint(const Addr& a) {
  const std::uint32_t first = a.ip >> 24;
  // First octets 224 to 239 are multicast and 240 to 255 reserved, including 255.255.255.255.
  // Loopback and private addresses pass.
  return a.port != 0 && first != 0 && first < 224;
}

std::vector<std::uint32_t> parse_ipv4_list(const std::string& text) {
  std::vector<std::uint32_t> out;
  std::size_t at = 0;
  // The bound includes text.size() so that the piece after the last comma is read as well. When no
  // comma remains, comma becomes size() and the next at lies beyond it, which ends the loop.
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    std::size_t b = at, e = comma;
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::uint32_t ip = 0;
    if (parse_ipv4(text.substr(b, e - b), ip)) out.push_back(ip);
    at = comma + 1;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::uint32_t> rank_local_ipv4s(const std::vector<LocalIf>& ifs) {
  struct Ranked {
    int score;
    std::uint32_t ip;
  };
  std::vector<Ranked> ranked;
  for (const LocalIf& li : ifs) {
    if (mp_socket_usable(li.ip)) ranked.push_back(Ranked{mp_socket_score(li), li.ip});
  }
  // Equal scores are ordered by address, so the result does not depend on the order in which the
  // system lists its interfaces.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.score != b.score ? a.score < b.score : a.ip < b.ip;
  });
  std::vector<std::uint32_t> out;
  for (const Ranked& r : ranked) {
    // An address held by two interfaces keeps its better place, since the lower score comes first.
    if (std::find(out.begin(), out.end(), r.ip) == out.end()) out.push_back(r.ip);
  }
  return out;
}

std::vector<std::uint32_t> local_ipv4s() { return rank_local_ipv4s(interfaces()); }

// ---- TcpStream

TcpStream::~TcpStream() { drop_socket(); }

void TcpStream::drop_socket() {
  if (sock_ >= 0) ::close(sock_);
  // Resetting to -1 makes a second call harmless; a closed number could already belong to another
  // descriptor.
  sock_ = -1;
}

// Ends the stream and discards both buffers, including received lines not yet taken. The end of a
// connection met while receiving in poll does not come through here, because those lines must
// survive.
void TcpStream::fail(const char* text) {
  drop_socket();
  rx_.clear();
  tail_ = 0;
  tx_.clear();
  state_ = kFailed;
  error_ = text;
}

// Starts over from any state. Both buffers are emptied, so text meant for the new connection must
// be queued after this call.
bool TcpStream::connect(const Addr& to) {
  drop_socket();
  state_ = kIdle;
  rx_.clear();
  tail_ = 0;
  tx_.clear();
  error_.clear();
  if (!net_init()) {
    fail("network unavailable");
    return false;
  }
  sock_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (sock_ < 0) {
    fail("socket");
    return false;
  }
  const int one = 1;
  ::setsockopt(sock_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Must precede ::connect, which would otherwise block until the server answered or the attempt
  // timed out.
  const int flags = ::fcntl(sock_, F_GETFL, 0);
  if (flags < 0 || ::fcntl(sock_, F_SETFL, flags | O_NONBLOCK) < 0) {
    fail("socket");
    return false;
  }
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(to.port);
  sin.sin_addr.s_addr = htonl(to.ip);
  if (::connect(sock_, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) == 0) {
    state_ = kConnected;
    return true;
  }
  if (mp_socket_pending(errno)) {
    state_ = kConnecting;
    return true;
  }
  fail("connection refused");
  return false;
}

// Runs connection, sending and receiving in that order, so text queued while connecting leaves in
// the very poll that completes the connection. A result of kFailed can still leave complete lines
// for pop_line.
int TcpStream::poll() {
  if (state_ == kIdle || state_ == kFailed) return state_;
  if (state_ == kConnecting) {
    // A readiness check without waiting; poll(2) has no descriptor limit, unlike select.
    pollfd pfd{sock_, POLLOUT, 0};
    const int r = ::poll(&pfd, 1, 0);
    if (r < 0) {
      fail("select");
      return state_;
    }
    if (r == 0) return state_;
    int err = 0;
    socklen_t len = sizeof err;
    // Being ready says only that the attempt has ended; SO_ERROR tells whether it succeeded.
    if (::getsockopt(sock_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    // A peer that connected, sent and hung up at once still counts as connected: its lines
    // are read below.
    if (err != 0 || (pfd.revents & POLLOUT) == 0) {
      fail("could not connect");
      return state_;
    }
    state_ = kConnected;
  }
  while (!tx_.empty()) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process.
    const ssize_t n = ::send(sock_, tx_.data(), tx_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      // The kernel may take only part of the text; the rest stays at the front of the queue.
      tx_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && mp_socket_pending(errno)) break;
    fail("connection lost");
    return state_;
  }
  char buf[kMpSocketReadChunk];
  for (;;) {
    const ssize_t n = ::recv(sock_, buf, sizeof buf, 0);
    if (n < 0 && mp_socket_pending(errno)) break;
    if (n <= 0) {
      // The lines that came before an orderly close stay for the owner to take.
      drop_socket();
      tx_.clear();
      state_ = kFailed;
      error_ = n == 0 ? "server closed the connection" : "connection lost";
      break;
    }
    const std::size_t got = static_cast<std::size_t>(n);
    rx_.append(buf, got);
    const std::size_t last_lf = std::string_view(buf, got).rfind('\n');
    // Tracks the unfinished line without searching rx_ again. After "ab\ncd" the tail is 2; a
    // following "ef" without a line feed makes it 4. pop_line removes bytes only up to a line
    // feed, so it leaves this count valid.
    tail_ = last_lf != std::string_view::npos ? got - last_lf - 1 : tail_ + got;
    if (tail_ > kMaxBuffered) {
      fail(kLineTooLong);
      break;
    }
    // A burst of whole lines is read on in the next poll, once the owner took these.
    if (rx_.size() > kMaxBuffered) break;
  }
  return state_;
}

void TcpStream::send(const std::string& text) { tx_ += text; }

// Also works after the connection has failed, as long as lines remain. An empty line returns true
// with empty text; without a line feed, out stays untouched.
bool TcpStream::pop_line(std::string& out) {
  const std::size_t lf = rx_.find('\n');
  if (lf == std::string::npos) return false;
  std::size_t len = lf;
  if (len > 0 && rx_[len - 1] == '\r') --len;
  out.assign(rx_, 0, len);
  rx_.erase(0, lf + 1);
  return true;
}

void TcpStream::close() {
  drop_socket();
  state_ = kIdle;
  rx_.clear();
  tail_ = 0;
  tx_.clear();
}

}  // namespace qv7mp
