/*
 * Defines the shared map of building records, empty at start.
 */
#include "render/pres_bld_events.h"

namespace qv7engine {

std::map<int64_t, BldEventState> g_bld_events;

}  // namespace qv7engine
