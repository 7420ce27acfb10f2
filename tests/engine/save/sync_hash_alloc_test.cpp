// The sync hash runs for every full check of a match: it folds the World's members in place and
// allocates nothing, however many records the World holds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/commands/apply_command.h"
#include "engine/save/record_fields.h"
#include "engine/save/sync_hash.h"
#include "tests/engine/battle_world.h"
#include "tests/engine/econ_world.h"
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

// The type tables a World carries fold as they are too: unit profiles with their names, weapons
// and lists, and a computer player's configuration with its building table, roster and AI data.
// Names are longer than a string's inline buffer, so a copy on the way would be counted.
TEST(SyncHashAllocation, HashingUnitProfilesAndAComputerConfigurationAllocatesNothing) {
#if defined(QV7_SANITIZED)
  GTEST_SKIP() << "the sanitizer build keeps its own operator new";
#endif
  using namespace qv7engine;
  namespace fx = qv7engine::testing;
  std::vector<UnitCombat> profiles(3);
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    UnitCombat& c = profiles[i];
    c.image = std::string("A_LONG_UNIT_IMAGE_NAME_").append(std::to_string(i));
    c.verses.assign(11, 75);
    c.secondary.present = true;
    c.secondary.name = "A_LONG_SECONDARY_WEAPON_NAME";
    c.secondary.verses.assign(11, 50);
    c.an_type.spawns = "A_LONG_SPAWNED_UNIT_TYPE_NAME";
    c.an_type.death_weapon.verses.assign(11, 25);
    c.targeting.name = c.image;
    c.w5.airstrike_team_type = "A_LONG_AIRSTRIKE_TEAM_TYPE";
  }
  AiHouseConfig cfg;
  cfg.building_types = fx::econ_types();
  cfg.buildup_durations.assign(cfg.building_types.size(), 1.5);
  cfg.prerequisite_groups = {{"A_LONG_PREREQUISITE_GROUP", {"A_LONG_POWER_PLANT_TYPE"}}};
  cfg.protect_flags.assign(cfg.building_types.size(), 1);
  cfg.team.unit_types = {fx::unit_def("E1", 100, 1), fx::unit_def("MTNK", 700, 2)};
  cfg.team.unit_types[1].combat = profiles[0];
  TaskForce force;
  force.id = "A_LONG_TASK_FORCE_IDENTIFIER";
  force.members = {{2, 1}};
  cfg.team.aimd.task_forces = {force};
  TeamType team;
  team.id = "A_LONG_TEAM_TYPE_IDENTIFIER";
  cfg.team.aimd.team_types = {team};
  AITriggerType trigger;
  trigger.id = "A_LONG_AI_TRIGGER_IDENTIFIER";
  cfg.team.aimd.ai_trigger_types = {trigger};

  const std::uint64_t before = g_sync_hash_allocations.load();
  save::SyncHasher h;
  save::io(h, profiles);
  save::io(h, cfg);
  EXPECT_EQ(g_sync_hash_allocations.load() - before, 0u);
  EXPECT_NE(h.value(), save::kFnvOffsetBasis);
}

}  // namespace sync_hash_alloc_test
