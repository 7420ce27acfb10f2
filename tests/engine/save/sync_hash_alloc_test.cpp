// The sync hash runs for every full check of a match: it folds the World's members in place and
// allocates nothing, however many records the World holds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/commands/apply_command.h"
#include "engine/save/sync_hash.h"
#include "tests/engine/battle_world.h"
#include "tests/engine/world_fixture.h"

namespace sync_hash_alloc_test {
// Allocations made through the replaced operator new below, by any test of the program.
std::atomic<std::uint64_t> g_sync_hash_allocations{0};
}  // namespace sync_hash_alloc_test

// Counts every scalar allocation of the program; the array and aligned forms keep the library's.
// The sanitizer build keeps its own allocator whole: it pairs every new with its delete.
#if !defined(QV7_SANITIZED)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  sync_hash_alloc_test::g_sync_hash_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  sync_hash_alloc_test::g_sync_hash_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n != 0 ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace sync_hash_alloc_test {

using qv7engine::World;

TEST(SyncHashAllocation, HashingABattleMidFightAllocatesNothing) {
#if defined(QV7_SANITIZED)
  GTEST_SKIP() << "the sanitizer build keeps its own operator new";
#endif
  const qv7assets::MapFile map = qv7engine::testing::battle_map();
  World w(map);
  const qv7engine::testing::Battle battle = qv7engine::testing::set_up_battle(w);
  constexpr int kFrames = 300;
  const std::vector<qv7engine::Command> orders = qv7engine::testing::battle_orders(w, battle, kFrames);
  std::size_t next = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (; next < orders.size() && orders[next].frame == static_cast<std::uint32_t>(f); ++next)
      qv7engine::apply_net_command(w, orders[next], orders[next].house, nullptr);
    w.step(qv7engine::testing::kFrame);
  }
  ASSERT_FALSE(w.units_.empty());
  ASSERT_FALSE(w.buildings_.empty());

  // The counter itself works: a vector's buffer is one allocation.
  const std::uint64_t before_probe = g_sync_hash_allocations.load();
  auto* probe = new std::vector<int>(4);
  delete probe;
  ASSERT_GE(g_sync_hash_allocations.load() - before_probe, 2u);

  const std::uint64_t before = g_sync_hash_allocations.load();
  const std::uint64_t hash = qv7engine::save::world_sync_hash(w, nullptr);
  const std::uint64_t save_hash = qv7engine::save::world_save_hash(w, qv7engine::save::kFnvOffsetBasis);
  EXPECT_EQ(g_sync_hash_allocations.load() - before, 0u);
  EXPECT_NE(hash, 0u);
  EXPECT_NE(save_hash, 0u);
}

}  // namespace sync_hash_alloc_test
