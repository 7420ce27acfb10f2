#pragma once
// What a saved World leaves empty: the World's members, and the records nested in its units,
// structures and computer players, that hold nothing at the moment of saving. A save that
// leaves a record empty proves nothing about how that record is written and read back, so a
// match meant to exercise the whole save names what it left out. Header-only, like
// gorge_world.h: the game folder library knows no World.
//
// A World member is empty when its saved bytes equal those of the same member in a World
// built on no map (an empty list, a record at its defaults); the member names come from the
// save's own trace, so a member the World gains is checked from the start. Inside the lists,
// each entry of the tables below names a nested list, block or state and is empty when no
// element of its list has it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/map.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/world/mind_control.h"
#include "engine/world/rocket.h"
#include "engine/world/world.h"

namespace qv7gamedata {

// A World member's saved bytes, by its traced name, in save order. Members outside the save
// view (their range is empty) are left out.
inline std::vector<std::pair<std::string, qv7engine::save::Bytes>> saved_world_members(
    const qv7engine::World& w) {
  namespace save = qv7engine::save;
  save::FieldMarks marks;
  save::FieldMarks*& trace = save::field_marks();
  save::FieldMarks* const outer = trace;
  trace = &marks;
  save::BasicWriter<false> out;
  qv7engine::SaveAccess::world(out, const_cast<qv7engine::World&>(w));  // the writer only reads
  trace = outer;
  std::vector<std::pair<std::string, save::Bytes>> members;
  std::uint64_t from = 0;
  for (const auto& [name, end] : marks) {
    if (end > from)
      members.emplace_back(name, save::Bytes(out.out.begin() + std::ptrdiff_t(from),
                                             out.out.begin() + std::ptrdiff_t(end)));
    from = end;
  }
  return members;
}

template <class T>
bool save_fill_differs(const T& v) {
  return qv7engine::save::to_bytes(v) != qv7engine::save::to_bytes(T{});
}

// A named test of whether a list or state holds something.
struct SaveFillCheck {
  const char* name;
  std::function<bool(const qv7engine::World&)> filled;
};

// Lists inside the World's own records, which the member comparison sees only as a whole.
inline const std::vector<SaveFillCheck>& save_fill_world_checks() {
  using qv7engine::World;
  static const std::vector<SaveFillCheck> checks = {
      {"an_.strikes", [](const World& w) { return !w.an_.strikes.empty(); }},
      {"an_.sw_events", [](const World& w) { return !w.an_.sw_events.empty(); }},
      {"an_.waves (sonic waves)", [](const World& w) { return !w.an_.waves.empty(); }},
      {"rad_.sites", [](const World& w) { return !w.rad_.sites.empty(); }},
      {"ore_.mines_", [](const World& w) { return !w.ore_.mines_.empty(); }},
  };
  return checks;
}

template <class E>
struct SaveFillElement {
  const char* name;
  std::function<bool(const E&)> filled;
};

// Nested lists, blocks and states of a unit.
inline const std::vector<SaveFillElement<qv7engine::Unit>>& save_fill_unit_checks() {
  using qv7engine::Unit;
  static const std::vector<SaveFillElement<Unit>> checks = {
      {"path", [](const Unit& u) { return !u.path.empty(); }},
      {"cargo", [](const Unit& u) { return !u.cargo.empty(); }},
      {"shrapnel_verses", [](const Unit& u) { return !u.shrapnel_verses.empty(); }},
      {"anim", [](const Unit& u) { return save_fill_differs(u.anim); }},
      {"vet", [](const Unit& u) { return save_fill_differs(u.vet); }},
      {"ability", [](const Unit& u) { return save_fill_differs(u.ability); }},
      {"air_naval", [](const Unit& u) { return save_fill_differs(u.air_naval); }},
      {"air_naval.rocket (a rocket in flight)",
       [](const Unit& u) { return u.air_naval.rocket.phase != qv7engine::kRocketIdle; }},
      {"air_naval.spawns_out (craft out)",
       [](const Unit& u) { return u.air_naval.spawns_out > 0; }},
      {"air_naval.spawn_slot_state (spawn slots)",
       [](const Unit& u) { return !u.air_naval.spawn_slot_state.empty(); }},
      {"air_naval.fire_targets", [](const Unit& u) { return !u.air_naval.fire_targets.empty(); }},
      {"air_naval.drops_left (troopers aboard a drop plane)",
       [](const Unit& u) { return u.air_naval.drops_left > 0; }},
      {"air_naval.chute_height (a paratrooper under its chute)",
       [](const Unit& u) { return u.air_naval.chute_height > 0; }},
      {"w5", [](const Unit& u) { return save_fill_differs(u.w5); }},
      {"w6", [](const Unit& u) { return save_fill_differs(u.w6); }},
      {"tgt", [](const Unit& u) { return save_fill_differs(u.tgt); }},
      {"loco", [](const Unit& u) { return save_fill_differs(u.loco); }},
      {"loco.track (mid turn-track)",
       [](const Unit& u) { return u.loco.track >= 0 && u.loco.track_leptons > 0; }},
      {"on_deck (on a high-bridge deck)", [](const Unit& u) { return u.on_deck != 0; }},
      {"w7", [](const Unit& u) { return save_fill_differs(u.w7); }},
      {"w7.controlled (a mind controller holding a unit)",
       [](const Unit& u) { return !u.w7.controlled.empty(); }},
      {"mind-controlled",
       [](const Unit& u) { return qv7engine::mind_controller_of(u) >= 0 && u.alive; }},
      {"disguised", [](const Unit& u) { return u.disguised && u.alive; }},
      {"parasite (a parasite inside its host)",
       [](const Unit& u) { return u.parasite >= 0 && u.alive; }},
      {"occupier in a structure (garrisoned)",
       [](const Unit& u) { return u.garrisoned >= 0 && u.alive; }},
      {"gunner weapon chosen by a passenger",
       [](const Unit& u) { return u.ifv_weapon > 0 && !u.cargo.empty(); }},
  };
  return checks;
}

// Nested lists and states of a structure.
inline const std::vector<SaveFillElement<qv7engine::Building>>& save_fill_building_checks() {
  using qv7engine::Building;
  static const std::vector<SaveFillElement<Building>> checks = {
      {"occupants (a garrisoned structure)",
       [](const Building& b) { return !b.occupants.empty(); }},
      {"chargers", [](const Building& b) { return !b.chargers.empty(); }},
      {"prism support",
       [](const Building& b) { return b.prism_state != 0 || b.prism_supporters() > 0; }},
  };
  return checks;
}

// Nested lists of a computer player's record.
inline const std::vector<SaveFillElement<qv7engine::HouseAiRec>>& save_fill_ai_checks() {
  using qv7engine::HouseAiRec;
  static const std::vector<SaveFillElement<HouseAiRec>> checks = {
      {"base.nodes", [](const HouseAiRec& r) { return !r.base.nodes.empty(); }},
      {"base", [](const HouseAiRec& r) { return save_fill_differs(r.base); }},
      {"teams", [](const HouseAiRec& r) { return !r.teams.empty(); }},
      {"teams[].members",
       [](const HouseAiRec& r) {
         for (const qv7engine::TeamInstance& t : r.teams)
           if (!t.members.empty()) return true;
         return false;
       }},
      {"triggers.weights", [](const HouseAiRec& r) { return !r.triggers.weights.empty(); }},
      {"triggers (one fired)", [](const HouseAiRec& r) { return r.triggers.fired > 0; }},
      {"anger", [](const HouseAiRec& r) { return !r.anger.empty(); }},
  };
  return checks;
}

template <class E>
void save_fill_elements(const std::vector<E>& list, const std::vector<SaveFillElement<E>>& checks,
                        const char* prefix, std::vector<std::string>& empty) {
  for (const SaveFillElement<E>& c : checks) {
    bool any = false;
    for (const E& e : list) any = any || c.filled(e);
    if (!any) empty.push_back(std::string(prefix) + c.name);
  }
}

// The names of what `w` leaves empty, World members by their saved names and nested records
// as "units_[].air_naval.rocket ...". `may_stay_empty` names what a match of this kind leaves at
// its defaults on purpose (a campaign-only record, a switch left off).
inline std::vector<std::string> save_unfilled(const qv7engine::World& w,
                                              const std::vector<std::string>& may_stay_empty) {
  const qv7assets::MapFile no_map{};
  const qv7engine::World blank(no_map);
  std::map<std::string, qv7engine::save::Bytes> bare;
  for (auto& [name, bytes] : saved_world_members(blank)) bare[name] = std::move(bytes);
  std::vector<std::string> empty;
  for (const auto& [name, bytes] : saved_world_members(w)) {
    const auto it = bare.find(name);
    if (it != bare.end() && it->second == bytes) empty.push_back(name);
  }
  for (const SaveFillCheck& c : save_fill_world_checks())
    if (!c.filled(w)) empty.push_back(c.name);
  save_fill_elements(w.units_, save_fill_unit_checks(), "units_[].", empty);
  save_fill_elements(w.buildings_, save_fill_building_checks(), "buildings_[].", empty);
  save_fill_elements(w.ai_houses_, save_fill_ai_checks(), "ai_houses_[].", empty);
  std::erase_if(empty, [&](const std::string& name) {
    return std::find(may_stay_empty.begin(), may_stay_empty.end(), name) != may_stay_empty.end();
  });
  return empty;
}

// The list as one line for a failure message.
inline std::string save_fill_names(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace qv7gamedata
