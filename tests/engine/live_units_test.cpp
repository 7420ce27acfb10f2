// The frame's list of live units: the alive ones as the frame began and any added since, in
// ascending order; every record outside a frame or for another table.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/world/live_units.h"

namespace qv7engine {
namespace live_units_test {

std::vector<std::size_t> visited(const LiveUnits& live, const std::vector<Unit>& units) {
  std::vector<std::size_t> out;
  live.for_each(units, [&](std::size_t k) { out.push_back(k); });
  return out;
}

// A table of n records of which every `period`-th, from `dead`, is dead; the live ones' indices
// go to `alive`.
std::vector<Unit> table_with_dead(std::size_t n, std::size_t period, std::size_t dead,
                                  std::vector<std::size_t>& alive) {
  std::vector<Unit> units(n);
  for (std::size_t k = 0; k < units.size(); ++k) {
    units[k].alive = k % period != dead;
    if (units[k].alive) alive.push_back(k);
  }
  return units;
}

TEST(LiveUnits, AFrameVisitsTheAliveAndTheAddedInOrder) {
  std::vector<Unit> units(6);
  units[1].alive = units[4].alive = false;
  LiveUnits live;
  EXPECT_EQ(visited(live, units), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  {
    const LiveUnitsFrame frame(live, units);
    units[2].alive = false;  // died within the frame: still visited, the pass checks
    units.emplace_back();
    EXPECT_EQ(visited(live, units), (std::vector<std::size_t>{0, 2, 3, 5, 6}));
    const LiveUnits copy = live;  // another World's table: every record
    EXPECT_EQ(visited(copy, units).size(), units.size());
    const std::vector<Unit> other = units;
    EXPECT_EQ(visited(live, other).size(), other.size());
  }
  EXPECT_EQ(visited(live, units).size(), units.size());
}

TEST(LiveUnits, ALongTableIsVisitedInOrderWhileRecordsAheadAreFetched) {
  std::vector<std::size_t> alive;
  std::vector<Unit> units = table_with_dead(40, 3, 1, alive);
  LiveUnits live;
  const LiveUnitsFrame frame(live, units);
  std::vector<std::size_t> fetched, seen;
  live.for_each(
      units, [&](const Unit* u) { fetched.push_back(static_cast<std::size_t>(u - units.data())); },
      [&](std::size_t k) { seen.push_back(k); });
  EXPECT_EQ(seen, alive);
  // Each record but the first few is fetched before its visit, and only listed ones are.
  EXPECT_EQ(fetched, std::vector<std::size_t>(alive.begin() + kFetchAhead, alive.end()));
  EXPECT_EQ(visited(live, units), alive);
}

// A pass whose visit of record `grow_at` adds two records, with a fetch ahead of the visits:
// it visits the listed units, then those added before and during the pass, and fetches only
// records of the table as it is at the fetch.
TEST(LiveUnits, APassWithFetchesVisitsTheAddedRecordsAndFetchesOnlyTheTable) {
  for (const std::size_t grow_at : {std::size_t{0}, std::size_t{5}, std::size_t{99}}) {
    for (const bool framed : {true, false}) {
      std::vector<Unit> units(12);
      units[1].alive = units[4].alive = units[8].alive = false;
      LiveUnits live;
      const LiveUnitsFrame frame(live, units);
      units.emplace_back();  // made after the listing, before the pass
      std::vector<std::size_t> seen;
      std::size_t fetches = 0;
      for_each_unit(
          framed ? &live : nullptr, units,
          [&](const Unit* u) {
            EXPECT_GE(u, units.data());
            EXPECT_LT(u, units.data() + units.size());
            ++fetches;
          },
          [&](std::size_t k) {
            seen.push_back(k);
            if (k == grow_at) {
              units.resize(units.size() + 2);
              units.shrink_to_fit();  // the records move
            }
          });
      std::vector<std::size_t> want = {0, 2, 3, 5, 6, 7, 9, 10, 11, 12};
      if (!framed) want = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
      if (grow_at < 12) {
        want.push_back(13);
        want.push_back(14);
      }
      EXPECT_EQ(seen, want) << "grow at " << grow_at << (framed ? " in a frame" : "");
      // The listed units but the first few are fetched ahead; a pass without a list fetches none.
      EXPECT_EQ(fetches, framed ? 9u - kFetchAhead : 0u);
    }
  }
}

// The near fetch reads a record after its fetch was started and before its visit.
TEST(LiveUnits, ANearFetchComesBetweenTheFetchAndTheVisit) {
  std::vector<std::size_t> alive;
  std::vector<Unit> units = table_with_dead(30, 4, 2, alive);
  LiveUnits live;
  const LiveUnitsFrame frame(live, units);
  // Per record, the order of its events: 'f' fetch, 'n' near, 'v' visit.
  std::vector<std::string> events(units.size());
  std::vector<std::size_t> nears;
  auto index = [&](const Unit* u) { return static_cast<std::size_t>(u - units.data()); };
  live.for_each(
      units, [&](const Unit* u) { events[index(u)] += 'f'; },
      [&](const Unit* u) {
        events[index(u)] += 'n';
        nears.push_back(index(u));
      },
      [&](std::size_t k) { events[k] += 'v'; });
  EXPECT_EQ(nears, std::vector<std::size_t>(alive.begin() + kFetchNear, alive.end()));
  for (std::size_t j = 0; j < alive.size(); ++j) {
    const std::string want = j < kFetchNear ? "v" : j < kFetchAhead ? "nv" : "fnv";
    EXPECT_EQ(events[alive[j]], want) << "record " << alive[j];
  }
}

}  // namespace live_units_test
}  // namespace qv7engine
