// Firing a charged superweapon, the map triggers' storms and bolts, the event queue and the
// layer's random generator.
#include <cstddef>
#include <cstdint>

#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Once the queue outgrows this many events its oldest half goes; readers remember the last
// sequence number they saw.
constexpr std::size_t kSwEventCap = 64;
// The 65th event sets off the trim: the 32 oldest are dropped and 33 stay. A reader more than that
// far behind sees a gap in the sequence numbers.
constexpr std::size_t kSwEventDrop = 32;

// Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on. The low bits
// of such a generator repeat quickly (the lowest merely alternates), so users of the state shift
// it right by 8 first.
std::uint32_t sw_fire_lcg_next(std::uint32_t s) { return s * 1664525u + 1013904223u; }

// A storm's scatter seed mixes its centre into the layer's random state.
SwStrike new_storm(int house, int x, int y, std::uint32_t rand_state) {
  SwStrike s;
  s.kind = kStrikeStorm;
  s.house = house;
  s.target_x = x;
  s.target_y = y;
  // The coordinates become unsigned before they are multiplied, so a large product wraps instead
  // of overflowing a signed int.
  s.rng = (static_cast<std::uint32_t>(y) * 19349663u) ^ (rand_state >> 8) ^
           (static_cast<std::uint32_t>(x) * 73856093u) ^ 0x9e3779b9u;
  return s;
}

}  // namespace

// The sequence number goes on rising when old events are dropped, so it is never the event's
// position in the queue. The event is returned by value because a later push or trim would
// invalidate a reference into the queue.
SwEvent World::an_event(SwEventKind kind, int house, SuperweaponType type, int x, int y, int x2,
                        int y2) {
  SwEvent e;
  e.seq = ++an_.sw_seq;
  e.kind = static_cast<std::int32_t>(kind);
  e.house = house;
  e.type = static_cast<std::int32_t>(type);
  e.cell_x = x;
  e.cell_y = y;
  e.cell2_x = x2;
  e.cell2_y = y2;
  an_.sw_events.push_back(e);
  if (an_.sw_events.size() > kSwEventCap)
    an_.sw_events.erase(an_.sw_events.begin(),
                        an_.sw_events.begin() + static_cast<std::ptrdiff_t>(kSwEventDrop));
  return e;
}

// Dropping the low 8 bits leaves 24, so the result lies between 0 and 16777215 and is never
// negative.
int World::an_rand() {
  an_.rand_state = sw_fire_lcg_next(an_.rand_state);
  return static_cast<int>(an_.rand_state >> 8);
}

// Each refusal returns before the charge is touched, so the weapon stays ready for another try.
bool World::fire_superweapon_at(int house, SuperweaponType type, int x, int y, int x2, int y2) {
  HouseSuperweapon* r = sw_rec(house, type);
  if (r == nullptr || !r->ready || !on_map(x, y)) return false;
  SwEventKind kind = SwEventKind::Activated;
  int ex2 = -1, ey2 = -1;
  switch (type) {
    case SuperweaponType::Nuke: {
      SwStrike s;
      s.kind = kStrikeNuke;
      s.house = house;
      // The launch cell starts as the target and stays so when the house has no standing launch
      // building.
      s.target_x = s.launch_x = x;
      s.target_y = s.launch_y = y;
      for (const Building& b : buildings_) {
        if (b.house != house || !b.alive || b.state == kBuildingDestroyed || b.type < 0) continue;
        const std::size_t t = static_cast<std::size_t>(b.type);
        if (t >= an_.sw_building_types.size()) continue;
        if (an_.sw_building_types[t] != static_cast<std::int32_t>(SuperweaponType::Nuke)) continue;
        // The missile leaves from the middle cell of the first match in list order: a building at
        // column 10 with width 3 gives 10 + 3 / 2 = 11.
        s.launch_x = b.cell_x + b.width / 2;
        s.launch_y = b.cell_y + b.height / 2;
        break;
      }
      an_.strikes.push_back(s);
      kind = SwEventKind::Launched;
      ex2 = s.launch_x;
      ey2 = s.launch_y;
      break;
    }
    case SuperweaponType::IronCurtain:
      an_iron_curtain(house, x, y);
      break;
    case SuperweaponType::LightningStorm:
      // The state moves on before it seeds the storm, so a second storm on the same cell draws
      // from a new state.
      an_.rand_state = sw_fire_lcg_next(an_.rand_state);
      an_.strikes.push_back(new_storm(house, x, y, an_.rand_state));
      break;
    case SuperweaponType::ChronoSphere:
    case SuperweaponType::ChronoWarp:
      // The destination is tested before an_chrono runs, so a refusal moves nothing.
      if (!on_map(x2, y2)) return false;
      an_chrono(house, x, y, x2, y2);
      ex2 = x2;
      ey2 = y2;
      break;
    case SuperweaponType::ParaDrop:
    case SuperweaponType::AmerParaDrop:
      an_paradrop(house, type, x, y);
      break;
    default:
      return false;
  }
  an_event(kind, house, type, x, y, ex2, ey2);
  // The strikes above may have changed the house's list; look the record up again.
  if (HouseSuperweapon* fired = sw_rec(house, type)) {
    fired->charge = 0;
    fired->ready = false;
  }
  an_.active = true;
  return true;
}

bool World::fire_superweapon(int house, int x, int y) {
  const HouseSuperweapon* first = sw_state(house);
  if (first == nullptr) return false;
  return fire_superweapon_at(house, first->type, x, y, -1, -1);
}

// Needs no charge and no superweapon record. One unfinished storm of any house blocks it, a check
// that fire_superweapon_at does not make.
bool World::trigger_lightning_storm(int house, int x, int y) {
  if (!on_map(x, y)) return false;
  for (const SwStrike& s : an_.strikes)
    if (s.kind == kStrikeStorm && !s.done) return false;
  an_.rand_state = sw_fire_lcg_next(an_.rand_state);
  an_.strikes.push_back(new_storm(house, x, y, an_.rand_state));
  an_event(SwEventKind::Activated, house, SuperweaponType::LightningStorm, x, y, -1, -1);
  an_.active = true;
  sw_any_ = true;
  return true;
}

// The strike lives only for this call and never joins an_.strikes, so it cannot hold back
// trigger_lightning_storm. The rng value is not read on this path.
bool World::trigger_lightning_strike(int house, int x, int y) {
  if (!on_map(x, y)) return false;
  SwStrike once;
  once.kind = kStrikeStorm;
  once.house = house;
  once.target_x = x;
  once.target_y = y;
  once.rng = 1;
  an_storm_bolt(once, x, y);
  an_.active = true;
  return true;
}

}  // namespace qv7engine
