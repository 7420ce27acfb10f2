/*
 * Turns changes in the world into start ticks and on flags, kept per building in g_bld_events.
 * Each call first reacts to units and buildings added since the last one, then visits the
 * completed buildings to seed new records, retire finished one-shots and update refineries, depots
 * and gates, and ends with the shots fired. banim_start and banim_stop only write a slot;
 * banim_ends compares the stored tick with the animation's length and starts the follower. A cache
 * of type lookups lives for one call, while the records carry state from step to step.
 */
#include "game/presentation/pres_bld_anim_tick.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/world/harvest.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Indexes into BldAnims::slots. kBanimActive and the three after it must stay consecutive, because
// the refinery code reaches its fill stages as kBanimActive plus a number.
constexpr int kBanimActive = 3;
constexpr int kBanimPreProduction = 7;
constexpr int kBanimProduction = 8;
constexpr int kBanimSpecial = 10;
constexpr int kBanimSpecialTwo = 11;
constexpr int kBanimSpecialThree = 12;
constexpr int kBanimIdle = 18;
// Ticks a gate keeps opening after its last ally left.
constexpr int kBanimGateHold = 14;
// A loop count from here up means the animation has no end, so banim_ends leaves it running.
constexpr int kBanimUnlimitedLoops = 255;

bool banim_live(const Building& b) { return b.alive && b.state == kBuildingComplete; }

// The widened foundation of b holds (x, y).
bool banim_near(const Building& b, int x, int y) {
  // One extra cell counts on every side: a building at cell_x 10 with width 3 accepts x from 9 to
  // 13.
  return x >= b.cell_x - 1 && x <= b.cell_x + b.width && y >= b.cell_y - 1 &&
         y <= b.cell_y + b.height;
}

// The art set and rule flags of each building type, found on first request and kept for the
// tick: each is an upper-cased name looked up by string, and the passes ask for them per
// building, several times over.
class BanimTypes {
 public:
  // looks_ gets its full size here and does not grow later, so the references handed out by art()
  // stay valid for the life of the object.
  BanimTypes(const BuildingAssets& assets, PresFx& fx) : assets_(assets), fx_(fx), looks_(assets.types.size()) {}

  // The upper-case art name of b's type; empty for a building without one.
  const std::string& art(const Building& b) { return look(b).art; }
  const PresFx::BldAnims& set(const Building& b) {
    Look& l = look(b);
    // The address is kept for the rest of the tick, so fx_ must not move its entries while this
    // object lives.
    if (!l.set) l.set = &fx_.building(l.art);
    return *l.set;
  }
  const PresFx::BldRules& rules(const Building& b) {
    Look& l = look(b);
    if (!l.rules) l.rules = &fx_.building_rules(l.rules_name);
    return *l.rules;
  }

 private:
  struct Look {
    bool named = false;
    std::string art, rules_name;
    const PresFx::BldAnims* set = nullptr;
    const PresFx::BldRules* rules = nullptr;
  };
  Look& look(const Building& b) {
    // An out-of-range type shares one blank look. Callers test art() for empty before they ask for
    // set() or rules(), which would otherwise look up an empty name.
    if (b.type < 0 || std::size_t(b.type) >= looks_.size()) return none_;
    Look& l = looks_[std::size_t(b.type)];
    if (!l.named) {
      const BuildingTypeDef& t = assets_.types[std::size_t(b.type)];
      // Art goes by the image name and falls back to the type name; rules go by the type name in
      // either case.
      l.art = pres_upper(t.image.empty() ? t.name : t.image);
      l.rules_name = pres_upper(t.name);
      l.named = true;
    }
    return l;
  }

  const BuildingAssets& assets_;
  PresFx& fx_;
  std::vector<Look> looks_;
  Look none_;
};

BldEventState& banim_record(const Building& b) {
  // The key is cell and type rather than list index, and the first request creates the record.
  return g_bld_events[bld_event_key(b.cell_x, b.cell_y, b.type)];
}

void banim_start(BldEventState& s, const PresFx::BldAnims& set, int slot, long tick, bool trace = true) {
  const PresFx::BldSlot& k = set.slots[std::size_t(slot)];
  // A slot without art is left alone, so callers may start one without checking. For a running
  // slot the line below resets the tick, which plays it from the beginning.
  if (!k.anim) return;
  s.slots[std::size_t(slot)] = {int(tick), true};
  if (trace && s.trace) SDL_Log("[banim] t=%ld %s slot=%d", tick, k.anim->name.c_str(), slot);
}

void banim_stop(BldEventState& s, int slot) { s.slots[std::size_t(slot)].on = false; }

// Ticks a one-shot animation runs; 0 for one that loops for ever or has no pace.
long banim_length(const FxAnimType& t) {
  if (t.rate <= 0 || t.loop_count >= kBanimUnlimitedLoops) return 0;
  long u = t.end - t.start;
  // The first pass runs from start to loop_end, the last from loop_start to end, and those between
  // cover the loop alone. With start 0, loop 4 to 8, end 10, three loops and rate 2 that is 6 + 8
  // + 4 = 18 frames, or 36 ticks.
  if (t.loop_count >= 2)
    u = long(t.end - t.loop_start) + (t.loop_end - t.start) + long(t.loop_count - 2) * (t.loop_end - t.loop_start);
  return long(t.rate) * u;
}

// Switches off one-shots that have run out and starts what follows. Followers sit in higher slots
// than their predecessors, so the ascending loop also checks a follower in the same call.
void banim_ends(BldEventState& s, const PresFx::BldAnims& set, const PresFx::BldRules& r,
                const Building& b, long tick) {
  for (int k = 0; k < PresFx::kBldSlots; ++k) {
    BldEventState::Slot& slot = s.slots[std::size_t(k)];
    const FxAnimType* t = set.slots[std::size_t(k)].anim;
    if (!slot.on || !t || t->rate <= 0 || t->loop_count >= kBanimUnlimitedLoops) continue;
    const long end = slot.tick + banim_length(*t);
    if (end > tick) continue;
    slot.on = false;
    if (k == kBanimProduction) {
      // Followers start at the computed end, not at the current tick, so an end noticed late does
      // not shift the chain.
      banim_start(s, set, kBanimIdle, end);
    } else if (k == kBanimSpecial && r.unit_repair) {
      // Depot phases are 0 idle, 1 Special, 2 SpecialTwo and 3 SpecialThree. A client still
      // present leads to phase 2; one that has left goes to the closing animation, or straight to
      // idle without that art.
      if (b.service_client >= 0 && set.slots[kBanimSpecialTwo].anim) {
        banim_start(s, set, kBanimSpecialTwo, end);
        s.depot_phase = 2;
      } else if (set.slots[kBanimSpecialThree].anim) {
        banim_start(s, set, kBanimSpecialThree, end);
        s.depot_phase = 3;
      } else {
        s.depot_phase = 0;
        banim_start(s, set, kBanimIdle, end);
      }
    } else if (k == kBanimSpecialThree && r.unit_repair) {
      s.depot_phase = 0;
      banim_start(s, set, kBanimIdle, end);
    }
  }
}

// The fill stage of a refinery and the slot that shows it.
int banim_fill_slot(const PresFx::BldAnims& set, int stage, int& index) {
  auto has = [&](int slot) { return set.slots[std::size_t(slot)].anim != nullptr; };
  if (stage == 0) return index = 0, kBanimActive;
  // Stages 3 and 4 share the last slot. If its art is missing, lower slots are tried: a full
  // refinery with art only in slots 3 and 4 gets slot 4 and index 1. In each result the index
  // equals the slot minus kBanimActive.
  const int a = std::min(stage, 3);
  if (has(kBanimActive + a)) return index = a, kBanimActive + a;
  if (a == 1) return index = 0, kBanimActive;
  if (has(2 + a)) return index = a - 1, 2 + a;
  if (stage == 2) return index = 0, kBanimActive;
  if (has(1 + a)) return index = 1, kBanimActive + 1;
  return index = 0, kBanimActive;
}

}  // namespace

void pres_bld_anim_tick(const World& world, const BuildingAssets& assets, PresFx& fx, long tick,
                        const std::vector<World::FireEvent>& fired, std::size_t& units_seen,
                        std::size_t& buildings_seen, const std::function<double(int)>& credits) {
  if (!assets.loaded) return;
  const std::vector<Unit>& units = world.units();
  const std::vector<Building>& buildings = world.buildings();
  BanimTypes types(assets, fx);
  // Only units appended since the last call are looked at. If the list has shrunk, the loop does
  // nothing and the count below takes the new size.
  for (std::size_t i = units_seen; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!u.alive_not_dying() || u.carrier >= 0 || !(u.vehicle || u.flier)) continue;
    for (const Building& b : buildings) {
      if (!banim_live(b) || b.house != u.house || !banim_near(b, u.cell_x, u.cell_y)) continue;
      const std::string& art = types.art(b);
      if (art.empty()) continue;
      const PresFx::BldAnims& set = types.set(b);
      BldEventState& s = banim_record(b);
      if (u.naval && set.slots[kBanimProduction].anim) {
        banim_stop(s, kBanimIdle);
        banim_start(s, set, kBanimProduction, tick);
        break;
      }
      // A flier prefers the roof, but uses the ordinary door when the building has no roof art.
      // The first matching building takes the unit and ends the search.
      const bool roof = u.flier && set.roof_deploying.anim;
      if (roof || set.deploying.anim) {
        s.door_tick = int(tick);
        s.door_roof = roof;
        SDL_Log("[banim] t=%ld %s%s door", tick, art.c_str(), roof ? " roof" : "");
        break;
      }
    }
  }
  units_seen = units.size();
  for (std::size_t i = buildings_seen; i < buildings.size(); ++i) {
    if (!buildings[i].alive) continue;
    for (std::size_t j = 0; j < buildings.size(); ++j) {
      const Building& y = buildings[j];
      if (j == i || !banim_live(y) || y.house != buildings[i].house) continue;
      if (types.art(y).empty() || !types.rules(y).construction_yard) continue;
      const PresFx::BldAnims& set = types.set(y);
      if (!set.slots[kBanimProduction].anim) continue;
      BldEventState& s = banim_record(y);
      // Both would otherwise run alongside the production animation. Idle comes back through
      // banim_ends once production has run out.
      banim_stop(s, kBanimPreProduction);
      banim_stop(s, kBanimIdle);
      banim_start(s, set, kBanimProduction, tick);
    }
  }
  buildings_seen = buildings.size();
  // Counted in a pass of its own, because the loop below divides a house's credits by the final
  // number of its storage buildings.
  std::map<int, int> storage;
  for (const Building& b : buildings) {
    if (!banim_live(b)) continue;
    if (!types.art(b).empty() && types.rules(b).storage > 0) ++storage[b.house];
  }
  for (std::size_t bi = 0; bi < buildings.size(); ++bi) {
    const Building& b = buildings[bi];
    if (!banim_live(b)) continue;
    if (types.art(b).empty()) continue;
    const PresFx::BldAnims& set = types.set(b);
    const PresFx::BldRules& r = types.rules(b);
    BldEventState& s = banim_record(b);
    if (!s.started) {
      s.started = true;
      banim_start(s, set, kBanimIdle, tick, false);
      // A refinery shows one fill stage at a time, so its active slots are left to the fill code
      // further down.
      if (!r.refinery)
        for (int k = kBanimActive; k < kBanimActive + 4; ++k) banim_start(s, set, k, tick, false);
      s.trace = true;
    }
    // Runs before the depot code, so a phase that ends on this tick is already up to date when the
    // client is checked.
    banim_ends(s, set, r, b, tick);
    if (r.refinery && r.storage > 0 && set.slots[kBanimActive].anim) {
      const double share =
          std::max(0.0, credits ? credits(b.house) : 0.0) / std::max(1, storage[b.house]);
      // With 3000 credits, two storage buildings and a capacity of 2000 the share is 1500, so the
      // stage is 4 * 1500 / 2000 = 3. The cap at capacity keeps the stage at 4 or below.
      const int stage = int(4 * std::min(share, double(r.storage)) / r.storage);
      int index = 0;
      const int slot = banim_fill_slot(set, stage, index);
      // Slots change only when the index does; restarting on each tick would hold the animation at
      // its first frame.
      if (index != s.fill_index) {
        for (int k = kBanimActive; k < kBanimActive + 4; ++k) banim_stop(s, k);
        banim_start(s, set, slot, tick, false);
        s.fill_index = index;
      }
    }
    if (r.unit_repair) {
      // Only phase 2 is cut short when the client leaves. Phases 1 and 3 play out and are moved on
      // by banim_ends.
      if (b.service_client < 0 && s.depot_phase == 2) {
        banim_stop(s, kBanimSpecialTwo);
        if (set.slots[kBanimSpecialThree].anim) {
          banim_start(s, set, kBanimSpecialThree, tick);
          s.depot_phase = 3;
        } else {
          s.depot_phase = 0;
          banim_start(s, set, kBanimIdle, tick);
        }
      } else if (b.service_client >= 0 && s.depot_phase == 0) {
        banim_stop(s, kBanimIdle);
        if (set.slots[kBanimSpecial].anim) {
          banim_start(s, set, kBanimSpecial, tick);
          s.depot_phase = 1;
        } else {
          banim_start(s, set, kBanimSpecialTwo, tick);
          s.depot_phase = 2;
        }
      }
    }
    if (set.slots[kBanimSpecial].anim && r.refinery) {
      bool docked = false;
      for (const Unit& u : units)
        if (u.alive_not_dying() && u.harvester && u.harvest_state == kHarvestUnloading &&
            u.refinery == std::int32_t(bi))
          docked = true;
      // Starts on the step when unloading begins, not on each step it lasts; s.docked remembers
      // the previous answer.
      if (docked && !s.docked) banim_start(s, set, kBanimSpecial, tick);
      s.docked = docked;
    }
    if (r.gate && set.gate_stages > 0) {
      for (const Unit& u : units)
        if (u.alive_not_dying() && u.carrier < 0 && world.allied_with(b.house, u.house) &&
            banim_near(b, u.cell_x, u.cell_y))
          s.last_near = int(tick);
      // The gate moves one stage per call. With the last ally near at tick 100 it opens or stays
      // open through tick 114 and starts to close at 115.
      s.gate_stage = tick - s.last_near <= kBanimGateHold ? std::min(s.gate_stage + 1, set.gate_stages)
                                                          : std::max(s.gate_stage - 1, 0);
    }
  }
  for (const World::FireEvent& e : fired) {
    if (e.firing_building < 0 || std::size_t(e.firing_building) >= buildings.size()) continue;
    const Building& b = buildings[std::size_t(e.firing_building)];
    if (types.art(b).empty()) continue;
    const PresFx::BldAnims& set = types.set(b);
    // Each shot restarts the animation, even if the one from the previous shot is still running.
    if (set.anim_delayed_fire) banim_start(banim_record(b), set, kBanimSpecial, tick);
  }
}

}  // namespace qv7engine
