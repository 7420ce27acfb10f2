// The World's side of ore and harvesting: the frame's growth and harvest block, the economy
// tables, harvest and return orders, and the income account.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/world/world.h"

namespace qv7engine {

// Takes over the type tables and stores the rates that step_ore_and_harvest passes on. The two ore
// values are kept apart and put together again for each harvest step.
void World::set_economy(std::vector<BuildingTypeDef> types, std::vector<std::int32_t> refineries,
                        OreValues values, double growth_interval_s, double growth_rate,
                        double spread_rate) {
  types_ = std::move(types);
  refinery_types_ = std::move(refineries);
  ore_value_ore_ = values.ore;
  ore_value_gems_ = values.gems;
  growth_interval_ = growth_interval_s;
  growth_pct_ = growth_rate;
  spread_pct_ = spread_rate;
}

// Ore grows first, then mines, then the harvesters work on the result. Their moves and events are
// collected during the step and applied after it.
void World::step_ore_and_harvest(double dt) {
  ore_.step(dt, growth_interval_, growth_pct_, spread_pct_, passable_, ore_rng_, &occ_);
  if (!ore_.mines_.empty()) {
    // Mines run on whole frames at 15 to the unit of dt: 0.2 gives 3. A very small dt still gives
    // 1, so mines advance on every call.
    const int frames = std::max(1, static_cast<int>(std::llround(15 * dt)));
    ore_.step_mines(frames, passable_, ore_rng_);
  }

  // Purifiers per house: the standing ones, then the virtual ones the rules grant a computer
  // player at its difficulty.
  std::vector<std::int32_t> purifiers(house_credits_.size(), 0);
  // While this stays false, step_harvest receives null instead of a table of zeros.
  bool any_purifier = false;
  for (const Building& b : buildings_) {
    if (!b.alive || b.state != kBuildingComplete) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types_.size()) continue;
    if (!types_[static_cast<std::size_t>(b.type)].ore_purifier) continue;
    if (b.house < 0 || static_cast<std::size_t>(b.house) >= purifiers.size()) continue;
    ++purifiers[static_cast<std::size_t>(b.house)];
    any_purifier = true;
  }
  // Both tables bound the loop, as they may differ in length. The config pointer is read only for
  // enabled players.
  for (std::size_t h = 0; h < purifiers.size() && h < ai_houses_.size(); ++h) {
    const HouseAiRec& ai = ai_houses_[h];
    if (!ai.enabled || ai.config->virtual_purifiers <= 0) continue;
    // A count read from a saved game may be as large as it likes; the sum stays in range.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - purifiers[h];
    purifiers[h] += std::min(ai.config->virtual_purifiers, room);
    any_purifier = true;
  }

  // The difference from this snapshot is what the step earned, so emptying the account between
  // steps does not disturb the income total.
  const std::vector<double> before = house_credits_;
  std::vector<HarvestMove> moves;
  std::vector<HarvestEvent> events;
  step_harvest(units_, buildings_, types_, refinery_types_, ore_, passable_, grid_w_, grid_h_, occ_,
               dt, OreValues{ore_value_ore_, ore_value_gems_}, house_credits_, moves, events,
               any_purifier ? &purifiers : nullptr, purifier_bonus_, harvest_scan_);
  if (harvest_income_.size() < house_credits_.size())
    harvest_income_.resize(house_credits_.size(), 0.0);
  for (std::size_t h = 0; h < house_credits_.size() && h < before.size(); ++h)
    harvest_income_[h] += house_credits_[h] - before[h];
  // Issued once step_harvest has returned, so units are not redirected while it is walking them.
  for (const HarvestMove& m : moves) order_unit_move(m.unit, m.x, m.y);
  harvest_events_.insert(harvest_events_.end(), events.begin(), events.end());
}

// Sends the house's own living harvesters to a cell; dead or dying units, other types and units of
// other houses in the selection are skipped. Pausing and boarding are cancelled so that neither
// outlives the new order.
void World::group_harvest(int house, const std::vector<std::int32_t>& units, int x, int y) {
  for (const std::int32_t i : units) {
    if (!unit_alive_not_dying(i)) continue;
    Unit& u = units_[static_cast<std::size_t>(i)];
    if (!u.harvester || u.house != house) continue;
    u.harvest_x = x;
    u.harvest_y = y;
    u.harvest_state = kHarvestMoveToOre;
    u.harvest_timer = 0;
    u.harvest_paused = false;
    u.boarding = -1;
    order_unit_move(i, x, y);
  }
}

// Switches the state and clears the timer, with the same filter as group_harvest. No move is
// ordered here.
void World::group_return(int house, const std::vector<std::int32_t>& units) {
  for (const std::int32_t i : units) {
    if (!unit_alive_not_dying(i)) continue;
    Unit& u = units_[static_cast<std::size_t>(i)];
    if (!u.harvester || u.house != house) continue;
    u.harvest_state = kHarvestReturnToRef;
    u.harvest_timer = 0;
  }
}

// Hands over the account and sets it to 0, so a second call before the next harvest returns 0. An
// index out of range yields 0, and harvest_income_ keeps its running total.
double World::take_income(int house) {
  if (house < 0 || house >= house_count()) return 0;
  if (static_cast<std::size_t>(house) >= house_credits_.size()) return 0;
  const double income = house_credits_[static_cast<std::size_t>(house)];
  house_credits_[static_cast<std::size_t>(house)] = 0;
  return income;
}

std::vector<PendingHarvestEvent> World::take_harvest_events() {
  std::vector<PendingHarvestEvent> out;
  // The swap leaves the member empty, so each event is delivered once.
  out.swap(harvest_events_);
  return out;
}

}  // namespace qv7engine
