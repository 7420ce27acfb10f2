// The quarry pick, plain and over the grid of the house's candidate list.
#include "engine/ai/ai_quarry.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/ai/ai_base.h"

namespace qv7engine {

namespace {

// A score is the squared distance times a draw's factor from 90 to 110.
constexpr std::int64_t kAiQuarryLowFactor = 90;
constexpr std::int64_t kAiQuarryHighFactor = 110;
// Squared distances up to this keep the highest score plus the penalty within 63 bits.
constexpr std::int64_t kAiQuarryFarthest = std::int64_t{1} << 55;
// Cells farther from the origin than this lie off every map; the grid leaves such lists to the
// plain pick.
constexpr std::int32_t kAiQuarryCoordLimit = 1 << 20;
constexpr std::int64_t kAiQuarryMaxBuckets = 1 << 16;
// Owners the pick counts by; a house number beyond them goes to the plain pick.
constexpr std::int32_t kAiQuarryOwners = 1 << 12;

// 0 any unit, 1 harvesters, 2 infantry, 3 vehicles; -1 a quarry no unit answers.
int ai_quarry_kind(std::int32_t quarry) {
  switch (quarry) {
    case 1:
    case 8: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return -1;
  }
}

bool ai_quarry_admits(const AiQuarryUnit& c, int kind, bool can_hit_air) {
  if (c.airborne && !can_hit_air) return false;
  switch (kind) {
    case 0: return true;
    case 1: return c.harvester;
    case 2: return !c.vehicle && !c.harvester;
    default: return c.vehicle;
  }
}

std::int64_t ai_quarry_dist2(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const std::int64_t dx = std::int64_t{x0} - x1;
  const std::int64_t dy = std::int64_t{y0} - y1;
  return dx * dx + dy * dy;
}

std::int64_t ai_quarry_penalty(const AiQuarryUnit& c, const AiQuarryAsk& ask) {
  return ask.enemy >= 0 && c.owner != ask.enemy ? kAiQuarryOtherHouse : 0;
}

std::int32_t ai_quarry_floor_div(std::int32_t v, std::int32_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

}  // namespace

int ai_quarry_pick_each(const std::vector<AiQuarryUnit>& candidates, const AiQuarryAsk& ask, std::uint32_t& rng) {
  const int kind = ai_quarry_kind(ask.quarry);
  if (kind < 0) return -1;
  int best = -1;
  std::int64_t best_score = 0;
  for (const AiQuarryUnit& c : candidates) {
    if (!ai_quarry_admits(c, kind, ask.can_hit_air)) continue;
    const std::uint32_t r = ai_rand(rng);
    const std::int64_t score = ai_quarry_dist2(c.x, c.y, ask.x, ask.y) * static_cast<std::int64_t>(r % 21 + 90) +
                               ai_quarry_penalty(c, ask);
    if (best < 0 || score < best_score) {
      best = c.unit;
      best_score = score;
    }
  }
  return best;
}

int ai_quarry_pick_bounded(const std::vector<AiQuarryUnit>& candidates, const AiQuarryAsk& ask, std::uint32_t& rng) {
  const int kind = ai_quarry_kind(ask.quarry);
  if (kind < 0) return -1;
  // Only a candidate whose lowest score reaches no higher than the least highest score can win.
  std::uint32_t draws = 0;
  std::int64_t bound = std::numeric_limits<std::int64_t>::max();
  for (const AiQuarryUnit& c : candidates) {
    if (!ai_quarry_admits(c, kind, ask.can_hit_air)) continue;
    ++draws;
    const std::int64_t d = ai_quarry_dist2(c.x, c.y, ask.x, ask.y);
    if (d > kAiQuarryFarthest) return ai_quarry_pick_each(candidates, ask, rng);
    bound = std::min(bound, d * kAiQuarryHighFactor + ai_quarry_penalty(c, ask));
  }
  std::uint32_t state = rng;
  std::uint32_t taken = 0;
  std::uint32_t draw = 0;
  int best = -1;
  std::int64_t best_score = 0;
  for (const AiQuarryUnit& c : candidates) {
    if (!ai_quarry_admits(c, kind, ask.can_hit_air)) continue;
    ++draw;
    const std::int64_t d = ai_quarry_dist2(c.x, c.y, ask.x, ask.y);
    const std::int64_t extra = ai_quarry_penalty(c, ask);
    if (d * kAiQuarryLowFactor + extra > bound) continue;
    state = ai_rand_skip(state, draw - 1 - taken);
    const std::uint32_t r = ai_rand(state);
    taken = draw;
    const std::int64_t score = d * static_cast<std::int64_t>(r % 21 + kAiQuarryLowFactor) + extra;
    if (best < 0 || score < best_score) {
      best = c.unit;
      best_score = score;
    }
  }
  rng = ai_rand_skip(state, draws - taken);
  return best;
}

AiQuarryIndex::AiQuarryIndex(std::vector<AiQuarryUnit> units) : units_(std::move(units)) {
  if (units_.empty()) return;
  std::int32_t max_x = units_[0].x;
  std::int32_t max_y = units_[0].y;
  min_x_ = max_x;
  min_y_ = max_y;
  for (const AiQuarryUnit& c : units_) {
    if (std::abs(std::int64_t{c.x}) > kAiQuarryCoordLimit || std::abs(std::int64_t{c.y}) > kAiQuarryCoordLimit)
      return;
    min_x_ = std::min(min_x_, c.x);
    min_y_ = std::min(min_y_, c.y);
    max_x = std::max(max_x, c.x);
    max_y = std::max(max_y, c.y);
  }
  cols_ = (max_x - min_x_) / kBucket + 1;
  rows_ = (max_y - min_y_) / kBucket + 1;
  if (std::int64_t{cols_} * rows_ > kAiQuarryMaxBuckets) return;
  const auto buckets = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
  bucket_start_.assign(buckets + 1, 0);
  // Each candidate's bucket, then a counting sort that keeps list order within a bucket.
  std::vector<std::uint32_t> bucket(units_.size());
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const AiQuarryUnit& c = units_[i];
    bucket[i] = static_cast<std::uint32_t>((c.y - min_y_) / kBucket * cols_ + (c.x - min_x_) / kBucket);
    ++bucket_start_[bucket[i] + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) bucket_start_[b + 1] += bucket_start_[b];
  entries_.resize(units_.size());
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const AiQuarryUnit& c = units_[i];
    entries_[bucket_start_[bucket[i]]++] = {c.x, c.y, c.owner, static_cast<std::uint32_t>(i)};
  }
  // The fill moved each start to the next bucket's; move them back.
  for (std::size_t b = buckets; b > 0; --b) bucket_start_[b] = bucket_start_[b - 1];
  bucket_start_[0] = 0;
  gridded_ = true;
}

const AiQuarryIndex::Draws& AiQuarryIndex::draws_for(int kind, bool air) const {
  Draws& d = draws_[static_cast<std::size_t>(kind * 2 + (air ? 1 : 0))];
  if (d.made) return d;
  d.made = true;
  d.number.assign(units_.size(), 0);
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (!ai_quarry_admits(units_[i], kind, air)) continue;
    d.number[i] = ++d.count;
    const std::int32_t owner = units_[i].owner;
    if (owner < 0 || owner >= kAiQuarryOwners) continue;
    if (static_cast<std::size_t>(owner) >= d.by_owner.size()) d.by_owner.resize(static_cast<std::size_t>(owner) + 1, 0);
    ++d.by_owner[static_cast<std::size_t>(owner)];
  }
  return d;
}

// Calls visit(bucket) for each bucket of the grid at Chebyshev distance r from bucket (bx, by),
// which may lie outside the grid.
template <typename Visit>
void AiQuarryIndex::visit_ring(std::int32_t bx, std::int32_t by, std::int32_t r, Visit&& visit) const {
  auto row = [&](std::int32_t y, std::int32_t x0, std::int32_t x1) {
    if (y < 0 || y >= rows_) return;
    for (std::int32_t x = std::max(x0, 0); x <= std::min(x1, cols_ - 1); ++x)
      visit(static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x));
  };
  if (r == 0) {
    row(by, bx, bx);
    return;
  }
  row(by - r, bx - r, bx + r);
  row(by + r, bx - r, bx + r);
  for (std::int32_t y = std::max(by - r + 1, 0); y <= std::min(by + r - 1, rows_ - 1); ++y) {
    row(y, bx - r, bx - r);
    row(y, bx + r, bx + r);
  }
}

int AiQuarryIndex::pick(const AiQuarryAsk& ask, std::uint32_t& rng) const {
  const int kind = ai_quarry_kind(ask.quarry);
  if (kind < 0) return -1;
  if (!gridded_ || ask.enemy >= kAiQuarryOwners || std::abs(std::int64_t{ask.x}) > kAiQuarryCoordLimit ||
      std::abs(std::int64_t{ask.y}) > kAiQuarryCoordLimit)
    return ai_quarry_pick_bounded(units_, ask, rng);
  const Draws& draws = draws_for(kind, ask.can_hit_air);
  if (draws.count == 0) return -1;

  // The enemy's units lose to none of the others: when the enemy has an admitted unit only its
  // units can win, else every admitted unit carries the penalty and the penalty drops out.
  const bool enemy_present = ask.enemy < 0 || (static_cast<std::size_t>(ask.enemy) < draws.by_owner.size() &&
                                                draws.by_owner[static_cast<std::size_t>(ask.enemy)] != 0);
  auto in_group = [&](const Entry& e) {
    return draws.number[e.index] != 0 && (!enemy_present || ask.enemy < 0 || e.owner == ask.enemy);
  };

  const std::int32_t bx = ai_quarry_floor_div(ask.x - min_x_, kBucket);
  const std::int32_t by = ai_quarry_floor_div(ask.y - min_y_, kBucket);
  // The first ring that reaches the grid and the last one that still does.
  const std::int32_t r0 = std::max({-bx, bx - (cols_ - 1), -by, by - (rows_ - 1), 0});
  const std::int32_t r1 = std::max({bx, cols_ - 1 - bx, by, rows_ - 1 - by});
  // Every cell of a ring r bucket lies at least (r - 1) * kBucket + 1 cells away on one axis.
  auto ring_gap2 = [](std::int32_t r) {
    const std::int64_t g = r == 0 ? 0 : std::int64_t{r - 1} * kBucket + 1;
    return g * g;
  };
  // Rings are read once: those up to the nearest unit, then those up to the reach of the bound;
  // every group member read is kept with its distance.
  scratch_.clear();
  auto take_ring = [&](std::int32_t r) {
    visit_ring(bx, by, r, [&](std::size_t b) {
      for (std::uint32_t k = bucket_start_[b]; k < bucket_start_[b + 1]; ++k) {
        const Entry& e = entries_[k];
        if (in_group(e)) scratch_.push_back({e.index, ai_quarry_dist2(e.x, e.y, ask.x, ask.y)});
      }
    });
  };

  std::int32_t r = r0;
  std::int64_t nearest = -1;
  std::uint32_t nearest_unit = 0;
  for (; r <= r1; ++r) {
    if (nearest >= 0 && ring_gap2(r) > nearest) break;
    const std::size_t from = scratch_.size();
    take_ring(r);
    for (std::size_t k = from; k < scratch_.size(); ++k)
      if (nearest < 0 || scratch_[k].d2 < nearest) {
        nearest = scratch_[k].d2;
        nearest_unit = scratch_[k].index;
      }
  }
  if (nearest < 0) return -1;
  // Units of other houses could only contend with the enemy's when the penalty no longer
  // outweighs a distance; that is off every map, and the plain pick decides it.
  if (enemy_present && ask.enemy >= 0 && nearest * kAiQuarryHighFactor >= kAiQuarryOtherHouse)
    return ai_quarry_pick_bounded(units_, ask, rng);
  // The nearest unit's own score (the group's penalty left out, all of it carries the same):
  // the winner scores no higher, so only units whose lowest score reaches it contend.
  std::uint32_t nearest_state = ai_rand_skip(rng, draws.number[nearest_unit] - 1);
  const std::int64_t bound = nearest * static_cast<std::int64_t>(ai_rand(nearest_state) % 21 + kAiQuarryLowFactor);
  for (; r <= r1 && ring_gap2(r) * kAiQuarryLowFactor <= bound; ++r) take_ring(r);
  std::erase_if(scratch_, [&](const Near& n) { return n.d2 * kAiQuarryLowFactor > bound; });
  std::sort(scratch_.begin(), scratch_.end(), [](const Near& a, const Near& b) { return a.index < b.index; });

  std::uint32_t state = rng;
  std::uint32_t taken = 0;
  int best = -1;
  std::int64_t best_score = 0;
  for (const Near& n : scratch_) {
    const AiQuarryUnit& c = units_[n.index];
    const std::int64_t d = n.d2;
    const std::int64_t extra = ai_quarry_penalty(c, ask);
    // One that cannot score below the best so far cannot take it either: its draw is skipped.
    if (best >= 0 && d * kAiQuarryLowFactor + extra >= best_score) continue;
    const std::uint32_t draw = draws.number[n.index];
    state = ai_rand_skip(state, draw - 1 - taken);
    const std::uint32_t drawn = ai_rand(state);
    taken = draw;
    const std::int64_t score = d * static_cast<std::int64_t>(drawn % 21 + kAiQuarryLowFactor) + extra;
    if (best < 0 || score < best_score) {
      best = c.unit;
      best_score = score;
    }
  }
  rng = ai_rand_skip(state, draws.count - taken);
  return best;
}

}  // namespace qv7engine
