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
  // The records in use are moved to large pages now; the room beyond them gets large pages as
  // it is first written, so that a growing table is not filled out to its capacity at once.
  const std::uintptr_t used =
      std::min(end, (start + units.size() * sizeof(Unit) + kLargePage - 1) & ~(kLargePage - 1));
  // A table is asked about once where it lies, and again on the periodic frames: a table
  // already on large pages costs a few tens of microseconds to ask about, a refusal (no large
  // page free, an old kernel) costs more, and a table made later where a freed one lay has the
  // same place but small pages again. A few places are kept, for the Worlds one thread steps
  // in turn.
  struct Asked {
    std::uintptr_t begin = 0, end = 0;
  };
  thread_local Asked asked[4];
  thread_local std::size_t next = 0;
  bool known = false;
  for (const Asked& a : asked) known = known || (a.begin == begin && a.end == end);
  if (known && !periodic) return;
  if (!known) {
    asked[next] = {begin, end};
    next = (next + 1) % 4;
  }
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  if (used > begin) madvise(reinterpret_cast<void*>(begin), used - begin, MADV_COLLAPSE);
#else
  (void)units;
  (void)periodic;
#endif
}

}  // namespace qv7engine
