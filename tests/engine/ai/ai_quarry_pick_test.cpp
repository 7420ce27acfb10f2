// A team's quarry pick over hundreds of candidates: it chooses the unit and leaves the house's
// stream where drawing once for every candidate in index order does.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ai/ai_base.h"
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

}  // namespace ai_quarry_pick_test
