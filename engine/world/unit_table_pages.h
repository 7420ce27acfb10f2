// The unit table on large memory pages. A record is several kilobytes, so a pass over the
// units touches a new 4 KiB page at nearly every record and the address translations it
// misses cost more than the pass's own work; on 2 MiB pages the whole table of a big match
// needs a handful of them. Only where the memory lies changes, never what is in it.
#pragma once

#include <vector>

#include "engine/world/unit.h"

namespace qv7engine {

// Asks the system to back a table this large with large pages, one large page of it a call,
// from the start again whenever the table has moved (grown, copied, new) and on every call
// with `periodic`. Where the system has no such call or refuses, nothing changes.
void keep_units_on_large_pages(const std::vector<Unit>& units, bool periodic);

}  // namespace qv7engine
