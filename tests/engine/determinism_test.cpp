// A match is a function of its map, seed and commands: a battle played live and recorded,
// then replayed from the command log's text, holds the same World in every frame; and a fixed
// battle reaches one pinned state, whatever the build.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle_world.h"
#include "engine/commands/apply_command.h"
#include "engine/commands/command_log.h"
#include "engine/save/save_access.h"
#include "engine/save/sync_hash.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;

// What the battle showed, to make sure every mechanism took part.
struct Seen {
  std::set<int> projectile_kinds;
  int frags = 0;
  int prism_supported = 0;
  int defence_shots = 0;
  int garrison_shots = 0;
  int deaths[2] = {0, 0};
};

void watch(const World& w, Seen& seen) {
  for (const Projectile& p : w.projectiles_) seen.projectile_kinds.insert(p.kind);
}

void sum_up(const World& w, const testing::Battle& b, Seen& seen) {
  seen.frags = static_cast<int>(w.frag_events_.size());
  for (const FireEvent& e : w.fire_events_) {
    seen.prism_supported += e.label == "PrismShotSupported" ? 1 : 0;
    seen.defence_shots += e.firing_building >= 0 ? 1 : 0;
  }
  seen.garrison_shots = static_cast<int>(w.garrison_shots_);
  for (int h = 0; h < 2; ++h)
    for (int i : b.units[h]) seen.deaths[h] += w.units_[static_cast<std::size_t>(i)].alive ? 0 : 1;
}

TEST(Determinism, ABattleReplayedFromItsLogMatchesEveryFrame) {
  constexpr int kFrames = 3000;
  const qv7assets::MapFile map = testing::battle_map();
  World live(map);
  const testing::Battle battle = testing::set_up_battle(live);
  World replay = live;
  const std::vector<Command> orders = testing::battle_orders(live, battle, kFrames);

  // Play and record, as the host of a match does.
  std::string log = command_log_header("test", {1, 2, 3}, 0x5EED1234u, 640, 480);
  std::vector<std::uint64_t> hashes;
  Seen seen;
  std::size_t next = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (; next < orders.size() && orders[next].frame == static_cast<std::uint32_t>(f); ++next)
      if (apply_net_command(live, orders[next], orders[next].house, nullptr))
        log += command_to_line(orders[next]) + "\n";
    live.step(kFrame);
    watch(live, seen);
    hashes.push_back(save::world_sync_hash(live, nullptr));
  }
  ASSERT_EQ(next, orders.size());

  // Replay from the text alone.
  const CommandLog read = parse_command_log(log);
  ASSERT_EQ(read.commands.size(), orders.size()) << "every order was valid and logged";
  next = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (; next < read.commands.size() && read.commands[next].frame == static_cast<std::uint32_t>(f); ++next)
      ASSERT_TRUE(apply_net_command(replay, read.commands[next], read.commands[next].house, nullptr));
    replay.step(kFrame);
    ASSERT_EQ(save::world_sync_hash(replay, nullptr), hashes[static_cast<std::size_t>(f)]) << "frame " << f;
  }
  EXPECT_EQ(live, replay);

  // Every mechanism of the battle was in play.
  sum_up(live, battle, seen);
  EXPECT_EQ(seen.projectile_kinds, (std::set<int>{1, 2, 3}));
  EXPECT_GT(seen.frags, 0);
  EXPECT_GT(seen.prism_supported, 0);
  EXPECT_GT(seen.defence_shots, 0);
  EXPECT_GT(seen.garrison_shots, 0);
  EXPECT_GT(seen.deaths[0], 0);
  EXPECT_GT(seen.deaths[1], 0);
}

// The battle's saved state at the start and its sync hash after 1,000 frames, pinned: the plain
// and the sanitizer builds, and every later change that is meant to keep the simulation as it
// is, must reach these same values.
TEST(Determinism, AFixedBattleReachesItsPinnedStateAfterAThousandFrames) {
  constexpr int kFrames = 1000;
  const qv7assets::MapFile map = testing::battle_map();
  World w(map);
  const testing::Battle battle = testing::set_up_battle(w);
  const std::vector<Command> orders = testing::battle_orders(w, battle, kFrames);
  const std::uint64_t start = save::fnv1a(save::save_world(w), save::kFnvOffsetBasis);
  EXPECT_EQ(start, 0x6669F87ADCD67EADull) << std::hex << start;
  std::size_t next = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (; next < orders.size() && orders[next].frame == static_cast<std::uint32_t>(f); ++next)
      apply_net_command(w, orders[next], orders[next].house, nullptr);
    w.step(kFrame);
  }
  const std::uint64_t hash = save::world_sync_hash(w, nullptr);
  EXPECT_EQ(hash, 0x57074F3424D56D63ull) << std::hex << hash;
}

TEST(Determinism, DifferentSeedsDiverge) {
  const auto map = testing::flat_map(16, 16);
  World a(map);
  World b(map);
  b.set_session_seed(1);
  EXPECT_NE(a, b);
  EXPECT_NE(save::world_sync_hash(a, nullptr), save::world_sync_hash(b, nullptr));
}

}  // namespace
}  // namespace qv7engine
