#include "engine/world/unit_table_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
// The synchronous collapse of Linux 6.1, which older C library headers do not name yet.
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif
#endif

namespace qv7engine {

void keep_units_on_large_pages(const std::vector<Unit>& units, bool periodic) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(units.data());
  const std::uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + units.capacity() * sizeof(Unit)) & ~(kLargePage - 1);
  if (end <= begin) return;
  // The records in use are moved to large pages; the room beyond them gets large pages as it
  // is first written, so that a growing table is not filled out to its capacity at once.
  const std::uintptr_t used =
      std::min(end, (start + units.size() * sizeof(Unit) + kLargePage - 1) & ~(kLargePage - 1));
  // Each table is moved one large page a call, so that no frame carries the copy of a whole
  // big table, and walked again from its start on the periodic frames: a table made later
  // where a freed one lay has the same place but small pages again, and a page once refused
  // (none free, an old kernel) is asked for again only then. A table already on large pages
  // costs a few microseconds a page to ask about. A few tables are kept, for the Worlds one
  // thread steps in turn.
  struct Table {
    std::uintptr_t begin = 0, end = 0, next = 0;
  };
  thread_local Table tables[4];
  thread_local std::size_t oldest = 0;
  Table* t = nullptr;
  for (Table& k : tables)
    if (k.begin == begin && k.end == end) t = &k;
  if (t == nullptr) {
    t = &tables[oldest];
    oldest = (oldest + 1) % 4;
    *t = {begin, end, begin};
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  if (periodic) t->next = begin;
  if (t->next >= used) return;
  madvise(reinterpret_cast<void*>(t->next), kLargePage, MADV_COLLAPSE);
  t->next += kLargePage;
#else
  (void)units;
  (void)periodic;
#endif
}

}  // namespace qv7engine
