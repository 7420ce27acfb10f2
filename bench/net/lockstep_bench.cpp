// The netcode's work per peer and frame: eight lockstep sessions on an in-process hub, each
// sending an order every few frames, the World's checksum left out (a constant stands in).
// And the packing of group orders: 100-unit MEGAMISSION groups into compressed frame packets.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "net/event_codec.h"
#include "net/loopback_hub.h"
#include "net/lockstep.h"

namespace lockstep_bench {

using namespace qv7::net;

constexpr int kPeers = 8;

qv7::net::PeerAddr bench_addr(int p) { return PeerAddr{NetAddr{0x0A000001u + static_cast<std::uint32_t>(p), 1}, 0}; }

struct Match {
  std::uint32_t clock = 0;
  LoopbackHub hub{[this] { return clock; }, 1};
  std::vector<std::unique_ptr<NetManager>> managers;
  std::vector<std::unique_ptr<LockstepSession>> sessions;

  Match() {
    for (int p = 0; p < kPeers; ++p) {
      managers.push_back(std::make_unique<NetManager>(hub.create(bench_addr(p)), [this] { return clock; }, 0xAA04));
      for (int q = 0; q < kPeers; ++q) {
        if (q != p) managers.back()->create_connection(q, bench_addr(q));
      }
      LockstepConfig c;
      c.self_id = p;
      for (int q = 0; q < kPeers; ++q) c.players.push_back(q);
      c.check_from = 0;
      sessions.push_back(std::make_unique<LockstepSession>(*managers.back(), c));
    }
  }
  // One frame on every peer.
  void frame() {
    for (auto& s : sessions) {
      if (s->frame() % 3 == 0) {
        ev::MegaMission m;
        m.whom = TargetRef{s->frame(), 1};
        m.mission = 2;
        s->queue_local(ev::mega_mission(0, m));
      }
      s->begin_frame(0xC0FFEEu);
    }
    bool all = false;
    while (!all) {
      all = true;
      for (auto& s : sessions) {
        if (s->phase() == LockstepSession::kExecuted || s->phase() == LockstepSession::kNoEvents) continue;
        const int r = s->poll();
        if (r != 0) all = false;
      }
      clock += 1;
    }
    for (auto& s : sessions) s->end_frame();
    clock += 16;
  }
};

void BM_LockstepPerPeerFrame(benchmark::State& state) {
  Match m;
  for (int i = 0; i < 300; ++i) m.frame();  // past the start and the first checksums
  for (auto _ : state) m.frame();
  state.SetItemsProcessed(state.iterations() * kPeers);
  state.counters["us_per_peer_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPeers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LockstepPerPeerFrame)->Unit(benchmark::kMicrosecond);

void BM_PackGroupsOfHundred(benchmark::State& state) {
  std::vector<Event> group;
  for (std::uint32_t u = 0; u < 100; ++u) {
    ev::MegaMission m;
    m.whom = TargetRef{u, 1};
    m.mission = 2;
    group.push_back(ev::mega_mission(0, m));
  }
  EventEncoder enc;
  std::uint8_t packet[558];
  std::vector<Event> sent;
  sent.reserve(128);
  std::deque<Event> q;
  std::uint32_t frame = 1;
  for (auto _ : state) {
    // A new destination each time, so that the group is packed in full, not as a cache hit.
    for (Event& e : group) e.data[12] = static_cast<std::uint8_t>(frame);
    q.assign(group.begin(), group.end());
    sent.clear();
    int n = 0;
    benchmark::DoNotOptimize(enc.add_compressed(q, packet, sizeof packet, 14, 1000, frame, 0, frame, sent, 16384, n));
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PackGroupsOfHundred);

void BM_UnpackGroupsOfHundred(benchmark::State& state) {
  std::deque<Event> q;
  for (std::uint32_t u = 0; u < 100; ++u) {
    ev::MegaMission m;
    m.whom = TargetRef{u, 1};
    m.mission = 2;
    q.push_back(ev::mega_mission(0, m));
  }
  EventEncoder enc;
  std::uint8_t packet[558];
  FrameHeader h;
  h.player = 1;
  h.write(packet);
  std::vector<Event> sent;
  int n = 0;
  const std::size_t len = enc.add_compressed(q, packet, sizeof packet, 14, 1000, 10, 1, 1, sent, 16384, n);
  EventDecoder dec;
  std::vector<Event> out;
  out.reserve(128);
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(dec.extract(packet, len, out, 16384));
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_UnpackGroupsOfHundred);

}  // namespace lockstep_bench
