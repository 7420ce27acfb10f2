// Ore growth and spread: the seconds mode on the World's growth interval and the
// frame-interval mode on the rules' frame counts, and the ore mines.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"

namespace qv7engine {
namespace {

struct GrowthStep {
  int dx, dy;
};

// Neighbours clockwise from north, and row by row from the top left.
constexpr GrowthStep kGrowthClockwise[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
constexpr GrowthStep kRowOrder[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                               {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

// trunc(size * rate) as a count; `outside` when the product leaves the 64-bit range.
std::int64_t trunc_count(std::size_t size, double rate, std::int64_t outside) {
  const double v = static_cast<double>(size) * rate;
  if (!(v > -9.2e18 && v < 9.2e18)) return outside;
  return static_cast<std::int64_t>(v);
}

// A list of cell indices from which picks remove entries while the rest keep their order.
// The i-th remaining entry is found through a Fenwick tree of the entries still present, so
// a long list does not pay for shifting its tail at every pick.
class PickList {
 public:
  explicit PickList(std::vector<std::size_t> cells) : cells_(std::move(cells)) {
    tree_.assign(cells_.size() + 1, 0);
    for (std::size_t i = 1; i <= cells_.size(); ++i) {
      tree_[i] += 1;
      const std::size_t up = i + (i & (~i + 1));
      if (up <= cells_.size()) tree_[up] += tree_[i];
    }
    left_ = cells_.size();
  }
  std::size_t size() const { return left_; }
  bool empty() const { return left_ == 0; }
  // Removes and returns the entry at position i (0-based) among those left.
  std::size_t take(std::size_t i) {
    std::size_t pos = 0;
    std::size_t rest = i + 1;
    std::size_t mask = 1;
    while (mask * 2 <= cells_.size()) mask *= 2;
    for (; mask != 0; mask /= 2) {
      const std::size_t next = pos + mask;
      if (next <= cells_.size() && tree_[next] < rest) {
        pos = next;
        rest -= tree_[next];
      }
    }
    for (std::size_t k = pos + 1; k <= cells_.size(); k += k & (~k + 1)) tree_[k] -= 1;
    --left_;
    return cells_[pos];
  }

 private:
  std::vector<std::size_t> cells_;
  std::vector<std::size_t> tree_;
  std::size_t left_ = 0;
};

}  // namespace

void OreField::step(double dt, double interval_s, double growth_rate, double spread_rate,
                    const std::vector<std::uint8_t>& allowed, OreRng& rng, const Occupancy* occ) {
  if (growth_frames_ > 0 || spread_frames_ > 0) {
    step_original(dt, growth_rate, spread_rate, allowed, rng, occ);
    return;
  }
  // Without a positive interval the seconds mode has no rhythm: nothing grows, and the timer
  // stays put so that a later interval does not release a flood of stored steps.
  if (!(interval_s > 0)) return;
  timer_ += dt;
  if (timer_ < interval_s) return;
  timer_ -= interval_s;
  // At most one pass a frame: every pass walks the whole field, and an interval shorter than
  // a frame (rules may say anything) would run thousands. The intervals it cannot hold lapse.
  if (timer_ >= interval_s) timer_ = std::fmod(timer_, interval_s);
  if (cells() == 0) return;
  seconds_growth(growth_rate, rng);
  seconds_spread(spread_rate, rng, allowed);
}

void OreField::seconds_growth(double rate, OreRng& rng) {
  std::vector<std::size_t> list;
  for (std::size_t i = 0; i < cells(); ++i)
    if (kind_[i] == kOreOre && density_[i] < kOreMaxDensity) list.push_back(i);
  if (list.empty() || !(rate > 0)) return;
  PickList picks(std::move(list));
  const std::int64_t n = std::max<std::int64_t>(trunc_count(picks.size(), rate, 1), 1);
  for (std::int64_t k = 0; k < n && !picks.empty(); ++k) {
    const std::size_t cell = picks.take(rng.below(static_cast<int>(picks.size())));
    ++density_[cell];
  }
}

void OreField::seconds_spread(double rate, OreRng& rng, const std::vector<std::uint8_t>& allowed) {
  std::vector<std::size_t> list;
  for (std::size_t i = 0; i < cells(); ++i)
    if (kind_[i] == kOreOre && density_[i] == kOreMaxDensity) list.push_back(i);
  if (list.empty() || !(rate > 0)) return;
  const std::int64_t n = std::max<std::int64_t>(trunc_count(list.size(), rate, 1), 1);
  for (std::int64_t k = 0; k < n; ++k) {
    const std::size_t src = list[rng.below(static_cast<int>(list.size()))];
    const int sx = static_cast<int>(src % static_cast<std::size_t>(w_));
    const int sy = static_cast<int>(src / static_cast<std::size_t>(w_));
    const std::uint32_t d = rng.below(8);
    for (std::uint32_t t = 0; t < 8; ++t) {
      const GrowthStep s = kRowOrder[(d + t) % 8];
      if (!seedable(sx + s.dx, sy + s.dy, allowed, false)) continue;
      set(sx + s.dx, sy + s.dy, kOreOre, 1, variant_[src]);
      break;
    }
  }
}

void OreField::step_original(double dt, double growth_rate, double spread_rate,
                             const std::vector<std::uint8_t>& allowed, OreRng& rng,
                             const Occupancy* occ) {
  timer_ += dt * 15;
  if (growth_frames_ > 0 && timer_ >= growth_frames_) {
    timer_ -= growth_frames_;
    if (growth_rate < 0.00001) {
      while (timer_ >= growth_frames_) timer_ -= growth_frames_;
    } else {
      for (;;) {
        if (cells() != 0) frame_growth(growth_rate, rng);
        if (timer_ < growth_frames_) break;
        timer_ -= growth_frames_;
      }
    }
  }
  spread_timer_ += dt * 15;
  if (spread_frames_ > 0 && spread_timer_ >= spread_frames_) {
    spread_timer_ -= spread_frames_;
    if (spread_rate < 0.00001) {
      while (spread_timer_ >= spread_frames_) spread_timer_ -= spread_frames_;
    } else {
      for (;;) {
        if (cells() != 0) frame_spread(spread_rate, rng, allowed, occ);
        if (spread_timer_ < spread_frames_) break;
        spread_timer_ -= spread_frames_;
      }
    }
  }
}

void OreField::frame_growth(double rate, OreRng& rng) {
  std::vector<std::size_t> list;
  for (std::size_t i = 0; i < cells(); ++i)
    if (kind_[i] == kOreOre && density_[i] < kOreMaxDensity) list.push_back(i);
  if (list.empty()) return;
  const auto k = static_cast<int>(std::clamp<std::int64_t>(trunc_count(list.size(), rate, 5), 5, 50));
  const std::uint32_t n = rng.below(k) + 1;
  PickList picks(std::move(list));
  for (std::uint32_t p = 0; p < n && !picks.empty(); ++p) {
    const std::size_t cell = picks.take(rng.below(static_cast<int>(picks.size())));
    ++density_[cell];
  }
}

void OreField::frame_spread(double rate, OreRng& rng, const std::vector<std::uint8_t>& allowed,
                            const Occupancy* occ) {
  std::vector<std::size_t> list;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const std::size_t i = index(x, y);
      if (kind_[i] != kOreOre || density_[i] < 1) continue;
      if (occ != nullptr && (!occ->inside(x, y) || occ->at(x, y) != -1)) continue;
      const bool room = std::any_of(std::begin(kGrowthClockwise), std::end(kGrowthClockwise), [&](GrowthStep s) {
        return seedable(x + s.dx, y + s.dy, allowed, true);
      });
      if (room) list.push_back(i);
    }
  }
  if (list.empty()) return;
  const auto k = static_cast<int>(std::clamp<std::int64_t>(trunc_count(list.size(), rate, 5), 5, 25));
  const std::uint32_t n = rng.below(k) + 1;
  PickList picks(std::move(list));
  for (std::uint32_t p = 0; p < n && !picks.empty(); ++p) {
    const std::size_t src = picks.take(rng.below(static_cast<int>(picks.size())));
    const int sx = static_cast<int>(src % static_cast<std::size_t>(w_));
    const int sy = static_cast<int>(src / static_cast<std::size_t>(w_));
    const std::uint32_t d = rng.below(8);
    for (std::uint32_t t = 0; t < 8; ++t) {
      const GrowthStep s = kGrowthClockwise[(d + t) % 8];
      if (!seedable(sx + s.dx, sy + s.dy, allowed, true)) continue;
      set(sx + s.dx, sy + s.dy, static_cast<OreKind>(kind_[src]), 3,
          static_cast<int>(rng.below(kOreVariants)));
      break;
    }
  }
}

int OreField::step_mines(int frames, const std::vector<std::uint8_t>& allowed, OreRng& rng) {
  int seeded = 0;
  for (int f = 0; f < frames; ++f) {
    for (OreMine& m : mines_) {
      if (m.active_period == 0) {
        if (!(rng.uniform() < m.activate_chance)) continue;
        m.pulses = 0;
        m.active_period = m.countdown = m.pulse_frames;
      }
      if (--m.countdown >= 1) continue;
      m.countdown = m.active_period;
      if (++m.pulses < m.pulses_per_spawn) continue;
      m.pulses = 0;
      m.active_period = 0;
      const int own = kind_at(m.cell_x, m.cell_y);
      const auto kind = own != kOreNone ? static_cast<OreKind>(own) : kOreOre;
      const std::uint32_t d = rng.below(8);
      for (std::uint32_t t = 0; t < 8; ++t) {
        const GrowthStep s = kGrowthClockwise[(d + t) % 8];
        if (!seedable(m.cell_x + s.dx, m.cell_y + s.dy, allowed, true)) continue;
        set(m.cell_x + s.dx, m.cell_y + s.dy, kind, 3, static_cast<int>(rng.below(kOreVariants)));
        ++m.spawned;
        ++seeded;
        break;
      }
    }
  }
  return seeded;
}

}  // namespace qv7engine
