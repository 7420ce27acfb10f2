// Choosing a unit's target: re-checking the current one and scanning the surroundings for a
// new one, in the threat regime (scored, clocked scans) or the nearest regime (every frame,
// nearest wins). Runs inside the combat step for one unit at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/live_units.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// A move the combat step asks for: kind 0 go to exactly this cell, 1 approach a target there.
struct MoveRequest {
  std::int32_t unit = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t kind = 0;
  friend bool operator==(const MoveRequest&, const MoveRequest&) = default;
};

// The live units of the map in squares of 8 by 8 cells, each list in ascending index order.
struct CombatBuckets {
  std::int32_t bw = 1;
  std::int32_t bh = 1;
  std::vector<std::vector<std::int32_t>> lists;  // row-major, bw * bh
  // The owner of each listed unit, beside it, so that a scan passes over friends without
  // reading their records (owners change only by orders, never within the combat step).
  // Empty: read from the records.
  std::vector<std::vector<std::int32_t>> owners;
  // The spot (pos_x, pos_y) of each listed unit, beside it, so that a scan passes over the
  // units out of reach without reading their records (no unit moves within the combat step).
  // Empty: read from the records.
  std::vector<std::vector<std::array<double, 2>>> spots;
  // Per square, 1 when a spot listed there is no number or lies far off the map, so that the
  // square may hold any spot; such a square is never passed over on distance.
  std::vector<std::uint8_t> wild;
  // Per square, the houses of its units: bit h for house h below 63, bit 63 for any other
  // owner. A scan passes over a square none of whose houses it is at war with. Empty: every
  // square is visited.
  std::vector<std::uint64_t> houses;
  // The structures with a foundation, each listed in every square its foundation covers, in
  // ascending index order; filled by add_building_buckets. Without them (or when the count
  // no longer matches) a scan visits every structure.
  std::vector<std::vector<std::int32_t>> building_lists;
  std::size_t building_count = 0;
  // How many of the building lists above and left of a corner hold a structure, (bw + 1) by
  // (bh + 1) corners row-major, so that a scan whose window holds none is over at once. Empty
  // until add_building_buckets.
  std::vector<std::int32_t> building_filled;
  // Per square, each owner of its units once, in the order first listed, with the box its
  // units' spots lie in: a scan passes over the units of an owner it is not at war with or
  // whose box lies out of reach, and over the square when that leaves none. Empty, or not
  // beside every list: each unit is weighed on its own.
  struct OwnerBox {
    std::int32_t owner = 0;
    double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    friend bool operator==(const OwnerBox&, const OwnerBox&) = default;
  };
  std::vector<std::vector<OwnerBox>> owner_boxes;
  // Bit h of war[a]: house a is at war with house h, for houses below 32, read off the World
  // of the pass by add_war_table for each house listed (bit a of war_rows), since no answer
  // changes within a pass. Any other pair is asked of the World.
  std::array<std::uint32_t, 32> war{};
  std::uint32_t war_rows = 0;
  // For each house a of war_rows, bh words from a * bh on: bit c of word r is set when square
  // (c, r) may hold a foe of a (a house of its houses that war[a] names, or any house from 32
  // on), so that a scan for a's units passes over the other squares of its window without
  // looking at them. Made from houses by add_war_table when a row of squares fits a word;
  // empty otherwise, and then every square of a window is looked at.
  std::vector<std::uint64_t> foe_columns;
  const std::vector<std::int32_t>& at(int col, int row) const {
    return lists[static_cast<std::size_t>(row) * static_cast<std::size_t>(bw) +
                 static_cast<std::size_t>(col)];
  }
};

// Visits the units through `live` when given.
CombatBuckets build_combat_buckets(int grid_w, int grid_h, const std::vector<Unit>& units,
                                   const LiveUnits* live = nullptr);
// The same listing made in b, whose lists keep their storage for the next.
void rebuild_combat_buckets(CombatBuckets& b, int grid_w, int grid_h,
                            const std::vector<Unit>& units, const LiveUnits* live = nullptr);
void add_building_buckets(CombatBuckets& b, const std::vector<Building>& buildings);
// Fills b.war for the houses below 32 listed in b.
void add_war_table(CombatBuckets& b, const World& w);

// One candidate of the threat pick: a unit or a building at a distance in leptons.
struct Cand {
  double dist = 0;
  std::int32_t threat = 0;
  std::int32_t unit = -1;
  std::int32_t building = -1;
};

// The index into cands of the greatest threat among the nearest candidates, -1 for none.
// radius is the acquisition radius in cells; threats are filled in for the scored ones.
int w7_greatest_threat(const World& w, const Unit& u, int i, const std::vector<Unit>& units,
                       const std::vector<Building>& buildings, double radius,
                       std::vector<Cand>& cands);

enum class AcquireOutcome : std::uint8_t {
  AttackUnit,  // target_unit is set: the attack follows in this frame
  EndTurn,     // no target unit (a building target, if any, is handled from the next frame)
};

// No weapon slot was chosen for the target while checking or acquiring it.
inline constexpr int kSlotNotChosen = -2;

// Checks unit i's target unit and acquires a new target when it has none. With AttackUnit,
// `slot` (when given) is the weapon slot the unit would use on its target if the check or the
// pick chose it on the way (unit_weapon_for_unit of the unit and its target, unchanged since),
// kSlotNotChosen otherwise, so that the attack need not choose it again.
AcquireOutcome acquire_target(const World& w, std::vector<Unit>& units,
                              const std::vector<Building>& buildings, int i,
                              const CombatBuckets& buckets, ProjRng* rng,
                              std::vector<MoveRequest>& moves, int* slot = nullptr);

}  // namespace qv7engine
