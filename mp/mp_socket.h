// stable: IPv4 endpoints of the multiplayer services, name resolution, the steady millisecond
// clock every lobby, LAN and server tick runs on, the machine's own interfaces, and the
// non-blocking TCP line stream under the game-server link. Failures are results and short
// texts, never exceptions; nothing here blocks except a name look-up in `resolve`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_addr.h"

namespace qv7mp {

// Address and port in host byte order (10.0.0.1 is 0x0A000001), the shape of
// qv7::net::NetAddr; the two are copied field by field.
struct Addr {
  std::uint32_t ip = 0;
  std::uint16_t port = 0;

  // "192.168.1.20"
  std::string ip_str() const;
  // "192.168.1.20:50020"
  std::string str() const;

  qv7::net::NetAddr net() const { return qv7::net::NetAddr{ip, port}; }
  static Addr of(const qv7::net::NetAddr& a) { return Addr{a.ip, a.port}; }

  friend bool operator==(const Addr&, const Addr&) = default;
};

// One local IPv4 interface that is up. The mask is 0 when the platform gives none; the name
// is the system's interface name, empty where the platform has none.
struct LocalIf {
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  std::string name;
};

// Starts the socket library once and keeps the result for the life of the process.
bool net_init();
// Exactly four dotted decimal numbers of at most 255; out is written only on success.
bool parse_ipv4(const std::string& text, std::uint32_t& out);
// "host" or "host:port"; blanks around the host are dropped, a dotted address needs no
// look-up, port 0 and an unreadable port are refused, and so is a host that cannot be a host
// name (host_name_form), before any look-up. out is written only on success.
bool resolve(const std::string& text, std::uint16_t default_port, Addr& out);
// Whether the text can be a host name: dot-separated labels of letters, digits and hyphens, 1 to
// 63 characters each, none starting or ending with a hyphen, 253 characters at most (one dot may
// end it). A last label of digits only is refused too: that is a mistyped dotted address, which
// the platform's resolver would otherwise send out as a query.
bool host_name_form(const std::string& text);
// The look-up behind `resolve` for a host name of that form: its IPv4 address in host byte order
// into ip, or false. Empty, as at start, is the platform's resolver; tests put one of their own
// here so that no query leaves the machine.
using HostLookup = std::function<bool(const std::string& host, std::uint32_t& ip)>;
void set_host_lookup(HostLookup lookup);
// One host's address with a port: not 0.x.x.x, not multicast, not the reserved range with the
// broadcast address, and a port other than 0. What a relay or a peer named by a server must be.
bool unicast_endpoint(const Addr& a);
// Milliseconds of the steady clock; only differences mean anything.
std::uint64_t now_ms();

// The IPv4 interfaces that are up, at most 32.
std::vector<LocalIf> interfaces();
// Where LAN discovery sends: every usable interface's directed broadcast, 255.255.255.255 and
// 127.0.0.1, ascending, no duplicates.
std::vector<std::uint32_t> broadcast_targets();
// The same for a given interface list.
std::vector<std::uint32_t> broadcast_targets_of(const std::vector<LocalIf>& ifs);
// A comma-separated list of dotted IPv4 addresses (blanks around each allowed), ascending
// without duplicates; what does not read as an address is left out.
std::vector<std::uint32_t> parse_ipv4_list(const std::string& text);
// Usable addresses best first: home networks, other private ranges, public, carrier NAT,
// link-local; tunnel and cellular interfaces behind ordinary ones. No duplicates.
std::vector<std::uint32_t> rank_local_ipv4s(const std::vector<LocalIf>& ifs);
std::vector<std::uint32_t> local_ipv4s();

// A non-blocking TCP client that sends text and hands out received lines. The owner calls
// `poll` once a tick and then takes lines with `pop_line`.
class TcpStream {
 public:
  enum State : int { kIdle = 0, kConnecting = 1, kConnected = 2, kFailed = 3 };
  // The longest line a server may send; a longer one fails the stream (its text says so).
  // Complete lines waiting to be taken do not count: past this many buffered bytes a poll
  // stops reading and leaves the rest in the socket until the owner has taken lines.
  static constexpr std::size_t kMaxBuffered = 1048576;
  static constexpr const char* kLineTooLong = "server sent a line too long";

  TcpStream() = default;
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;
  ~TcpStream();

  // True when connected or under way; false (state 3, `error` set) when it failed at once.
  bool connect(const Addr& to);
  // Advances the connection, sends what is queued, receives what arrived; the state after it.
  int poll();
  // Queues text; it leaves in the next poll that finds the stream connected.
  void send(const std::string& text);
  // The next complete line without its line feed (and one carriage return before it).
  bool pop_line(std::string& out);
  // Back to idle; the error text stays readable.
  void close();

  int state() const { return state_; }
  const std::string& error() const { return error_; }
  std::size_t buffered() const { return rx_.size(); }
  std::size_t queued() const { return tx_.size(); }

 private:
  void fail(const char* text);
  void drop_socket();

  int sock_ = -1;
  int state_ = kIdle;
  std::string rx_;
  std::string tx_;
  std::string error_;
  std::size_t tail_ = 0;  // bytes at the end of rx_ after its last line feed
};

}  // namespace qv7mp
