// A team's quarry pick over hundreds of candidates: it chooses the unit and leaves the house's
// stream where drawing once for every candidate in index order does, through the World, over
// the grid of a candidate list and with the bound alone; and skipping draws in one jump.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ai/ai_base.h"
#include "engine/ai/ai_quarry.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace ai_quarry_pick_test {

using qv7engine::World;

// Every live unit of another house, in index order, draws once and scores its squared distance
// times 90 plus the draw's remainder by 21; units outside the chosen enemy lose to every unit
// of it; the first of equal scores wins.
int pick_by_drawing_each(const World& w, int house, int enemy, int x, int y, std::uint32_t& rng) {
  int best = -1;
  std::int64_t best_score = 0;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const qv7engine::Unit& u = w.units_[i];
    if (u.house == house) continue;
    const std::int64_t dx = u.cell_x - x;
    const std::int64_t dy = u.cell_y - y;
    std::int64_t score = (dx * dx + dy * dy) * static_cast<std::int64_t>(qv7engine::ai_rand(rng) % 21 + 90);
    if (enemy >= 0 && u.house != enemy) score += 1000000000000;
    if (best < 0 || score < best_score) {
      best = static_cast<int>(i);
      best_score = score;
    }
  }
  return best;
}

TEST(AiQuarryPick, ChoosesAndDrawsAsScoringEveryCandidate) {
  const qv7assets::MapFile map = qv7engine::testing::flat_map(64, 64);
  // A blob of units close together (many near-ties) and a spread of far ones, in three houses.
  World w(map);
  for (int h = 0; h < 3; ++h) w.set_house(h, qv7engine::HouseRec{h, h, "", h, true, false});
  std::uint32_t place = 12345;
  for (int i = 0; i < 400; ++i) {
    const std::uint32_t r = qv7engine::ai_rand(place);
    const bool blob = i % 3 != 0;
    const int x = blob ? 30 + static_cast<int>(r % 8) : 2 + static_cast<int>(r % 60);
    const int y = blob ? 40 + static_cast<int>((r >> 8) % 8) : 2 + static_cast<int>((r >> 16) % 60);
    qv7engine::testing::add_test_tank(w, x, y, 1 + i % 2 + (i % 7 == 0 ? -1 : 0));
  }
  w.enable_ai_house(0, qv7engine::AiHouseConfig{});
  for (int enemy : {-1, 1, 2}) {
    w.ai_houses_[0].enemy_house = enemy;
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{33, 43}, std::pair{60, 10}, std::pair{20, 50}})
      // Many streams: a unit a little farther than the nearest wins only on a low draw.
      for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::uint32_t fast = seed * 2654435761u;
        std::uint32_t slow = fast;
        EXPECT_EQ(w.ai_pick_quarry_unit(0, 1, x, y, fast, true), pick_by_drawing_each(w, 0, enemy, x, y, slow))
            << enemy << " " << x << "," << y << " " << seed;
        EXPECT_EQ(fast, slow);
      }
  }
}

using qv7engine::AiQuarryAsk;
using qv7engine::AiQuarryIndex;
using qv7engine::AiQuarryUnit;

TEST(AiQuarryPick, SkippingDrawsLeavesTheStateOfDrawingOneByOne) {
  std::uint32_t pick = 99;
  for (std::uint32_t start : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 2463534242u, 12345u}) {
    std::vector<std::uint32_t> counts = {0, 1, 2, 23, 24, 25, 31, 32, 64, 1000, 65543, 250000};
    for (int k = 0; k < 20; ++k) counts.push_back(qv7engine::ai_rand(pick) % 5000);
    for (std::uint32_t n : counts) {
      std::uint32_t stepped = start;
      for (std::uint32_t i = 0; i < n; ++i) qv7engine::ai_rand(stepped);
      EXPECT_EQ(qv7engine::ai_rand_skip(start, n), stepped) << start << " " << n;
    }
  }
}

// A random list: a dense blob (near-ties), a spread, and units far outside both; mixed kinds,
// airborne ones and owners 0 to 4 (and -1).
std::vector<AiQuarryUnit> random_candidates(std::uint32_t& rng, int count, int spread, int origin) {
  std::vector<AiQuarryUnit> out;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t r = qv7engine::ai_rand(rng);
    const std::uint32_t s = qv7engine::ai_rand(rng);
    AiQuarryUnit c;
    c.unit = 1000 + i;
    c.owner = static_cast<int>(r % 6) - 1;
    const int shape = static_cast<int>(s % 10);
    const int side = shape < 6 ? 6 : shape < 9 ? spread : spread * 8;
    c.x = origin + static_cast<int>((r >> 8) % static_cast<std::uint32_t>(side));
    c.y = origin + static_cast<int>((s >> 8) % static_cast<std::uint32_t>(side));
    c.airborne = (s >> 4) % 5 == 0;
    c.harvester = (s >> 7) % 4 == 0;
    c.vehicle = (r >> 5) % 2 == 0;
    out.push_back(c);
  }
  return out;
}

TEST(AiQuarryPick, GridAndBoundedPicksMatchDrawingEveryCandidate) {
  struct Case {
    int count;
    int spread;
    int origin;  // cells far from the origin leave the grid to the plain pick
  };
  const Case cases[] = {{0, 8, 0}, {1, 8, 0}, {7, 40, -20}, {300, 64, 0}, {900, 200, 30}, {400, 30, -3},
                        {200, 64, (1 << 20) + 5}, {150, 5000, 0}};
  std::uint32_t rng = 777;
  for (const Case& k : cases) {
    const std::vector<AiQuarryUnit> list = random_candidates(rng, k.count, k.spread, k.origin);
    const AiQuarryIndex index(list);
    for (int q = 0; q < 60; ++q) {
      AiQuarryAsk ask;
      const std::uint32_t r = qv7engine::ai_rand(rng);
      const int quarries[] = {1, 8, 3, 4, 5, 0, 2};
      ask.quarry = quarries[r % 7];
      ask.enemy = static_cast<int>((r >> 4) % 8) - 1;  // 5 and 6 own nothing
      ask.can_hit_air = (r >> 8) % 2 == 0;
      // Inside the list's area, at its edge, and well outside it.
      const int reach = (r >> 10) % 3 == 0 ? k.spread * 20 : k.spread + 4;
      ask.x = k.origin - 2 + static_cast<int>((r >> 12) % static_cast<std::uint32_t>(reach)) - (r % 5 == 0 ? reach : 0);
      ask.y = k.origin - 2 + static_cast<int>((r >> 20) % static_cast<std::uint32_t>(reach));
      // So far off that distance outweighs the penalty for another house.
      if (q % 13 == 0) ask.x += 400000;
      for (std::uint32_t seed : {1u, 0xDEADBEEFu, r | 1u}) {
        std::uint32_t slow = seed;
        std::uint32_t grid = seed;
        std::uint32_t bounded = seed;
        const int want = qv7engine::ai_quarry_pick_each(list, ask, slow);
        EXPECT_EQ(index.pick(ask, grid), want) << k.count << " " << q;
        EXPECT_EQ(grid, slow) << k.count << " " << q;
        EXPECT_EQ(qv7engine::ai_quarry_pick_bounded(list, ask, bounded), want) << k.count << " " << q;
        EXPECT_EQ(bounded, slow) << k.count << " " << q;
      }
    }
  }
}

}  // namespace ai_quarry_pick_test
