// A non-blocking IPv4 UDP socket on POSIX sockets, and the process-wide reference count that
// stands for the start-up and clean-up of the socket library. Failures come back as results
// and as the text of the last failure; nothing here throws or blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/net_addr.h"

namespace qv7::net {

// Takes one reference of the socket library; tells whether sockets are usable. A failed
// start-up is not retried while references remain.
bool net_platform_init();
// Gives one reference back; nothing at count 0.
void net_platform_shutdown();

class UdpSocket {
 public:
  static constexpr int kWouldBlock = -2;

  UdpSocket() = default;
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();

  // Opens, binds (ip 0: every interface; port 0: the system chooses) and makes the socket
  // non-blocking. An open socket is closed first.
  bool open(std::uint16_t port, std::uint32_t ip, bool reuse);
  void close();
  bool is_open() const { return fd_ >= 0; }
  // The bound port; 0 when closed or when the query fails.
  std::uint16_t local_port() const;
  bool set_broadcast(bool on);
  // Bytes sent; kWouldBlock; -1 on failure or when closed.
  int send_to(const NetAddr& to, const std::uint8_t* data, std::size_t length);
  // Datagram length with from filled; kWouldBlock when nothing is pending; -1 on failure.
  // A datagram longer than the buffer is skipped and the next one read.
  int recv_from(NetAddr& from, std::uint8_t* buffer, std::size_t capacity);
  const std::string& error() const { return err_; }

 private:
  void set_err(const char* operation);
  void release();

  int fd_ = -1;
  std::string err_;
};

}  // namespace qv7::net
