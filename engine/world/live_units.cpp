/*
 * Builds and drops the frame's list of living units; the stored table address and count let passes
 * recognise their table and find units added later.
 */
#include "engine/world/live_units.h"

namespace qv7engine {

void LiveUnits::begin(const std::vector<Unit>& units) {
  list_.clear();
  for (std::size_t k = 0; k < units.size(); ++k) {
    if (k + kFetchAhead < units.size()) qv7assets::fetch_line(&units[k + kFetchAhead].alive);
    if (units[k].alive) list_.push_back(static_cast<std::int32_t>(k));
  }
  units_ = &units;
  count_ = units.size();
}

void LiveUnits::end() {
  units_ = nullptr;
  count_ = 0;
  list_.clear();
}

}  // namespace qv7engine
