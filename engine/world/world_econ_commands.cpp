// The production orders of a human house and the sidebar's queries: produce, hold, cancel,
// place, and the factory, rally and power switches. None applies to a computer-run house.
#include <algorithm>

#include "engine/world/wall_layout.h"
#include "engine/world/factory.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Player orders are checked against the house's record and rules here, then change its wallet,
// queues, held bits and backlogs. A structure category holds one item at a time, which waits
// finished until it is placed, while unit categories keep a backlog behind the item in production.
// Between calls the wallet is the true balance, so it is copied into the queues before a start or
// a cancel and read back after a refund. Holding only sets a bit; the frame step is what keeps a
// held queue from advancing.
bool unit_cat(int c) { return c >= static_cast<int>(QueueCat::Infantry) && c < kQueueCount; }

// The category's bit in the house's held byte: category 2 gives 4. Categories above 7 would not
// fit.
std::uint8_t cat_bit(int c) { return static_cast<std::uint8_t>(1u << c); }

// Each queue carries its own copy of the balance, so the wallet has to be spread to all of them
// before one is started or cancelled.
void set_queue_credits(HouseEcon& e, double credits) {
  for (ProductionState& q : e.queues.q) q.credits = credits;
}

// An index beyond the table reads as unmarked, so short or empty tables need no separate check.
bool flag_marked(const std::vector<std::uint8_t>& flags, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < flags.size() &&
         flags[static_cast<std::size_t>(i)] != 0;
}

// A house that takes the economy's commands: a human's active record.
bool econ_usable(const World& w, int house, bool need_rules) {
  if (house < 0 || static_cast<std::size_t>(house) >= w.econ_.size()) return false;
  if (!w.econ_[static_cast<std::size_t>(house)].active || w.ai_enabled(house)) return false;
  // Holding, cancelling and placing pass false here, so they don't depend on the house having
  // rules.
  return !need_rules || w.player_econ_rules(house) != nullptr;
}

}  // namespace

bool World::econ_can_build(int house, QueueCat cat, int item) const {
  if (!econ_usable(*this, house, true)) return false;
  const PlayerEconRules& rules = *player_econ_rules(house);
  const auto& types = building_types();
  // Judged against an empty queue, so the answer is about the item alone and not about what the
  // house is building now.
  const ProductionState idle_queue;
  const int c = static_cast<int>(cat);
  if (!unit_cat(c)) {
    if (item < 0 || static_cast<std::size_t>(item) >= types.size()) return false;
    // An empty table allows every type, but a filled one also refuses the types past its end.
    if (!rules.bld_allowed.empty() && !flag_marked(rules.bld_allowed, item)) return false;
    return can_start(idle_queue, item, types, buildings_, house, rules.groups,
                     econ_conyard_alive(house));
  }
  if (item < 0 || static_cast<std::size_t>(item) >= rules.units.size()) return false;
  const UnitTypeDef& def = rules.units[static_cast<std::size_t>(item)];
  const std::size_t i = static_cast<std::size_t>(item);
  // A missing or zero limit means no limit. Otherwise living units are counted by house and type
  // name, so with a limit of 2 the second living unit closes the item.
  if (i < rules.unit_build_limit.size() && rules.unit_build_limit[i] > 0) {
    int owned = 0;
    for (const Unit& u : units_)
      if (u.house == house && u.alive_not_dying() && u.type_name == def.name) ++owned;
    if (owned >= rules.unit_build_limit[i]) return false;
  }
  const bool has_factory =
      !factory_category_lost(rules.factory_types[static_cast<std::size_t>(c)], house);
  return can_start_unit(idle_queue, item, rules.units, buildings_, types, house, rules.groups,
                        has_factory);
}

// Structures are started, resumed or swapped in for a held one; units are started, resumed or put
// in the backlog. A refused or busy order changes nothing.
EconResult World::econ_produce(int house, QueueCat cat, int item) {
  if (!econ_usable(*this, house, true)) return EconResult::Refused;
  const int c = static_cast<int>(cat);
  if (c < 0 || c >= kQueueCount) return EconResult::Refused;
  HouseEcon& e = econ_[static_cast<std::size_t>(house)];
  const PlayerEconRules& rules = *player_econ_rules(house);
  const auto& types = building_types();
  const bool held = (e.held & cat_bit(c)) != 0;
  ProductionState& q = e.queues[c];

  if (!unit_cat(c)) {
    if (item < 0 || static_cast<std::size_t>(item) >= types.size()) return EconResult::Refused;
    // Ordering the current structure again can only lift a hold. While it is running or finished,
    // the order is refused, since there is no backlog for a second copy.
    if (item == q.item) {
      if (!held || q.ready) return EconResult::Refused;
      e.held = static_cast<std::uint8_t>(e.held & ~cat_bit(c));
      return EconResult::Resumed;
    }
    // Only a held, unfinished structure can be displaced. A finished one must first be placed or
    // cancelled.
    if (q.busy() && (!held || q.ready)) return EconResult::Busy;
    // This test comes before the cancel below, so a refused order leaves the held structure and
    // its progress alone.
    if (!econ_can_build(house, cat, item)) return EconResult::Refused;
    if (q.busy()) {
      // A held structure gives way to the new one with a full refund.
      q.credits = e.wallet;
      // The result is the balance with the refund included, which is why the wallet was loaded
      // into the queue first: 500 in the wallet and 300 already paid give 800.
      e.wallet = cancel(q);
      e.held = static_cast<std::uint8_t>(e.held & ~cat_bit(c));
    }
    set_queue_credits(e, e.wallet);
    start(q, item, types, rules.build_speed);
    // Walls take their build time from their own formula. It is set after the start so that it is
    // the time that stands.
    if (rules.wall_rules && flag_marked(rules.wall, item)) {
      const BuildingTypeDef& t = types[static_cast<std::size_t>(item)];
      set_build_time(q, wall_build_frames(t.cost, rules.build_speed, rules.wall_coefficient),
                     true);
    }
    return EconResult::Started;
  }

  if (item < 0 || static_cast<std::size_t>(item) >= rules.units.size())
    return EconResult::Refused;
  // A held unit named again is resumed and no copy is added. Any other unit ordered during the
  // hold goes on to the backlog.
  if (item == q.item && held) {
    e.held = static_cast<std::uint8_t>(e.held & ~cat_bit(c));
    return EconResult::Resumed;
  }
  if (!econ_can_build(house, cat, item)) return EconResult::Refused;
  if (!q.busy()) {
    set_queue_credits(e, e.wallet);
    e.queues.start_unit(cat, item, rules.units, rules.build_speed);
    return EconResult::Started;
  }
  auto& backlog = e.waiting[static_cast<std::size_t>(c)];
  // The limit covers the backlog only: with 5, five units can wait behind the one in production.
  if (static_cast<std::int64_t>(backlog.size()) >= rules.max_queued) return EconResult::Refused;
  // Nothing is paid on joining the backlog; econ_refill checks the entry again when its turn
  // comes.
  backlog.push_back(item);
  return EconResult::Queued;
}

EconResult World::econ_suspend(int house, QueueCat cat) {
  if (!econ_usable(*this, house, false)) return EconResult::Refused;
  const int c = static_cast<int>(cat);
  if (c < 0 || c >= kQueueCount) return EconResult::Refused;
  HouseEcon& e = econ_[static_cast<std::size_t>(house)];
  const ProductionState& q = e.queues[c];
  // Idle, finished and already held queues have nothing to hold.
  if (!q.busy() || q.ready || (e.held & cat_bit(c)) != 0) return EconResult::Refused;
  e.held = static_cast<std::uint8_t>(e.held | cat_bit(c));
  return EconResult::Held;
}

// Without the all flag, one copy goes per call, and the item in production is reached only when no
// copy waits. With it, the waiting copies and the matching item in production go together.
EconResult World::econ_abandon(int house, QueueCat cat, int item, bool all) {
  if (!econ_usable(*this, house, false)) return EconResult::Refused;
  const int c = static_cast<int>(cat);
  if (c < 0 || c >= kQueueCount) return EconResult::Refused;
  HouseEcon& e = econ_[static_cast<std::size_t>(house)];
  auto& backlog = e.waiting[static_cast<std::size_t>(c)];
  ProductionState& q = e.queues[c];
  const auto found = std::find(backlog.begin(), backlog.end(), item);
  if (found != backlog.end()) {
    if (!all) {
      // The newest queued copy goes before the item in production is touched.
      const auto last = std::find(backlog.rbegin(), backlog.rend(), item);
      // A reverse iterator's base lies one past its element, hence the extra step. For a match at
      // index 2, base gives 3 and the stepped one gives 2.
      backlog.erase(std::next(last).base());
      return EconResult::Dequeued;
    }
    backlog.erase(std::remove(backlog.begin(), backlog.end(), item), backlog.end());
    if (item != q.item) return EconResult::Dequeued;
  }
  // An idle queue has nothing to cancel, whatever item is named.
  if (!q.busy() || item != q.item) return EconResult::Refused;
  // The cancel adds its refund to the queue's copy, so that copy must hold the current wallet. The
  // result is then spread again to keep all copies equal.
  set_queue_credits(e, e.wallet);
  e.wallet = cancel(q);
  set_queue_credits(e, e.wallet);
  // The hold belonged to the cancelled item; left set, it would stop the next one from the
  // backlog.
  e.held = static_cast<std::uint8_t>(e.held & ~cat_bit(c));
  econ_refill(house, c);
  return EconResult::Cancelled;
}

EconResult World::econ_place(int house, QueueCat cat, int x, int y) {
  if (!econ_usable(*this, house, false)) return EconResult::Refused;
  const int c = static_cast<int>(cat);
  if (c != static_cast<int>(QueueCat::Structure) && c != static_cast<int>(QueueCat::Defense))
    return EconResult::Refused;
  ProductionState& q = econ_[static_cast<std::size_t>(house)].queues[c];
  const auto& types = building_types();
  if (!q.ready || q.item < 0 || static_cast<std::size_t>(q.item) >= types.size())
    return EconResult::Refused;
  // A refused spot leaves the structure finished in its queue, so the player can try another one.
  if (!econ_place_building(house, q.item, x, y)) return EconResult::Refused;
  placed(q);
  return EconResult::Placed;
}

bool World::econ_place_building(int house, int type, int x, int y) {
  // This also rejects a type outside the table, which makes the index on the next line valid.
  if (!econ_placement(house, type, x, y).ok) return false;
  const BuildingTypeDef t = building_types()[static_cast<std::size_t>(type)];
  const PlayerEconRules* rules = player_econ_rules(house);
  const std::size_t ti = static_cast<std::size_t>(type);
  const double buildup =
      rules != nullptr && ti < rules->buildup_total.size() ? rules->buildup_total[ti] : 0.0;
  const bool water = rules != nullptr && flag_marked(rules->water_bound, type);
  auto add = [&](int cx, int cy) {
    add_building(type, cx, cy, t.foundation_w, t.foundation_h, house, t.strength, t.armor,
                 buildup, false, t.sight, t.spy_sat);
    if (water) block_water_footprint(cx, cy, t.foundation_w, t.foundation_h);
  };
  // The chosen cell is filled first; only a marked wall under the wall rules goes on to the line
  // fill.
  add(x, y);
  if (rules == nullptr || !rules->wall_rules || !flag_marked(rules->wall, type)) return true;
  // The rules' range comes from another player's file: no line is longer than the grid.
  const int range = std::min(ti < rules->wall_fill_range.size() ? rules->wall_fill_range[ti] : 0,
                             std::max(grid_w_, grid_h_));
  const auto own_wall = [&](int cx, int cy) {
    // Only the same wall type of the same house can close a line, so other walls and allied ones
    // don't count.
    const int b = building_at_cell(cx, cy);
    if (b < 0) return false;
    const Building& s = buildings_[static_cast<std::size_t>(b)];
    return s.type == type && s.house == house;
  };
  const PlacementArea area{&passable_, grid_w_, grid_h_};
  const BuildMask mask{&build_static_, &ore_, true};
  // Each gap cell is tested as a one-by-one footprint. The terrain mask is passed only when it has
  // been filled.
  const auto can_place = [&](int cx, int cy) {
    return placement_check(cx, cy, 1, 1, house, 0, area, occ_, buildings_, true, nullptr,
                           build_static_.empty() ? nullptr : &mask, nullptr)
        .ok;
  };
  // Fill pieces go through the same add as the first piece, so they share its strength and
  // build-up. Nothing is charged for them here.
  for (const Cellxy& cell : wall_line_fill(x, y, range, own_wall, can_place)) add(cell.x, cell.y);
  return true;
}

int World::econ_queued_count(int house, QueueCat cat, int item) const {
  const int c = static_cast<int>(cat);
  const HouseEcon* e = econ(house);
  if (e == nullptr || c < 0 || c >= kQueueCount) return 0;
  const auto& backlog = e->waiting[static_cast<std::size_t>(c)];
  // One in production and two waiting give 3.
  return (e->queues[c].item == item ? 1 : 0) +
         static_cast<int>(std::count(backlog.begin(), backlog.end(), item));
}

bool World::econ_held(int house, QueueCat cat) const {
  const int c = static_cast<int>(cat);
  const HouseEcon* e = econ(house);
  return e != nullptr && c >= 0 && c < kQueueCount && (e->held & cat_bit(c)) != 0;
}

bool World::econ_set_primary(int house, int building) {
  const PlayerEconRules* rules = player_econ_rules(house);
  if (rules == nullptr || !valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.house != house) return false;
  // The search starts at the unit categories, and the first list that holds the type decides which
  // structures compete for primary.
  for (int c = static_cast<int>(QueueCat::Infantry); c < kQueueCount; ++c) {
    const auto& list = rules->factory_types[static_cast<std::size_t>(c)];
    if (!factory_type_listed(list, b.type)) continue;
    set_primary(building, list);
    return true;
  }
  return false;
}

bool World::econ_set_rally(int house, int building, int x, int y) {
  // Ownership is checked here because set_rally looks only at the structure itself.
  if (!valid_building(building) || buildings_[static_cast<std::size_t>(building)].house != house)
    return false;
  set_rally(building, x, y);
  return true;
}

bool World::econ_power(int house, int building, int mode) {
  if (!valid_building(building) || buildings_[static_cast<std::size_t>(building)].house != house)
    return false;
  return set_building_power(building, mode);
}

}  // namespace qv7engine
