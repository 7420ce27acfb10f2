// Passes over the live units that ask the memory for the records a few units ahead. A record
// is thousands of bytes and a pass reads a few scattered fields of each, so that without the
// hint nearly every record waits on the memory in turn. A hint never changes what is read or
// in which order, only when it arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/live_units.h"
#include "engine/world/unit.h"

namespace qv7engine {

inline void prefetch_line(const void* p) { __builtin_prefetch(p, 0, 3); }

// Calls visit(k) for the units `live` visits (every record without it), in the same order,
// after hint(record) for the record `ahead` visits on. A record added by a visit is visited
// after the others, as a pass over `live` would.
template <std::size_t ahead, class Hint, class Visit>
void for_each_hinted(const LiveUnits* live, const std::vector<Unit>& units, Hint hint,
                     Visit visit) {
  std::vector<std::int32_t> order;
  order.reserve(units.size());
  auto take = [&order](std::size_t k) { order.push_back(static_cast<std::int32_t>(k)); };
  if (live != nullptr) {
    live->for_each(units, take);
  } else {
    for (std::size_t k = 0; k < units.size(); ++k) take(k);
  }
  const std::size_t listed = units.size();
  const std::size_t n = order.size();
  for (std::size_t j = 0; j < n && j < ahead; ++j)
    hint(units[static_cast<std::size_t>(order[j])]);
  for (std::size_t j = 0; j < n; ++j) {
    if (j + ahead < n) hint(units[static_cast<std::size_t>(order[j + ahead])]);
    visit(static_cast<std::size_t>(order[j]));
  }
  for (std::size_t k = listed; k < units.size(); ++k) visit(k);
}

}  // namespace qv7engine
