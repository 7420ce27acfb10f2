/*
 * Turns tables read from the rules into World state. rp_wire_buildings has to run before
 * rp_register_spawn_types, because the latter takes the paradrop names from the parameters the
 * former stores. rp_grant_superweapons can then be called repeatedly: it matches the standing
 * structures against the superweapon table and revokes or grants kinds per house. A building's
 * type number is the index into that table, so the table must keep the roster's order.
 */
#include "game/rules/real_play.h"

#include <algorithm>

#include "engine/world/superweapon.h"
#include "game/rules/unit_resolve.h"

namespace qv7engine {

void rp_clear_disableable(std::vector<RpSuperweapon>& table, std::size_t from) {
  // Entries are reset in place, not erased, since erasing one would shift the later entries away
  // from their building types.
  for (std::size_t i = from; i < table.size(); ++i)
    if (table[i].disableable_from_shell) table[i] = RpSuperweapon{};
}

void rp_wire_buildings(World& w, const BuildingAssets& b, const qv7assets::Rules& r,
                       const std::vector<RpSuperweapon>& table) {
  w.an_.params = resolve_sw_params(r);
  w.an_.sw_building_types.clear();
  w.an_.naval_repair_types.clear();
  w.an_.pad_types.clear();
  w.an_.pad_docks.clear();
  for (std::size_t i = 0; i < b.types.size(); ++i) {
    const std::string& name = b.types[i].name;
    // A table shorter than the roster gives kind 0 to the remaining types, so the list still has
    // one entry per building type.
    w.an_.sw_building_types.push_back(i < table.size() ? table[i].kind : 0);
    w.an_.naval_repair_types.push_back(rp_flag(r, name, "UnitRepair") ? 1 : 0);
    const bool pad = rp_flag(r, name, "Helipad");
    w.an_.pad_types.push_back(pad ? 1 : 0);
    // A helipad without docks leaves pad_docks empty, so the next helipad is tried; once it is
    // filled, later pads set only their flag.
    if (!pad || !w.an_.pad_docks.empty() || i >= b.docks.size()) continue;
    for (const LeptonXY& at : b.docks[i]) w.an_.pad_docks.emplace_back(at.x, at.y);
  }
}

RpSpawnTypes rp_register_spawn_types(World& w, const qv7assets::Rules& r,
                                     const std::vector<const std::vector<UnitTypeDef>*>& rosters) {
  const SwParams& p = w.an_.params;
  std::vector<std::string> names{"PDPLANE",
                                 p.amer_para_drop_inf,
                                 p.ally_para_drop_inf,
                                 p.sov_para_drop_inf,
                                 r.general_string("DMislType", "DMISL"),
                                 r.general_string("V3RocketType", "V3ROCKET"),
                                 "HORNET",
                                 "ASW",
                                 "BPLN"};
  for (const std::vector<UnitTypeDef>* roster : rosters)
    for (const UnitTypeDef& u : *roster) names.push_back(u.combat.an_type.spawns);
  RpSpawnTypes added;
  for (const std::string& name : names) {
    // Repeated names end here too, since the first occurrence has already entered the map; an
    // existing type keeps its values.
    if (name.empty() || w.an_.types.count(name) != 0) continue;
    ResolvedUnit u = resolve_combat_unit(r, name);
    if (u.combat.strength <= 0) continue;
    u.combat.rot = r.rot(name);
    w.an_.types[name] = u.combat;
    (rp_unit_flies(r, name, u.combat) ? added.flying : added.other).push_back(name);
  }
  return added;
}

void rp_grant_superweapons(World& w, const std::vector<RpSuperweapon>& table, const NukeRules& nuke) {
  // Returning before the revoking loop leaves superweapons granted by other means untouched.
  if (table.empty()) return;
  // The structures are walked once for all the houses, each house's kinds kept in the order its
  // structures first show them; granting and revoking touch no structure.
  const int houses = w.house_count();
  // Kept between calls to reuse its memory; the inner lists must be emptied first because they
  // point into the previous call's table.
  thread_local std::vector<std::vector<const RpSuperweapon*>> held_by;
  held_by.resize(static_cast<std::size_t>(std::max(houses, 0)));
  for (auto& held : held_by) held.clear();
  for (const Building& bld : w.buildings()) {
    if (!bld.alive || bld.house < 0 || bld.house >= houses || bld.state != kBuildingComplete) continue;
    if (bld.type < 0 || static_cast<std::size_t>(bld.type) >= table.size()) continue;
    const RpSuperweapon& e = table[static_cast<std::size_t>(bld.type)];
    if (e.kind == 0) continue;
    std::vector<const RpSuperweapon*>& held = held_by[static_cast<std::size_t>(bld.house)];
    // With two structures of one kind recharging in 300 and 600 seconds, the one earlier in the
    // building list sets the time.
    if (std::none_of(held.begin(), held.end(), [&](const RpSuperweapon* k) { return k->kind == e.kind; }))
      held.push_back(&e);
  }
  for (int h = 0; h < houses; ++h) {
    const std::vector<const RpSuperweapon*>& held = held_by[static_cast<std::size_t>(h)];
    for (const SuperweaponType t : w.sw_types(h))
      if (std::none_of(held.begin(), held.end(),
                       [&](const RpSuperweapon* k) { return SuperweaponType(k->kind) == t; }))
        w.revoke_superweapon_type(h, t);
    for (const RpSuperweapon* e : held)
      w.grant_superweapon_type(h, SuperweaponType(e->kind), e->recharge_seconds, e->is_powered, nuke.damage,
                               nuke.cell_spread, nuke.percent_at_max, nuke.verses);
  }
}

}  // namespace qv7engine
