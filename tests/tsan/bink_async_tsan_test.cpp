// The decode-ahead worker beside its owner's thread, also built for ThreadSanitizer: which
// frames the worker decodes for each request, what blocking mode waits for, and that a failure
// or the owner's leaving wakes and ends everything. Every access to the shared frame outside
// the worker's mutex is a reported race.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"
#include "game/movies/bink_async.h"
#include "tests/fixtures/bink_test_movie.h"

namespace bink_async_tsan_test {

using qv7engine::BinkAsync;

constexpr int kFrames = 12;

// A movie held in place with its decoder, and the frames the worker decoded, in order.
struct BatMovie {
  qv7assets::BinkFile file =
      qv7assets::BinkFile::parse(qv7fixtures::bink_test_movie({.width = 16, .height = 16, .frames = kFrames}));
  qv7assets::BinkVideoDecoder decoder{file};
  std::mutex mu;
  std::vector<int> decoded;

  void watch(BinkAsync& a) {
    a.before_decode = [this](int f) {
      std::lock_guard<std::mutex> lock(mu);
      decoded.push_back(f);
    };
  }
  std::vector<int> steps() {
    std::lock_guard<std::mutex> lock(mu);
    return decoded;
  }
};

// Waits (without a time limit of its own: the test runner has one) until `ready` is `frame`.
void bat_wait_ready(BinkAsync& a, int frame) {
  std::unique_lock<std::mutex> lock(a.mu);
  a.ready_cv.wait(lock, [&] { return a.ready == frame || a.failed; });
}

TEST(BinkAsync, StartsIdleAndBlockingWaitsForTheFrame) {
  BatMovie m;
  BinkAsync a(&m.decoder, kFrames);
  {
    std::lock_guard<std::mutex> lock(a.mu);
    EXPECT_EQ(a.ready, -1);
    EXPECT_EQ(a.wanted, -1);
    EXPECT_TRUE(a.back.empty());
  }
  a.blocking = true;
  a.want(0);
  std::lock_guard<std::mutex> lock(a.mu);
  EXPECT_EQ(a.ready, 0);
  EXPECT_EQ(a.back.size(), 16u * 16u * 4u);
}

TEST(BinkAsync, TheReadyFrameAskedAgainReturnsAtOnceAndDecodesOnce) {
  BatMovie m;
  BinkAsync a(&m.decoder, kFrames);
  m.watch(a);
  a.blocking = true;
  a.want(2);
  a.want(2);  // already ready: returns at once even while blocking
  a.want(2);
  EXPECT_EQ(m.steps(), (std::vector<int>{2}));
}

TEST(BinkAsync, WhichFramesEachRequestDecodes) {
  struct Case {
    std::vector<int> asks;
    std::vector<int> decoded;
  };
  for (const Case& c : {Case{{5}, {5}}, Case{{10, 3}, {10, 3}}, Case{{10, 11}, {10, 11}},
                        Case{{7, 10}, {7, 8, 9, 10}}}) {
    BatMovie m;
    BinkAsync a(&m.decoder, kFrames);
    m.watch(a);
    a.blocking = true;
    for (int f : c.asks) a.want(f);
    EXPECT_EQ(m.steps(), c.decoded) << c.asks.front();
    std::lock_guard<std::mutex> lock(a.mu);
    EXPECT_EQ(a.ready, c.asks.back());
  }
}

TEST(BinkAsync, StepsForwardPublishingEveryFrameOnTheWay) {
  BatMovie m;
  BinkAsync a(&m.decoder, kFrames);
  std::mutex seen_mu;
  std::vector<int> published;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(a.mu);
    int last = -1;
    for (;;) {
      a.ready_cv.wait_for(lock, std::chrono::milliseconds(5));
      if (a.ready != last) {
        last = a.ready;
        std::lock_guard<std::mutex> s(seen_mu);
        published.push_back(last);
      }
      if (last == 6) break;
    }
  });
  a.blocking = true;
  a.want(3);
  a.want(6);
  watcher.join();
  std::lock_guard<std::mutex> s(seen_mu);
  ASSERT_FALSE(published.empty());
  EXPECT_EQ(published.back(), 6);
  for (size_t i = 1; i < published.size(); ++i) EXPECT_GT(published[i], published[i - 1]);
}

TEST(BinkAsync, NonBlockingLeavesTheLastFrameUntilTheNextIsDone) {
  BatMovie m;
  BinkAsync a(&m.decoder, kFrames);
  std::mutex gate_mu;
  std::condition_variable gate_cv;
  bool open = true;
  bool at_gate = false;
  a.before_decode = [&](int f) {
    std::unique_lock<std::mutex> lock(gate_mu);
    if (f != 4) return;
    at_gate = true;
    gate_cv.notify_all();
    gate_cv.wait(lock, [&] { return open; });
  };
  a.want(1);
  bat_wait_ready(a, 1);
  {
    std::lock_guard<std::mutex> lock(gate_mu);
    open = false;
  }
  a.want(4);
  {
    // Frames 2 and 3 are decoded and published on the way; 4 is held at the gate.
    std::unique_lock<std::mutex> gate(gate_mu);
    gate_cv.wait(gate, [&] { return at_gate; });
  }
  {
    std::lock_guard<std::mutex> lock(a.mu);
    EXPECT_EQ(a.ready, 3);
    EXPECT_EQ(a.wanted, 4);
  }
  {
    std::lock_guard<std::mutex> lock(gate_mu);
    open = true;
  }
  gate_cv.notify_all();
  bat_wait_ready(a, 4);
  std::lock_guard<std::mutex> lock(a.mu);
  EXPECT_EQ(a.ready, 4);
}

TEST(BinkAsync, AnErrorStopsDecodingAndWakesABlockedWant) {
  BatMovie m;
  BinkAsync a(&m.decoder, kFrames);
  m.watch(a);
  a.blocking = true;
  a.want(1);
  a.want(kFrames);  // past the end: the decode fails, and want returns
  {
    std::lock_guard<std::mutex> lock(a.mu);
    EXPECT_TRUE(a.failed);
    EXPECT_EQ(a.ready, 1);  // the last good picture stays
    EXPECT_FALSE(a.back.empty());
  }
  a.want(2);  // nothing more is decoded
  EXPECT_EQ(m.steps(), (std::vector<int>{1, kFrames}));
}

TEST(BinkAsync, DestructionWaitsForTheFrameBeingDecoded) {
  BatMovie m;
  std::atomic<bool> inside{false}, finished{false};
  {
    BinkAsync a(&m.decoder, kFrames);
    a.before_decode = [&](int) {
      inside = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
    };
    a.want(0);
    while (!inside) std::this_thread::yield();
  }
  EXPECT_TRUE(finished);
}

TEST(BinkAsync, AStopWakesABlockedWant) {
  BatMovie m;
  BinkAsync a(&m.decoder, kFrames);
  std::atomic<bool> inside{false};
  std::mutex gate_mu;
  std::condition_variable gate_cv;
  bool open = false;
  a.before_decode = [&](int) {
    inside = true;
    std::unique_lock<std::mutex> lock(gate_mu);
    gate_cv.wait(lock, [&] { return open; });
  };
  std::thread stopper([&] {
    while (!inside) std::this_thread::yield();
    {
      std::lock_guard<std::mutex> lock(a.mu);
      a.stop = true;
    }
    a.ready_cv.notify_all();
    {
      std::lock_guard<std::mutex> lock(gate_mu);
      open = true;
    }
    gate_cv.notify_all();
  });
  a.blocking = true;
  a.want(3);  // returns once stop is set
  stopper.join();
  std::lock_guard<std::mutex> lock(a.mu);
  EXPECT_TRUE(a.stop);
}

}  // namespace bink_async_tsan_test
