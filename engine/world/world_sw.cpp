// The superweapons each house holds: granting, revoking, handing over and resetting them, the
// queries of the interface and the computer players, and the charge step.
#include <algorithm>
#include <cstddef>

#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Per-house lists grow on demand; a grant never makes room past this many houses, so that a
// stray index cannot allocate without bound.
constexpr int kSwHouseCap = 32;

// With 8 houses the limit is still 32; with 40 houses it is 40.
bool sw_house_growable(const World& w, int house) {
  return house >= 0 && house < std::max(kSwHouseCap, w.house_count());
}

}  // namespace

// Shares the const search. Casting the result back is allowed because this overload runs on a
// non-const World. The pointer refers into the house's list, so adding or erasing records can
// invalidate it.
HouseSuperweapon* World::sw_rec(int house, SuperweaponType type) {
  const World& self = *this;
  return const_cast<HouseSuperweapon*>(self.sw_rec(house, type));
}

// Null covers both an unknown house and a type the house does not hold, so callers need no range
// check of their own.
const HouseSuperweapon* World::sw_rec(int house, SuperweaponType type) const {
  if (house < 0 || static_cast<std::size_t>(house) >= sw_houses_.size()) return nullptr;
  for (const HouseSuperweapon& r : sw_houses_[static_cast<std::size_t>(house)])
    if (r.granted != 0 && r.type == type) return &r;
  return nullptr;
}

const HouseSuperweapon* World::sw_state(int house, SuperweaponType type) const {
  return sw_rec(house, type);
}

// Without a type, the answer is the front of the list: the record held longest, since grants and
// transfers append at the back.
const HouseSuperweapon* World::sw_state(int house) const {
  if (house < 0 || static_cast<std::size_t>(house) >= sw_houses_.size()) return nullptr;
  const std::vector<HouseSuperweapon>& list = sw_houses_[static_cast<std::size_t>(house)];
  return list.empty() ? nullptr : &list.front();
}

bool World::sw_ready(int house, SuperweaponType type) const {
  const HouseSuperweapon* r = sw_rec(house, type);
  return r != nullptr && r->ready;
}

bool World::sw_ready(int house) const {
  const HouseSuperweapon* r = sw_state(house);
  return r != nullptr && r->ready;
}

namespace {

double charge_fraction(const HouseSuperweapon* r) {
  if (r == nullptr) return 0.0;
  // A recharge of zero or less would make the division meaningless, so the ready flag decides
  // between 0 and 1. Otherwise 150 of 600 seconds gives 0.25.
  if (r->recharge <= 0) return r->ready ? 1.0 : 0.0;
  const double f = r->charge / r->recharge;
  return f < 0 ? 0.0 : std::min(f, 1.0);
}

}  // namespace

double World::sw_charge_fraction(int house, SuperweaponType type) const {
  return charge_fraction(sw_rec(house, type));
}

double World::sw_charge_fraction(int house) const { return charge_fraction(sw_state(house)); }

std::vector<SuperweaponType> World::sw_types(int house) const {
  std::vector<SuperweaponType> out;
  if (house < 0 || static_cast<std::size_t>(house) >= sw_houses_.size()) return out;
  for (const HouseSuperweapon& r : sw_houses_[static_cast<std::size_t>(house)])
    out.push_back(r.type);
  return out;
}

// Creates the record or overwrites the one held. Either way charging starts again from zero, so
// calling this for a type already held loses its charge; grant_superweapon_type avoids that.
void World::grant_superweapon(int house, SuperweaponType type, double recharge_secs, int damage,
                              double cell_spread, double percent_at_max,
                              const SwVerses& verses) {
  if (!sw_house_growable(*this, house)) return;
  // Growing the outer list can move the per-house lists, so it happens before any record pointer
  // is taken.
  if (static_cast<std::size_t>(house) >= sw_houses_.size())
    sw_houses_.resize(static_cast<std::size_t>(house) + 1);
  HouseSuperweapon* r = sw_rec(house, type);
  if (r == nullptr) {
    std::vector<HouseSuperweapon>& list = sw_houses_[static_cast<std::size_t>(house)];
    list.emplace_back();
    r = &list.back();
  }
  r->recharge = recharge_secs;
  r->charge = 0;
  r->ready = false;
  r->granted = 1;
  r->type = type;
  r->damage = damage;
  r->cell_spread = cell_spread;
  r->percent_at_max = percent_at_max;
  r->verses = verses;
  // The nuke's numbers are also kept once for the whole world, so the latest nuke grant, by
  // whichever house, sets them.
  if (type == SuperweaponType::Nuke) {
    an_.nuke_damage = damage;
    an_.nuke_cell_spread = cell_spread;
    an_.nuke_percent_at_max = percent_at_max;
    an_.nuke_verses = verses;
    an_.nuke_set = true;
  }
  // step_superweapon does nothing until this is set. Revoking does not clear it.
  sw_any_ = true;
}

// The grant that can be repeated: a type already held keeps its charge and ready state, takes over
// the new power requirement and raises no second Granted event.
void World::grant_superweapon_type(int house, SuperweaponType type, double recharge_secs,
                                   bool needs_power, int damage, double cell_spread,
                                   double percent_at_max, const SwVerses& verses) {
  if (house < 0 || type == SuperweaponType::None) return;
  if (HouseSuperweapon* held = sw_rec(house, type)) {
    held->needs_power = needs_power;
    return;
  }
  grant_superweapon(house, type, recharge_secs, damage, cell_spread, percent_at_max, verses);
  // Looked up again because grant_superweapon returns nothing and refuses a house index beyond the
  // cap. In that case there is no record to finish and no event to send.
  HouseSuperweapon* r = sw_rec(house, type);
  if (r == nullptr) return;
  r->needs_power = needs_power;
  an_event(SwEventKind::Granted, house, type, -1, -1, -1, -1);
}

// Removes the records of this type together with their charge, so a later grant starts from zero.
void World::revoke_superweapon_type(int house, SuperweaponType type) {
  if (house < 0 || static_cast<std::size_t>(house) >= sw_houses_.size()) return;
  std::vector<HouseSuperweapon>& list = sw_houses_[static_cast<std::size_t>(house)];
  list.erase(std::remove_if(list.begin(), list.end(),
                            [type](const HouseSuperweapon& r) { return r.type == type; }),
             list.end());
}

// Hands over everything the first house holds, with charge and ready state intact. The giver ends
// up with an empty list.
void World::transfer_superweapon(int from_house, int to_house) {
  if (from_house < 0 || !sw_house_growable(*this, to_house)) return;
  if (static_cast<std::size_t>(from_house) >= sw_houses_.size()) return;
  if (sw_houses_[static_cast<std::size_t>(from_house)].empty()) return;
  if (static_cast<std::size_t>(to_house) >= sw_houses_.size())
    sw_houses_.resize(static_cast<std::size_t>(to_house) + 1);
  // Moved out first: giving to oneself must not append into the list being read.
  std::vector<HouseSuperweapon> given;
  given.swap(sw_houses_[static_cast<std::size_t>(from_house)]);
  for (const HouseSuperweapon& r : given) {
    // A type the receiver already holds stays as it is, and the given copy is dropped along with
    // its charge. When a house gives to itself, its list is empty by now and all distinct types
    // return to it.
    if (sw_rec(to_house, r.type) != nullptr) continue;
    sw_houses_[static_cast<std::size_t>(to_house)].push_back(r);
  }
  sw_any_ = true;
}

// The house keeps its superweapons and their settings but has to charge each from the start.
void World::reset_superweapon(int house) {
  if (house < 0 || static_cast<std::size_t>(house) >= sw_houses_.size()) return;
  for (HouseSuperweapon& r : sw_houses_[static_cast<std::size_t>(house)]) {
    r.charge = 0;
    r.ready = false;
  }
}

void World::step_superweapon(double dt) {
  if (!sw_any_) return;
  for (std::size_t h = 0; h < sw_houses_.size(); ++h) {
    const int house = static_cast<int>(h);
    int low_power = -1;  // asked at most once per house
    for (std::size_t i = 0; i < sw_houses_[h].size(); ++i) {
      HouseSuperweapon& r = sw_houses_[h][i];
      if (r.granted == 0) continue;
      // Low power pauses charging without losing what has built up, and a weapon that is already
      // ready stays ready. The answer is cached in low_power for the rest of this house's list.
      if (r.needs_power) {
        if (low_power < 0) low_power = house_low_power(house) ? 1 : 0;
        if (low_power == 1) continue;
      }
      if (r.type == SuperweaponType::None || r.ready) continue;
      // The step that would reach the limit makes the weapon ready and pins the charge there:
      // recharge 10, charge 9.75 and dt 0.5 end at exactly 10, with one Ready event. The ready
      // test above keeps that event from repeating each frame.
      if (r.recharge <= r.charge + dt) {
        r.ready = true;
        r.charge = r.recharge;
        an_event(SwEventKind::Ready, house, r.type, -1, -1, -1, -1);
      } else {
        r.charge += dt;
      }
    }
  }
  // Strikes advance after all charging, in the same frame, and also wait for sw_any_.
  an_step_strikes(dt);
}

}  // namespace qv7engine
