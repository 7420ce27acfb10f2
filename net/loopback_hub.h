// An in-process stand-in for the network: endpoints exchange datagrams through the hub, which
// can delay, drop, duplicate and partition traffic, so that several engines run against each
// other in one process. The hub's clock and random source make every run repeatable.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <random>

#include "net/datagram_io.h"

namespace qv7::net {

class LoopbackHub {
 public:
  using Clock = std::function<std::uint32_t()>;

  struct InFlight {
    std::uint32_t due = 0;
    std::uint64_t seq = 0;
    PeerAddr from;
    PeerAddr to;
    std::vector<std::uint8_t> data;
  };

  class Endpoint : public DatagramIO {
   public:
    Endpoint(LoopbackHub& hub, const PeerAddr& self) : hub_(hub), self_addr_(self) {}
    bool send(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length) override;
    bool recv(PeerAddr& from, std::vector<std::uint8_t>& out) override;
    const PeerAddr& address() const { return self_addr_; }

   private:
    LoopbackHub& hub_;
    PeerAddr self_addr_;
  };

  LoopbackHub(Clock clock, std::uint32_t seed) : clock_(std::move(clock)), rng_(seed) {}

  Endpoint& create(const PeerAddr& address);
  void set_partitioned(const PeerAddr& address, bool on);
  bool cut(const PeerAddr& address) const;

  void set_loss(double p) { loss_ = p; }
  void set_duplicate(double p) { duplicate_ = p; }
  void set_delay(std::uint32_t min_delay, std::uint32_t max_delay) {
    min_delay_ = min_delay;
    max_delay_ = max_delay;
  }
  std::uint64_t delivered() const { return delivered_; }
  std::uint64_t dropped() const { return dropped_; }
  std::size_t in_flight() const { return in_flight_.size(); }

 private:
  double draw();

  Clock clock_;
  std::mt19937 rng_;
  std::vector<std::unique_ptr<Endpoint>> endpoints_;
  std::vector<PeerAddr> partitioned_;
  std::deque<InFlight> in_flight_;
  std::uint64_t next_seq_ = 0;
  std::uint64_t delivered_ = 0;
  std::uint64_t dropped_ = 0;
  double loss_ = 0;
  double duplicate_ = 0;
  std::uint32_t min_delay_ = 0;
  std::uint32_t max_delay_ = 0;
};

}  // namespace qv7::net
