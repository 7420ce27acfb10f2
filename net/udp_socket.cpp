// POSIX UDP sockets behind the netcode's socket interface.
#include "net/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv7::net {

namespace {

// Wraps a descriptor so that each open socket holds exactly one reference of the process-wide
// count: open takes it, and release gives it back together with the descriptor. The mutex guards
// the count and its flag, not the sockets themselves. Sends and receives retry when a signal
// interrupts them and report an empty or full queue as kWouldBlock, apart from real failures.
std::mutex g_init_mu;
int g_init_refs = 0;
bool g_init_ok = false;

// Takes address and port in host byte order, as NetAddr holds them, and converts both to network
// order; recv_from does the reverse.
sockaddr_in udp_socket_sockaddr(std::uint32_t ip, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(ip);
  return sa;
}

}  // namespace

bool net_platform_init() {
  std::lock_guard lock(g_init_mu);
  const int old = g_init_refs++;
  // POSIX sockets need no start-up; the count still mirrors the library's reference rule so
  // that callers pair their calls the same way on every platform.
  if (old <= 0) g_init_ok = true;
  return g_init_ok;
}

void net_platform_shutdown() {
  std::lock_guard lock(g_init_mu);
  // A surplus call stops here, so the count cannot drop below zero and upset later pairs.
  if (g_init_refs == 0) return;
  if (--g_init_refs == 0) g_init_ok = false;
}

// The reference moves along with the descriptor. Setting the source to -1 keeps its destructor
// from closing the socket and giving the reference back a second time.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(other.fd_), err_(std::move(other.err_)) {
  other.fd_ = -1;
  other.err_.clear();
}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  // Without this test a self-assignment would close the very descriptor it is meant to keep.
  if (this != &other) {
    release();
    fd_ = other.fd_;
    err_ = std::move(other.err_);
    other.fd_ = -1;
    other.err_.clear();
  }
  return *this;
}

UdpSocket::~UdpSocket() { release(); }

void UdpSocket::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  // Marks the socket closed, so a second release, such as the destructor's after close, does
  // nothing.
  fd_ = -1;
  net_platform_shutdown();
}

void UdpSocket::close() { release(); }

// Reads errno, so it has to run straight after the failed call and before release, whose close may
// overwrite the value.
void UdpSocket::set_err(const char* operation) {
  err_ = std::string(operation) + ": errno " + std::to_string(errno) + " (" +
         std::strerror(errno) + ")";
}

bool UdpSocket::open(std::uint16_t port, std::uint32_t ip, bool reuse) {
  release();
  if (!net_platform_init()) {
    err_ = "socket library init failed";
    // The reference counted even though start-up failed; it is kept, as no socket holds it.
    return false;
  }
  fd_ = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd_ < 0) {
    set_err("socket");
    // With no descriptor, release would return at once, so the reference is given back directly.
    net_platform_shutdown();
    return false;
  }
  if (reuse) {
    // The option has to be set before bind to have an effect on it. Its result is ignored; bind
    // decides whether the port can be had.
    int one = 1;
    (void)::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  }
  const sockaddr_in sa = udp_socket_sockaddr(ip, port);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    set_err("bind");
    release();
    return false;
  }
  // Reads the present flags first so that adding O_NONBLOCK keeps the others. If either call fails
  // the socket is closed, so open never leaves a blocking one behind.
  const int fl = ::fcntl(fd_, F_GETFL, 0);
  if (fl < 0 || ::fcntl(fd_, F_SETFL, fl | O_NONBLOCK) != 0) {
    set_err("fcntl(O_NONBLOCK)");
    release();
    return false;
  }
  return true;
}

std::uint16_t UdpSocket::local_port() const {
  if (fd_ < 0) return 0;
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // After an open with port 0, this query is how the port chosen by the system becomes known.
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

bool UdpSocket::set_broadcast(bool on) {
  if (fd_ < 0) return false;
  int v = on ? 1 : 0;
  if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &v, sizeof v) != 0) {
    set_err("setsockopt(SO_BROADCAST)");
    return false;
  }
  return true;
}

int UdpSocket::send_to(const NetAddr& to, const std::uint8_t* data, std::size_t length) {
  if (fd_ < 0) return -1;
  const sockaddr_in sa = udp_socket_sockaddr(to.ip, to.port);
  for (;;) {
    const ssize_t n = ::sendto(fd_, data, length, MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kWouldBlock;
    set_err("sendto");
    return -1;
  }
}

int UdpSocket::recv_from(NetAddr& from, std::uint8_t* buffer, std::size_t capacity) {
  if (fd_ < 0) return -1;
  for (;;) {
    sockaddr_in sa{};
    // The call overwrites the length with the size it filled in, so it is set anew for each
    // attempt.
    socklen_t len = sizeof sa;
    // MSG_TRUNC reports the datagram's whole length, so one longer than the buffer is seen
    // and skipped (its tail is lost) instead of being handed on cut short.
    const ssize_t n = ::recvfrom(fd_, buffer, capacity, MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&sa), &len);
    if (n >= 0) {
      if (static_cast<std::size_t>(n) > capacity) continue;
      from.ip = ntohl(sa.sin_addr.s_addr);
      from.port = ntohs(sa.sin_port);
      return static_cast<int>(n);
    }
    // A refused connection reports an earlier send that found no listener. It says nothing about
    // other senders' datagrams, so reading goes on.
    if (errno == EINTR || errno == ECONNREFUSED) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kWouldBlock;
    set_err("recvfrom");
    return -1;
  }
}

}  // namespace qv7::net
