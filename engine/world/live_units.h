// The units alive as the frame began, in ascending index order, so that the frame's passes
// visit them instead of every record ever made (records are never removed). A record never
// comes back to life, so the units alive at any moment of the frame are among those listed
// and those added since; a pass visits both. Outside a frame nothing is listed and a pass
// visits every record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/unit.h"

namespace qv7engine {

class LiveUnits {
 public:
  LiveUnits() = default;
  // A copy lists nothing: its table is another.
  LiveUnits(const LiveUnits&) {}
  LiveUnits& operator=(const LiveUnits&) {
    end();
    return *this;
  }

  // Lists the alive units of the table for the frame that begins.
  void begin(const std::vector<Unit>& units);
  // The frame is over: nothing is listed.
  void end();

  // Calls visit(index) for every unit of the table that may be alive, ascending.
  template <typename Visit>
  void for_each(const std::vector<Unit>& units, Visit&& visit) const {
    if (units_ != &units || count_ > units.size()) {
      for (std::size_t k = 0; k < units.size(); ++k) visit(k);
      return;
    }
    for (const std::int32_t k : list_) visit(static_cast<std::size_t>(k));
    for (std::size_t k = count_; k < units.size(); ++k) visit(k);
  }

  // Not state of the match: two Worlds compare equal whatever they list.
  friend bool operator==(const LiveUnits&, const LiveUnits&) { return true; }

 private:
  const std::vector<Unit>* units_ = nullptr;
  std::size_t count_ = 0;
  std::vector<std::int32_t> list_;
};

// Lists the units for one frame and forgets them at its end.
class LiveUnitsFrame {
 public:
  LiveUnitsFrame(LiveUnits& live, const std::vector<Unit>& units) : live_(live) {
    live_.begin(units);
  }
  ~LiveUnitsFrame() { live_.end(); }
  LiveUnitsFrame(const LiveUnitsFrame&) = delete;
  LiveUnitsFrame& operator=(const LiveUnitsFrame&) = delete;

 private:
  LiveUnits& live_;
};

}  // namespace qv7engine
