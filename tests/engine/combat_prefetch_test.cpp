// A hinted pass visits exactly what a pass over the live units visits, in the same order, the
// records its own visits add included, and hints only records of the table.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/world/combat_prefetch.h"
#include "engine/world/live_units.h"

namespace qv7engine {
namespace combat_prefetch_test {

// The visits of a pass, plain or hinted, whose visit of record `grow_at` adds two records.
std::vector<std::size_t> pass(const LiveUnits* live, std::vector<Unit>& units, bool hinted,
                              std::size_t grow_at, std::size_t* hints) {
  std::vector<std::size_t> out;
  auto visit = [&](std::size_t k) {
    out.push_back(k);
    if (k == grow_at) units.resize(units.size() + 2);
  };
  if (!hinted) {
    if (live != nullptr)
      live->for_each(units, visit);
    else
      for (std::size_t k = 0; k < units.size(); ++k) visit(k);
    return out;
  }
  for_each_hinted<3>(live, units, [&](const Unit& u) {
    EXPECT_GE(&u, units.data());
    EXPECT_LT(&u, units.data() + units.size());
    ++*hints;
  }, visit);
  return out;
}

TEST(CombatPrefetch, AHintedPassVisitsWhatThePlainPassVisits) {
  for (const std::size_t grow_at : {std::size_t{0}, std::size_t{5}, std::size_t{99}}) {
    for (const bool framed : {true, false}) {
      std::vector<Unit> plain_units(9), hinted_units(9);
      for (std::vector<Unit>* units : {&plain_units, &hinted_units}) {
        (*units)[1].alive = (*units)[4].alive = (*units)[8].alive = false;
      }
      LiveUnits plain_live, hinted_live;
      const LiveUnitsFrame plain_frame(plain_live, plain_units);
      const LiveUnitsFrame hinted_frame(hinted_live, hinted_units);
      std::size_t hints = 0;
      const auto want =
          pass(framed ? &plain_live : nullptr, plain_units, false, grow_at, nullptr);
      const auto got =
          pass(framed ? &hinted_live : nullptr, hinted_units, true, grow_at, &hints);
      EXPECT_EQ(got, want) << "grow at " << grow_at << (framed ? " in a frame" : "");
      EXPECT_EQ(hinted_units.size(), plain_units.size());
      // Each record listed as the pass began is hinted once; those added are not.
      EXPECT_EQ(hints, framed ? 6u : 9u);
    }
  }
}

}  // namespace combat_prefetch_test
}  // namespace qv7engine
