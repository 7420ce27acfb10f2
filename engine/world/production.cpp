/*
 * Turns costs into build times, advances builds step by step against a credit balance, and answers
 * whether a house may begin an item. A build is begun by one of the start functions, moved on by a
 * tick until ready is set, and cleared by placed or cancel; an item of -1 marks an idle queue in
 * between. The start functions do not repeat the can_start tests, so the caller asks first. Power
 * totals are summed from complete structures and become a speed factor between 0.5 and 1, while
 * prerequisites are matched by type name against the structures the house owns.
 */
#include "engine/world/production.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

constexpr double kBuildFactor = 0.9;
constexpr double kTwoTo63 = 9223372036854775808.0;

// The upper bound is exclusive because 2^63 itself does not fit in a signed 64-bit integer. NaN
// fails both comparisons and so counts as out of range.
bool in_int64(double v) { return v >= -kTwoTo63 && v < kTwoTo63; }

bool valid_index(int i, std::size_t size) {
  return i >= 0 && static_cast<std::size_t>(i) < size;
}

// The types of the house's live, not dying structures, each once, in the order first met.
void owned_types(const std::vector<Building>& buildings, std::size_t type_count, int house,
                 std::vector<int>& out) {
  out.clear();
  for (const Building& b : buildings) {
    // Only the destroyed state is excluded, so a live structure that is not yet complete already
    // counts as owned.
    if (!b.alive || b.house != house || b.state == kBuildingDestroyed) continue;
    // owns_named indexes the type table without a check and relies on this filter.
    if (!valid_index(b.type, type_count)) continue;
    if (std::find(out.begin(), out.end(), b.type) == out.end()) out.push_back(b.type);
  }
}

// One of those types carries that rules name.
bool owns_named(const std::vector<int>& owned, const std::vector<BuildingTypeDef>& types,
                const std::string& name) {
  for (const int t : owned)
    if (types[static_cast<std::size_t>(t)].name == name) return true;
  return false;
}

}  // namespace

std::int64_t build_frames(int cost, double speed) {
  const double v = static_cast<double>(cost) * speed * kBuildFactor;
  return in_int64(v) ? om::ftol(v) : 0;
}

// Frames per step come from integer divisions: 540 frames give 540 / 2 = 270, then 270 / 27 = 10,
// before the cap. Counts below kProductionSteps use one frame per step, and a count under 1 still
// yields a total of 1.
void set_build_time(ProductionState& q, std::int64_t frames, bool in_range) {
  if (!in_range) {
    q.total_frames = 1;
    q.frames_per_step = 1;
    return;
  }
  // A time beyond the 32-bit field saturates rather than wrapping into a negative count.
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int64_t total = frames < 1 ? 1 : (frames > kMax ? kMax : frames);
  q.total_frames = static_cast<std::int32_t>(total);
  if (frames <= kProductionSteps - 1) {
    q.frames_per_step = 1;
  } else {
    const std::int32_t per = (q.total_frames / 2) / 27;
    q.frames_per_step = per > kMaxFramesPerStep ? kMaxFramesPerStep : per;
  }
}

// The build time follows cost while the charge follows price, so the two can differ. For example,
// cost 1000 at speed 1.0 gives 900 frames, and a time_mult of 0.5 makes that 450. The credits are
// left alone, since payment happens during the ticks.
void start(ProductionState& q, int cost, int price, double build_speed, double time_mult) {
  q.step = 0;
  q.accum = 0;
  q.paid = 0;
  q.ready = false;
  // A placeholder that already marks the queue as busy; the callers below overwrite it with the
  // real index.
  q.item = 0;
  q.price = price > 0 ? price : cost;
  const double raw = static_cast<double>(cost) * build_speed * kBuildFactor;
  if (!in_int64(raw)) {
    set_build_time(q, 0, false);
    return;
  }
  std::int64_t frames = om::ftol(raw);
  // Written as a negated equality so that a NaN multiplier enters the branch, fails the range test
  // and gets the one-frame build time.
  if (!(time_mult == 1.0)) {
    const double scaled = static_cast<double>(frames) * time_mult;
    if (!in_int64(scaled)) {
      set_build_time(q, 0, false);
      return;
    }
    frames = om::ftol(scaled);
  }
  set_build_time(q, frames, true);
}

void start(ProductionState& q, int type, const std::vector<BuildingTypeDef>& types,
           double build_speed) {
  if (!valid_index(type, types.size())) return;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(type)];
  // An own_cost below 1 falls back to cost for the price; the time is taken from cost either way.
  start(q, t.cost, t.own_cost < 1 ? t.cost : t.own_cost, build_speed, 1.0);
  q.item = type;
}

void ProductionQueues::start_unit(QueueCat cat, int unit, const std::vector<UnitTypeDef>& units,
                                  double build_speed) {
  const int c = static_cast<int>(cat);
  if (c < 0 || c >= kQueueCount || !valid_index(unit, units.size())) return;
  const UnitTypeDef& u = units[static_cast<std::size_t>(unit)];
  ProductionState& s = q[static_cast<std::size_t>(c)];
  start(s, u.cost, u.cost, build_speed, u.combat.w7.build_time_multiplier);
  s.item = unit;
}

namespace {

// The tick after `accum` has been advanced.
void pay_steps(ProductionState& q) {
  // A long tick can complete several steps here. If money runs out midway, the steps already paid
  // for stand and only the accumulated frames are lost.
  while (q.accum >= q.frames_per_step) {
    if (q.step >= kProductionSteps) break;
    // Spreads what is still owed over the steps still to do: 300 owed with 3 steps left charges
    // 100, then 200 over 2 charges 100 again. The check above keeps the divisor at 1 or more.
    const double charge = (q.price - q.paid) / (kProductionSteps - q.step);
    if (charge > q.credits) {
      // Waiting for money costs the partial progress of the step.
      q.accum = 0;
      return;
    }
    q.accum -= q.frames_per_step;
    q.step += 1;
    q.credits -= charge;
    q.paid += charge;
  }
  if (q.step >= kProductionSteps) {
    // Settles any rounding remainder of the instalments, so paid equals price exactly and a later
    // cancel refunds the full amount.
    q.credits -= q.price - q.paid;
    q.paid = q.price;
    q.ready = true;
  }
}

}  // namespace

void tick(ProductionState& q, double dt, double factor, const std::vector<BuildingTypeDef>&) {
  if (q.item == -1 || q.ready) return;
  q.accum += dt * 15 * factor;
  pay_steps(q);
}

// All queues spend from one wallet, which is read from the first queue and handed on in index
// order, so lower queues have first claim. With 100 credits, a charge of 80 in queue 0 leaves 20,
// and a charge of 50 in queue 1 then has to wait.
void ProductionQueues::tick_all(double dt, double speed_mult,
                                const std::array<double, kQueueCount>& factors,
                                const std::vector<BuildingTypeDef>&) {
  double wallet = q[0].credits;
  for (std::size_t c = 0; c < q.size(); ++c) {
    ProductionState& s = q[c];
    s.credits = wallet;
    if (s.item != -1 && !s.ready) {
      s.accum += (factors[c] * speed_mult) * (15 * dt);
      pay_steps(s);
    }
    wallet = s.credits;
  }
  // Every queue ends with the same balance. The next call reads only q[0].credits, so a change of
  // money between ticks has to reach that entry.
  for (ProductionState& s : q) s.credits = wallet;
}

void ProductionQueues::tick(double dt, double speed_mult, double f0, double f1, double f2,
                            double f3, const std::vector<BuildingTypeDef>& types) {
  // Queues 4 and 5 take no factor from the caller and run at 1.0, still scaled by speed_mult.
  tick_all(dt, speed_mult, {f0, f1, f2, f3, 1.0, 1.0}, types);
}

// Leaves credits untouched, so clearing a queue never loses the balance.
void idle(ProductionState& q) {
  q.item = -1;
  q.step = 0;
  q.frames_per_step = 1;
  q.accum = 0;
  q.total_frames = 1;
  q.paid = 0;
  q.ready = false;
  q.price = 0;
}

double cancel(ProductionState& q) {
  // The refund must come before idle, which zeroes paid. It is added to this queue's balance only.
  q.credits += q.paid;
  idle(q);
  return q.credits;
}

// Unlike cancel, this gives nothing back: the price stays spent.
void placed(ProductionState& q) { idle(q); }

void add_power(PowerTotals& t, const Building& b, const BuildingTypeDef& type) {
  if (!b.alive || b.state != kBuildingComplete) return;
  const int power = type.power;
  if (power > 0) {
    if (b.warping) return;
    if (b.max_strength > 0) {
      // A damaged plant yields its share of the output.
      const double share = static_cast<double>(b.strength) / b.max_strength * power;
      t.output += static_cast<std::int32_t>(om::ftol(share));
    } else {
      t.output += power;
    }
  } else if (power < 0) {
    // Drain is stored as a positive sum. Damage does not reduce it, and a warping consumer still
    // counts.
    if (!b.powered_down) t.drain += -power;
  }
}

PowerTotals power_totals(const std::vector<Building>& buildings,
                         const std::vector<BuildingTypeDef>& types, int house) {
  PowerTotals t;
  for (const Building& b : buildings) {
    if (b.house != house || !valid_index(b.type, types.size())) continue;
    add_power(t, b, types[static_cast<std::size_t>(b.type)]);
  }
  return t;
}

// The early return also keeps a drain of 0 out of the division. With low_power_mod 1, output 50
// against drain 100 gives 0.5, while 90 against 100 gives 0.9, which is cut to 0.8, so even a
// slight shortage costs a noticeable share of speed.
double build_speed_multiplier(const PowerTotals& totals, double low_power_mod) {
  if (totals.drain <= totals.output) return 1.0;
  const double ratio = static_cast<double>(totals.output) / totals.drain;
  double f = 1 - (1 - ratio) * low_power_mod;
  if (f < 0.5) f = 0.5;
  if (f > 0.8) f = 0.8;
  return f;
}

namespace {
// Every name is a type the house owns, or a group one of whose members it owns.
bool names_met(const std::vector<int>& owned, const std::vector<BuildingTypeDef>& types,
               const std::vector<std::string>& names, const std::vector<PrereqGroup>& groups) {
  for (const std::string& name : names) {
    // A type's own name is tried before the groups. A name that is neither an owned type nor a
    // group fails the whole list.
    if (owns_named(owned, types, name)) continue;
    const PrereqGroup* group = nullptr;
    for (const PrereqGroup& g : groups) {
      if (g.first == name) {
        group = &g;
        break;
      }
    }
    if (group == nullptr) return false;
    bool any = false;
    // Members are compared with type names only, so a group named inside a group is not expanded,
    // and an empty group is never met.
    for (const std::string& member : group->second) {
      if (owns_named(owned, types, member)) {
        any = true;
        break;
      }
    }
    if (!any) return false;
  }
  return true;
}
}  // namespace

bool prerequisites_met(const std::vector<std::string>& names,
                       const std::vector<Building>& buildings,
                       const std::vector<BuildingTypeDef>& types, int house,
                       const std::vector<PrereqGroup>& groups) {
  if (names.empty()) return true;
  // The structures are walked once for all the names: a house owns few types of them.
  thread_local std::vector<int> owned;
  // The buffer keeps its capacity between calls on a thread; owned_types clears it first, so no
  // earlier house's types remain.
  owned_types(buildings, types.size(), house, owned);
  return names_met(owned, types, names, groups);
}

// Takes a snapshot for asking about many lists without walking the structures again. Later changes
// to the buildings are not seen, and the type table is held by pointer, so it must outlive this
// object and keep its order.
OwnedTypes::OwnedTypes(const std::vector<Building>& buildings,
                       const std::vector<BuildingTypeDef>& types, int house)
    : types_(&types) {
  owned_types(buildings, types.size(), house, owned_);
}

bool OwnedTypes::prerequisites_met(const std::vector<std::string>& names,
                                   const std::vector<PrereqGroup>& groups) const {
  return names.empty() || names_met(owned_, *types_, names, groups);
}

bool can_start(const ProductionState& q, int type, const std::vector<BuildingTypeDef>& types,
               const std::vector<Building>& buildings, int house,
               const std::vector<PrereqGroup>& groups, bool has_conyard) {
  // A finished item that has not been placed still occupies the queue and blocks a new start.
  // Credits are not tested here, because a build may begin without money and wait at its first
  // charge.
  if (type < 0 || !has_conyard || !valid_index(type, types.size()) || q.item != -1) return false;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(type)];
  return t.tech_level > 0 && prerequisites_met(t.prerequisites, buildings, types, house, groups);
}

bool can_start_unit(const ProductionState& q, int unit, const std::vector<UnitTypeDef>& units,
                    const std::vector<Building>& buildings,
                    const std::vector<BuildingTypeDef>& types, int house,
                    const std::vector<PrereqGroup>& groups, bool has_factory) {
  if (unit < 0 || !has_factory || !valid_index(unit, units.size()) || q.item != -1) return false;
  const UnitTypeDef& u = units[static_cast<std::size_t>(unit)];
  // A tech level of 0 or less rules the unit out whatever the house owns. The prerequisites name
  // building types, not units.
  return u.tech_level > 0 && prerequisites_met(u.prerequisites, buildings, types, house, groups);
}

}  // namespace qv7engine
