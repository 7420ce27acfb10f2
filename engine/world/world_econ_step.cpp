// The human houses' economy, once per logic frame: queues are paid and finished, queues whose
// factories are gone are cancelled, income is added, finished units leave and queued ones
// start.
#include <algorithm>

#include "engine/world/factory.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Each frame the structures are first summed up per house into power, a construction yard flag and
// factory counts, and then each house's economy is stepped from its sum. The step loads the wallet
// into the queues, ticks them, cancels those without a yard or factory, and folds the balance
// back. Income follows, then finished units leave and the backlog moves up. That order matters:
// refunds must be in before the balance is folded, and a launch frees its queue for the refill.
constexpr int kFirstUnitCat = static_cast<int>(QueueCat::Infantry);

// One house's view of the structure table: per building type the bits of the categories
// whose factory list holds it (the two structure categories share the first list).
class BaseScan {
 public:
  // The lists are turned into bits once, so adding a structure costs one lookup. Ids outside the
  // type table are skipped, and a repeated id sets the same bit again.
  BaseScan(const PlayerEconRules& rules, std::size_t type_count) : cats_(type_count, 0) {
    for (int c = 1; c < kQueueCount; ++c)
      for (const std::int32_t t : rules.factory_types[c == 1 ? 0 : static_cast<std::size_t>(c)])
        if (t >= 0 && static_cast<std::size_t>(t) < cats_.size())
          cats_[static_cast<std::size_t>(t)] |= static_cast<std::uint8_t>(1u << c);
  }
  void add(const Building& b, const std::vector<BuildingTypeDef>& types) {
    if (!b.alive || b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return;
    const BuildingTypeDef& type = types[static_cast<std::size_t>(b.type)];
    // Power is taken from each living structure before the completion test, while yards and
    // factories count only once complete.
    add_power(base.power, b, type);
    if (b.state != kBuildingComplete) return;
    base.yard = base.yard || type.construction_yard;
    const std::uint8_t bits = cats_[static_cast<std::size_t>(b.type)];
    for (int c = 1; c < kQueueCount; ++c)
      if ((bits >> c & 1u) != 0) ++base.factories[static_cast<std::size_t>(c)];
    // Category 0 has no bit of its own and takes over the count of category 1, as both use the
    // same list.
    base.factories[0] = base.factories[1];
  }
  BaseSummary base;

 private:
  std::vector<std::uint8_t> cats_;
};

void fill_queue_credits(HouseEcon& e, double credits) {
  for (ProductionState& q : e.queues.q) q.credits = credits;
}

// The refund goes into all the copies, so a second cancel builds on the first: with copies at 500,
// refunds of 200 and 300 give 700 and then 1000.
void cancel_refunding(HouseEcon& e, int c) {
  const double refunded = cancel(e.queues[c]);
  fill_queue_credits(e, refunded);
}

}  // namespace

bool World::econ_stepped(int house) const {
  return player_economy(house) && player_econ_rules(house) != nullptr;
}

void World::step_player_economies(double dt) {
  // One pass over the structures serves every house: no house's step changes them.
  const auto& types = building_types();
  std::vector<BaseScan> scans;
  // Maps a house to its scan, with -1 for a house that isn't stepped. If houses 0 and 2 of three
  // are stepped, the slots are 0, -1 and 1.
  std::vector<std::int32_t> slot(econ_.size(), -1);
  for (std::size_t h = 0; h < econ_.size(); ++h) {
    if (!econ_stepped(static_cast<int>(h))) continue;
    slot[h] = static_cast<std::int32_t>(scans.size());
    scans.emplace_back(econ_rules_[h], types.size());
  }
  if (scans.empty()) return;
  for (const Building& b : buildings_)
    if (b.house >= 0 && static_cast<std::size_t>(b.house) < slot.size() &&
        slot[static_cast<std::size_t>(b.house)] >= 0)
      scans[static_cast<std::size_t>(slot[static_cast<std::size_t>(b.house)])].add(b, types);
  for (std::size_t h = 0; h < econ_.size(); ++h)
    if (slot[h] >= 0)
      step_player_econ(static_cast<int>(h), dt, scans[static_cast<std::size_t>(slot[h])].base);
}

// Steps a single house with a structure pass of its own, giving the shared step the same kind of
// summary.
void World::step_player_econ(int house, double dt) {
  if (!econ_stepped(house)) return;
  const auto& types = building_types();
  BaseScan scan(econ_rules_[static_cast<std::size_t>(house)], types.size());
  for (const Building& b : buildings_)
    if (b.house == house) scan.add(b, types);
  step_player_econ(house, dt, scan.base);
}

void World::step_player_econ(int house, double dt, const BaseSummary& base) {
  if (!econ_stepped(house)) return;
  const std::size_t h = static_cast<std::size_t>(house);
  PlayerEconRules& rules = econ_rules_[h];
  HouseEcon& e = econ_[h];
  const auto& types = building_types();

  // Done first, as the launch and the refill later in this frame read the same unit table.
  apply_stolen_tech_gate(rules.units, house);
  fill_queue_credits(e, e.wallet);

  // Held queues hide from the tick as if finished.
  std::uint8_t hidden = 0;
  for (int c = 0; c < kQueueCount; ++c) {
    ProductionState& q = e.queues[c];
    if ((e.held >> c & 1u) != 0 && q.busy() && !q.ready) {
      // The flag is only borrowed for the tick, and the hidden bits remember which queues have to
      // get it back.
      q.ready = true;
      hidden |= static_cast<std::uint8_t>(1u << c);
    }
  }

  PowerTotals power = base.power;
  // A blackout takes away the output but leaves the rest of the power totals as they are.
  if (h < blackout_frames_.size() && blackout_frames_[h] > 0) power.output = 0;
  const double mult = build_speed_multiplier(power, rules.low_power_mod);

  const std::array<int, kQueueCount>& counts = base.factories;
  std::array<double, kQueueCount> factors{};
  const double m = rules.multiple_factory;
  for (int c = 0; c < kQueueCount; ++c) {
    const int n = counts[static_cast<std::size_t>(c)];
    // Every factory after the first multiplies the speed by 1/m: with m at 0.8, three factories
    // give 1.25 squared, about 1.56. One factory, none, or an m of zero leaves 1.
    factors[static_cast<std::size_t>(c)] = n >= 2 && m > 0 ? om::ipow(1.0 / m, n - 1) : 1.0;
  }
  e.queues.tick_all(dt, mult, factors, types);

  if (!base.yard) {
    // Without a yard both structure queues are dropped and refunded, held ones included.
    if (e.queues[QueueCat::Structure].busy()) cancel_refunding(e, 0);
    if (e.queues[QueueCat::Defense].busy()) cancel_refunding(e, 1);
  }
  for (int c = kFirstUnitCat; c < kQueueCount; ++c)
    if (e.queues[c].busy() && counts[static_cast<std::size_t>(c)] == 0) cancel_refunding(e, c);

  double most = e.queues[0].credits;
  for (const ProductionState& q : e.queues.q) most = std::max(most, q.credits);
  // The largest copy becomes the wallet, and all queues are set to it so that they agree again.
  e.wallet = most;
  fill_queue_credits(e, most);

  for (int c = 0; c < kQueueCount; ++c) {
    ProductionState& q = e.queues[c];
    const auto bit = static_cast<std::uint8_t>(1u << c);
    if ((hidden & bit) != 0) {
      // A held queue that is still busy gets its unfinished state back. If it was cancelled above,
      // its hold goes too.
      if (q.busy())
        q.ready = false;
      else
        e.held = static_cast<std::uint8_t>(e.held & ~bit);
    } else if (!q.busy()) {
      // An idle queue keeps no hold, or its next item would begin held.
      e.held = static_cast<std::uint8_t>(e.held & ~bit);
    }
  }

  // Income arrives after the tick, so it can pay for production from the next frame on.
  e.wallet += take_income(house);
  econ_launch_ready_units(house);
  econ_refill(house, -1);
}

void World::econ_launch_ready_units(int house) {
  const PlayerEconRules* rules = player_econ_rules(house);
  if (rules == nullptr || house < 0 || static_cast<std::size_t>(house) >= econ_.size()) return;
  const auto& types = building_types();
  for (int c = kFirstUnitCat; c < kQueueCount; ++c) {
    ProductionState& q = econ_[static_cast<std::size_t>(house)].queues[c];
    if (!q.ready) continue;
    // Finished units leave through the category's primary factory.
    const int f = primary_factory(buildings_, rules->factory_types[static_cast<std::size_t>(c)],
                                  house);
    if (f < 0) continue;  // the unit waits for a factory
    if (q.item < 0 || static_cast<std::size_t>(q.item) >= rules->units.size()) {
      // An item outside the unit table can't be launched, so the queue is cleared rather than left
      // blocked.
      placed(q);
      continue;
    }
    const int ftype = buildings_[static_cast<std::size_t>(f)].type;
    if (ftype < 0 || static_cast<std::size_t>(ftype) >= types.size()) continue;
    const std::size_t item = static_cast<std::size_t>(q.item);
    const UnitTypeDef& def = rules->units[item];
    const int u = launch_unit(f, ftype, def.combat);
    if (u < 0) continue;  // no free exit: tried again next frame
    units_[static_cast<std::size_t>(u)].roster_id = def.name;
    if (def.harvester) {
      Unit& unit = units_[static_cast<std::size_t>(u)];
      unit.harvester = true;
      unit.chrono_miner = def.teleport_harvester;
      unit.harvest_state = 1;
      // A type without a storage value gets a capacity of 20.
      unit.bale_capacity = def.storage > 0 ? def.storage : 20;
    }
    if (item < rules->unit_has_anim.size() && rules->unit_has_anim[item] != 0 &&
        item < rules->unit_anims.size())
      set_anim(def.name, rules->unit_anims[item]);
    // The queue is freed only after a successful launch; until then the finished unit stays in it
    // and blocks the backlog.
    placed(q);
    launch_events_.emplace_back(house, u);
  }
}

// A negative category refills all queues. At most one backlog entry per category is taken in a
// call.
void World::econ_refill(int house, int cat) {
  const PlayerEconRules* rules = player_econ_rules(house);
  if (rules == nullptr || house < 0 || static_cast<std::size_t>(house) >= econ_.size()) return;
  HouseEcon& e = econ_[static_cast<std::size_t>(house)];
  const auto& types = building_types();
  for (int i = 0; i < kQueueCount; ++i) {
    if (cat >= 0 && i != cat) continue;
    auto& backlog = e.waiting[static_cast<std::size_t>(i)];
    ProductionState& q = e.queues[i];
    if (backlog.empty() || q.busy()) continue;
    const int unit = backlog.front();
    // The entry is removed before it is tested, so one that fails the test is gone and the next
    // gets its turn in a later call.
    backlog.erase(backlog.begin());
    const bool has_factory =
        !factory_category_lost(rules->factory_types[static_cast<std::size_t>(i)], house);
    if (!can_start_unit(q, unit, rules->units, buildings_, types, house, rules->groups,
                        has_factory))
      continue;  // an entry that can no longer start is dropped
    fill_queue_credits(e, e.wallet);
    e.queues.start_unit(static_cast<QueueCat>(i), unit, rules->units, rules->build_speed);
  }
}

}  // namespace qv7engine
