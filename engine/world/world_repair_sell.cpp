// Click repair, selling and engineer repair of structures, and their frame step.
#include <cstddef>

#include "engine/world/building_lookup.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

}  // namespace

// A positive mode switches repair on, 0 switches it off and a negative one toggles it. True comes
// back only when the state changed, so asking for repair on a structure already under repair
// yields false.
bool World::set_repair(int building, int house, int mode) {
  if (!valid_building(building)) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.state == kBuildingDestroyed || b.house != house) return false;
  const BuildingTypeDef* t = building_type_of(*this, b);
  if (t == nullptr) return false;
  if (b.repairing) {
    if (mode > 0) return false;
    b.repairing = false;
    return true;
  }
  if (mode == 0) return false;
  if (!can_be_click_repaired(b, *t) || b.selling) return false;
  b.repairing = true;
  // step_repair_sell returns early until this is set, so both repair and sale have to raise it.
  repair_sell_any_ = true;
  return true;
}

// Starts a sale; step_repair_sell then runs its clock and complete_sell finishes it. With refuse
// false, a structure marked delayed_kill cannot be sold.
bool World::begin_sell(int building, int house, bool refuse) {
  if (!valid_building(building)) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  const BuildingTypeDef* t = building_type_of(*this, b);
  if (b.house != house || t == nullptr) return false;
  if (!refuse && b.delayed_kill) return false;
  if (!can_be_sold(b, *t, refuse)) return false;
  repair_sell_any_ = true;
  // Ends a running repair so that the structure stops costing money while it is sold. The result
  // is ignored: false only means that there was no repair to stop.
  set_repair(building, house, 0);
  b.selling = true;
  b.sell_elapsed = 0;
  // Without a buildup time there is nothing to wait for, and the sale completes within this call.
  if (!(b.buildup_duration > 0)) complete_sell(building);
  return true;
}

// The order matters: the ground is freed, then survivors are placed on it and the refund is paid,
// and the record is killed last. Owner and cells are taken at the start for use throughout.
void World::complete_sell(int building) {
  if (!valid_building(building)) return;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const int owner = b.house;
  const std::vector<Cellxy> cells = foundation_cells(b.cell_x, b.cell_y, b.width, b.height);
  for (const Cellxy& c : cells) {
    if (!on_map(c.x, c.y)) continue;
    const std::size_t idx = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w_) +
                            static_cast<std::size_t>(c.x);
    // add_sale_survivors skips impassable cells, so without this the crew would find no room on
    // the old foundation.
    if (idx < passable_.size()) passable_[idx] = 1;
  }

  // A construction yard that packs up into its vehicle again is neither paid for nor crewed.
  if (!try_undeploy(building)) {
    const BuildingTypeDef* t = building_type_of(*this, b);
    // A computer player gets the whole cost back.
    const std::int32_t refund =
        t == nullptr ? 0
                     : sell_refund(t->cost, t->soylent, repair_rules_.refund_percent,
                                   !ai_enabled(owner), 1.0, 1.0);
    const int side = house_side(owner);
    // The count is worked out from the refund and not from the cost, so the full refund of a
    // computer player counts here as well. An owner without a side gets no survivors.
    const std::int32_t count =
        side < 0 ? 0
                 : survivor_count(refund, survivor_divisor(repair_rules_, side),
                                  t != nullptr && t->crewed, false);
    if (count > 0) add_sale_survivors(cells, owner, side, count);
    if (owner >= 0 && owner < house_count()) {
      const std::size_t h = static_cast<std::size_t>(owner);
      // The credit list grows on demand, with 0 for the houses in between.
      if (house_credits_.size() < h + 1) house_credits_.resize(h + 1, 0.0);
      house_credits_[h] += refund;
    }
  }

  Building& sold = buildings_[static_cast<std::size_t>(building)];
  // The sale mark stays on the dead record: it tells a sale from a destruction.
  kill_building(sold);
  sold.repairing = false;
}

// Places at most one unit on each free foundation cell, in list order. Survivors beyond the free
// cells are dropped: a count of 5 with four free cells places 4. A side without a crew profile
// from set_survivor_crew places none.
void World::add_sale_survivors(const std::vector<Cellxy>& cells, int owner, int side, int count) {
  const std::size_t s = static_cast<std::size_t>(side);
  if (side < 0 || s >= survivor_crew_set_.size() || s >= survivor_crew_.size()) return;
  if (survivor_crew_set_[s] == 0) return;
  const UnitCombat crew = survivor_crew_[s];
  int placed = 0;
  for (const Cellxy& c : cells) {
    if (placed >= count) break;
    if (!on_map(c.x, c.y)) continue;
    const std::size_t idx = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w_) +
                            static_cast<std::size_t>(c.x);
    if (idx >= passable_.size() || passable_[idx] == 0) continue;
    if (occ_.at(c.x, c.y) != Occupancy::kEmpty) continue;
    add_combat_unit(c.x, c.y, owner, crew);
    ++placed;
  }
}

// Restores full strength at once and without charge, unlike the paid steps of step_repair_sell. A
// structure already at full strength returns false, so the caller can tell that nothing was done.
bool World::repair_building(int building, int house) {
  if (!valid_building(building)) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.state == kBuildingDestroyed) return false;
  const BuildingTypeDef* t = building_type_of(*this, b);
  const int neutral = neutral_house();
  // If there is no neutral house, a structure owned by any valid house that is not a combatant
  // counts as neutral.
  const bool neutral_owned =
      neutral >= 0 ? b.house == neutral
                   : b.house >= 0 && b.house < house_count() && !house_combatant(b.house);
  // Alliances count only once the houses are configured. A missing type closes only the third way
  // in; owner and allies may still repair.
  const bool allowed = b.house == house || (houses_configured_ && are_allied(house, b.house)) ||
                       (t != nullptr && t->engineer_repairable && neutral_owned);
  if (!allowed || b.strength >= b.max_strength) return false;
  b.strength = b.max_strength;
  b.repairing = false;
  capture_any_ = true;
  return true;
}

// The frame counter runs whether or not repairs and sales are in play: the clean-up of dead
// units' buffers and the repair rhythm read it.
void World::step_repair_sell(double dt) {
  const std::uint64_t frame = repair_frame_++;
  if (!repair_sell_any_) return;

  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    Building& b = buildings_[i];
    if (!b.alive || !b.selling) continue;
    // A structure that dies while being sold is destroyed, not sold.
    if (b.state == kBuildingDestroyed) {
      if (!building_sold(b)) b.selling = false;
      continue;
    }
    // Sales advance on every call, by dt. With a buildup of 2.0 and a dt of 0.5 the fourth step
    // completes the sale, since reaching the duration exactly is enough.
    b.sell_elapsed += dt;
    if (b.buildup_duration <= b.sell_elapsed) complete_sell(static_cast<int>(i));
  }

  // From here on the code runs only on repair frames, and all structures under repair take their
  // step on the same one.
  if (!repair_due(frame, repair_interval_frames(repair_rules_.repair_rate))) return;
  for (Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || !b.repairing) continue;
    const BuildingTypeDef* t = building_type_of(*this, b);
    // The flag is cleared rather than passed over, so such a structure does not resume repairing
    // by itself later.
    if (b.selling || t == nullptr || b.house < 0 || b.house >= house_count()) {
      b.repairing = false;
      continue;
    }
    const std::int32_t cost = repair_step_cost(t->cost, t->strength, repair_rules_.repair_step,
                                               repair_rules_.repair_percent);
    const double account = credits(b.house);
    // Short money ends the repair without touching the structure.
    if (account < cost) {
      b.repairing = false;
      continue;
    }
    set_wallet(b.house, account - cost);
    // Added in 64 bits so that a strength near the 32-bit limit cannot wrap. With strength 995, a
    // maximum of 1000 and a step of 8, the sum 1003 is capped at 1000 and the repair ends; the
    // last step costs as much as a full one.
    const std::int64_t strength = std::int64_t{b.strength} + repair_rules_.repair_step;
    if (strength < b.max_strength) {
      b.strength = static_cast<std::int32_t>(strength);
    } else {
      b.strength = b.max_strength;
      b.repairing = false;
    }
  }
}

// Negative houses are ignored. Delay and clock lists grow together to keep the same length;
// setting house 3 on empty lists gives houses 0 to 2 a delay of -1. A clock that already exists is
// not reset.
void World::set_house_repair_delay(int house, int delay) {
  if (house < 0) return;
  const std::size_t h = static_cast<std::size_t>(house);
  if (house_repair_delay_.size() < h + 1) {
    house_repair_delay_.resize(h + 1, -1);
    house_repair_clock_.resize(h + 1, 0.0);
  }
  house_repair_delay_[h] = delay;
}

// Accepts sides 0 to 3. Sides skipped while growing keep a set mark of 0, which add_sale_survivors
// reads as no crew.
void World::set_survivor_crew(int side, const UnitCombat& profile) {
  if (side < 0 || side > 3) return;
  const std::size_t s = static_cast<std::size_t>(side);
  if (survivor_crew_.size() < s + 1) survivor_crew_.resize(s + 1);
  if (survivor_crew_set_.size() < s + 1) survivor_crew_set_.resize(s + 1, 0);
  survivor_crew_[s] = profile;
  survivor_crew_set_[s] = 1;
}

}  // namespace qv7engine
