// A team's pick of a hostile unit to attack. Every admitted candidate draws once from the house's
// team stream, in list order, and scores its squared distance to the asking point times 90 plus
// the draw's remainder by 21; one outside the chosen enemy house adds a penalty that loses
// against any unit of it; the first of equal scores wins. A house's teams pick many times a
// frame from one list, so the list is kept with a grid of its cells and the pick reads only the
// candidates near the nearest one, drawing past the rest in jumps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/world_records.h"

namespace qv7engine {

struct AiQuarryAsk {
  std::int32_t enemy = -1;  // the house's chosen enemy, or -1
  std::int32_t quarry = 1;  // 1 and 8 any unit, 3 harvesters, 4 infantry, 5 vehicles
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool can_hit_air = false;
};

// A unit outside the chosen enemy house adds this to its score.
inline constexpr std::int64_t kAiQuarryOtherHouse = 1000000000000;

// Draws once for every admitted candidate and scores each; -1 when none is admitted.
int ai_quarry_pick_each(const std::vector<AiQuarryUnit>& candidates, const AiQuarryAsk& ask, std::uint32_t& rng);

// Scores only the candidates that can still win against the nearest one's highest score and
// jumps over the others' draws; the same unit and the same stream as ai_quarry_pick_each.
int ai_quarry_pick_bounded(const std::vector<AiQuarryUnit>& candidates, const AiQuarryAsk& ask, std::uint32_t& rng);

class AiQuarryIndex {
 public:
  explicit AiQuarryIndex(std::vector<AiQuarryUnit> units);
  const std::vector<AiQuarryUnit>& units() const { return units_; }
  // The same unit and the same stream as ai_quarry_pick_each over units().
  int pick(const AiQuarryAsk& ask, std::uint32_t& rng) const;

 private:
  // Grid buckets of kBucket by kBucket cells over the candidates' cells.
  static constexpr std::int32_t kBucket = 8;
  // Per admission rule (4 quarry kinds, with or without air): each candidate's draw number
  // from 1 (0 when not admitted) and the count of draws, made on first use.
  struct Draws {
    bool made = false;
    std::vector<std::uint32_t> number;
    std::uint32_t count = 0;
    std::vector<std::uint32_t> by_owner;  // admitted candidates of each owner from 0
  };
  const Draws& draws_for(int kind, bool air) const;
  template <typename Visit>
  void visit_ring(std::int32_t bx, std::int32_t by, std::int32_t r, Visit&& visit) const;

  std::vector<AiQuarryUnit> units_;
  bool gridded_ = false;  // false: cells too far apart or too spread for the grid
  std::int32_t min_x_ = 0;
  std::int32_t min_y_ = 0;
  std::int32_t cols_ = 0;
  std::int32_t rows_ = 0;
  // A candidate as the grid holds it: its cell and owner beside its list position.
  struct Entry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t owner = -1;
    std::uint32_t index = 0;
  };
  // A candidate within reach of a pick, with its squared distance.
  struct Near {
    std::uint32_t index = 0;
    std::int64_t d2 = 0;
  };
  std::vector<std::uint32_t> bucket_start_;  // cols_ * rows_ + 1 offsets into entries_
  std::vector<Entry> entries_;               // by bucket, in list order within each
  mutable std::array<Draws, 8> draws_{};
  mutable std::vector<Near> scratch_;
};

}  // namespace qv7engine
