// The units alive as the frame began, in ascending index order, so that the frame's passes
// visit them instead of every record ever made (records are never removed). A record never
// comes back to life, so the units alive at any moment of the frame are among those listed
// and those added since; a pass visits both. Outside a frame nothing is listed and a pass
// visits every record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/fetch_line.h"
#include "engine/world/unit.h"

namespace qv7engine {

// How many units ahead of a visit a pass starts fetching a record.
inline constexpr std::size_t kFetchAhead = 6;
// How many units ahead of a visit a pass may read the record fetched earlier, to fetch what
// its fields point to: half-way, by when the record has mostly arrived.
inline constexpr std::size_t kFetchNear = 3;

// Starts fetching the memory lines of the fields a record opens with (its place, life,
// carriage, layer, sight, targets, orders and hit points: its first three cache lines), which
// nearly every pass reads. Only when the data arrives changes.
inline void fetch_unit_head(const Unit* u) {
  const char* p = reinterpret_cast<const char*>(u);
  qv7assets::fetch_line(p);
  qv7assets::fetch_line(p + 64);
  qv7assets::fetch_line(p + 128);
}

// Starts fetching the first lines of the record of the unit that `u` targets, if any.
inline void fetch_target_head(const std::vector<Unit>& units, const Unit* u) {
  const std::int32_t t = u->target_unit;
  if (t >= 0 && static_cast<std::size_t>(t) < units.size()) fetch_unit_head(units.data() + t);
}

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
    for_each(units, [](const Unit*) {}, visit);
  }
  // The same, and fetch(record) starts fetching what else of a record the visit reads, a few
  // units ahead of it.
  template <typename Fetch, typename Visit>
  void for_each(const std::vector<Unit>& units, Fetch&& fetch, Visit&& visit) const {
    for_each(units, fetch, [](const Unit*) {}, visit);
  }
  // The same, and near(record) a few units closer to its visit: it may read the fields that
  // fetch asked for, to fetch what they point to (the record's lists, its target's record).
  template <typename Fetch, typename Near, typename Visit>
  void for_each(const std::vector<Unit>& units, Fetch&& fetch, Near&& near, Visit&& visit) const {
    if (units_ != &units || count_ > units.size()) {
      for (std::size_t k = 0; k < units.size(); ++k) visit(k);
      return;
    }
    // A record is several kilobytes: the memory fetch of each unit's first fields, which
    // nearly every pass reads, is started a few units ahead of the visit. The table is asked
    // for its records at each step: a visit that adds a unit may move them.
    const std::size_t n = list_.size();
    const std::int32_t* const list = list_.data();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kFetchAhead < n) {
        const Unit* ahead = units.data() + list[i + kFetchAhead];
        fetch_unit_head(ahead);
        fetch(ahead);
      }
      if (i + kFetchNear < n) near(units.data() + list[i + kFetchNear]);
      visit(static_cast<std::size_t>(list[i]));
    }
    for (std::size_t k = count_; k < units.size(); ++k) visit(k);
  }

  // The indices for_each would visit, in its order, without fetching any record: for a pass
  // that only gathers them.
  template <typename Visit>
  void for_each_index(const std::vector<Unit>& units, Visit&& visit) const {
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

// A pass over the units `live` lists, or over every record of the table without a list.
template <typename Fetch, typename Visit>
void for_each_unit(const LiveUnits* live, const std::vector<Unit>& units, Fetch&& fetch,
                   Visit&& visit) {
  if (live != nullptr) {
    live->for_each(units, fetch, visit);
  } else {
    for (std::size_t k = 0; k < units.size(); ++k) visit(k);
  }
}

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
