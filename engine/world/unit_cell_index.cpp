// Per-cell lists of units, linked through per-unit arrays so that a move is two pointer
// updates and a rebuild touches only the cells listed before.
#include "engine/world/unit_cell_index.h"

#include <atomic>

#include "assets/fetch_line.h"

namespace qv7engine {
namespace {

std::atomic<std::uint64_t> g_listings{0};

// A listing reads of each record where it stands (its first bytes) and whether it lives: the
// two lines holding them are fetched well ahead, since each record lies kilobytes from the
// next and the listing does little else.
constexpr std::size_t kListAhead = 16;

void fetch_place(const Unit* u) {
  qv7assets::fetch_line(&u->cell_x);
  qv7assets::fetch_line(&u->alive);
}

}  // namespace

void UnitCellIndex::rebuild(const std::vector<Unit>& units, int width, int height,
                            const LiveUnits* live) {
  const std::size_t cells = width > 0 && height > 0 ? static_cast<std::size_t>(width) *
                                                          static_cast<std::size_t>(height)
                                                    : 0;
  if (head_.size() != cells || w_ != width || h_ != height) {
    head_.assign(cells, -1);
    vacant_.assign(cells, 1);
  } else {
    for (const std::int32_t j : listed_) {
      const std::int32_t c = cell_[static_cast<std::size_t>(j)];
      if (c < 0) continue;
      head_[static_cast<std::size_t>(c)] = -1;
      vacant_[static_cast<std::size_t>(c)] = 1;
    }
  }
  w_ = width;
  h_ = height;
  listing_ = ++g_listings;
  changed_.clear();
  listed_.clear();
  next_.assign(units.size(), -1);
  prev_.assign(units.size(), -1);
  cell_.assign(units.size(), -1);
  // Linked in descending order so every list reads in ascending unit order.
  auto list = [&](std::size_t k) {
    const Unit& u = units[k];
    if (!u.alive || u.cell_x < 0 || u.cell_y < 0 || u.cell_x >= width || u.cell_y >= height)
      return;
    link(k, u.cell_y * width + u.cell_x);
    listed_.push_back(static_cast<std::int32_t>(k));
  };
  if (live == nullptr) {
    for (std::size_t k = units.size(); k-- > 0;) {
      if (k >= kListAhead) fetch_place(units.data() + (k - kListAhead));
      list(k);
    }
    return;
  }
  thread_local std::vector<std::size_t> order;
  order.clear();
  // Gathering the order reads no record; the listing fetches, ahead of it, the two lines of a
  // record that hold its place and its life.
  live->for_each_index(units, [&](std::size_t k) { order.push_back(k); });
  for (std::size_t n = order.size(); n-- > 0;) {
    if (n >= kListAhead) fetch_place(units.data() + order[n - kListAhead]);
    list(order[n]);
  }
}

void UnitCellIndex::move(int unit, int x, int y) {
  if (unit < 0 || static_cast<std::size_t>(unit) >= cell_.size()) return;
  const auto k = static_cast<std::size_t>(unit);
  const bool inside = x >= 0 && y >= 0 && x < w_ && y < h_;
  const std::int32_t to = inside ? y * w_ + x : -1;
  if (cell_[k] == to) return;
  const bool listed = cell_[k] >= 0;
  if (listed) {
    changed_.push_back(cell_[k]);
    unlink(k);
  }
  if (to < 0) return;
  changed_.push_back(to);
  if (!listed) listed_.push_back(unit);
  link(k, to);
}

void UnitCellIndex::unlink(std::size_t k) {
  const std::int32_t p = prev_[k], n = next_[k];
  if (p >= 0) {
    next_[static_cast<std::size_t>(p)] = n;
  } else {
    head_[static_cast<std::size_t>(cell_[k])] = n;
    if (n < 0) vacant_[static_cast<std::size_t>(cell_[k])] = 1;
  }
  if (n >= 0) prev_[static_cast<std::size_t>(n)] = p;
  next_[k] = prev_[k] = -1;
  cell_[k] = -1;
}

void UnitCellIndex::link(std::size_t k, std::int32_t cell) {
  const std::int32_t first = head_[static_cast<std::size_t>(cell)];
  next_[k] = first;
  prev_[k] = -1;
  if (first >= 0) prev_[static_cast<std::size_t>(first)] = static_cast<std::int32_t>(k);
  head_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(k);
  vacant_[static_cast<std::size_t>(cell)] = 0;
  cell_[k] = cell;
}

}  // namespace qv7engine
