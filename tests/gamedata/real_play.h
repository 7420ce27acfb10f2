#pragma once
// What the in-game scene hands the World for real play, for the match tests: the superweapon
// table of the roster buildings (rp_superweapon_table), the repair and pad flags with the pad offsets, the air and naval types
// superweapons and spawners create, and the grants and revocations after every World step.
// Header-only, like econ_wiring.h.
//
// The scene is not built yet. Until it is, these functions stand in for its real-play set-up
// and its after-step grants on the test side: they read the same keys with the Rules and Art
// accessors and write the same World members, and nothing else of the scene.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/art.h"
#include "assets/rules.h"
#include "engine/world/superweapon.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "game/building_assets.h"
#include "game/player_rules.h"
#include "game/superweapon_rules.h"
#include "game/unit_resolve.h"
#include "tests/gamedata/gorge_battle.h"

namespace qv7gamedata {

// The World's superweapon rules and tables, and the types superweapons and spawners create:
// the drop plane, the paratroopers, the rockets, the carrier craft and every spawn of the
// rosters.
inline void real_play_setup(qv7engine::World& w, const qv7engine::BuildingAssets& b,
                            const qv7assets::Rules& r, const qv7assets::Art& art,
                            const std::vector<qv7engine::RpSuperweapon>& table,
                            const std::vector<std::vector<qv7engine::UnitTypeDef>>& rosters) {
  w.an_.params = qv7engine::resolve_sw_params(r);
  w.an_.sw_building_types.clear();
  w.an_.naval_repair_types.clear();
  w.an_.pad_types.clear();
  w.an_.pad_docks.clear();
  for (std::size_t i = 0; i < b.types.size(); ++i) {
    const std::string& name = b.types[i].name;
    w.an_.sw_building_types.push_back(i < table.size() ? table[i].kind : 0);
    w.an_.naval_repair_types.push_back(qv7engine::rp_flag(r, name, "UnitRepair") ? 1 : 0);
    const bool pad = qv7engine::rp_flag(r, name, "Helipad");
    w.an_.pad_types.push_back(pad ? 1 : 0);
    const int docks = battle_trunc(r.section_double(name, "NumberOfDocks", 0));
    if (!pad || docks <= 0 || !w.an_.pad_docks.empty()) continue;
    for (int k = 0; k < docks; ++k) {
      std::array<int, 3> at{0, 0, 0};
      art.docking_offset(r.image(name), k, at);
      w.an_.pad_docks.emplace_back(at[0], at[1]);
    }
  }
  const qv7engine::SwParams& p = w.an_.params;
  std::vector<std::string> names{"PDPLANE",
                                 p.amer_para_inf,
                                 p.ally_para_inf,
                                 p.sov_para_inf,
                                 r.general_string("DMislType", "DMISL"),
                                 r.general_string("V3RocketType", "V3ROCKET"),
                                 "HORNET",
                                 "ASW",
                                 "BPLN"};
  for (const std::vector<qv7engine::UnitTypeDef>& roster : rosters)
    for (const qv7engine::UnitTypeDef& u : roster) names.push_back(u.combat.air_naval.spawns);
  for (const std::string& name : names) {
    if (name.empty() || w.an_.types.count(name) != 0) continue;
    qv7engine::ResolvedUnit u = qv7engine::resolve_combat_unit(r, name);
    if (u.combat.strength <= 0) continue;
    // The resolution leaves the rate of turn to the callers that build vehicles; a craft
    // without one could never turn towards its drop zone, its target or its way home.
    u.combat.rot = r.rot(name);
    w.an_.types[name] = u.combat;
  }
}

// After a step every house holds the superweapons of its active structures, the first entry
// of each kind, and loses the kinds it has no structure for.
inline void real_play_after_step(qv7engine::World& w, const std::vector<qv7engine::RpSuperweapon>& table,
                                 const qv7engine::NukeRules& nuke) {
  using qv7engine::RpSuperweapon;
  using qv7engine::SuperweaponType;
  if (table.empty()) return;
  for (int h = 0; h < w.house_count(); ++h) {
    std::vector<const RpSuperweapon*> held;
    for (const qv7engine::Building& bld : w.buildings()) {
      if (!bld.in_use || bld.owner != h || bld.state != qv7engine::kBuildingComplete) continue;
      if (bld.type < 0 || static_cast<std::size_t>(bld.type) >= table.size()) continue;
      const RpSuperweapon& e = table[static_cast<std::size_t>(bld.type)];
      if (e.kind == 0) continue;
      if (std::none_of(held.begin(), held.end(), [&](const RpSuperweapon* k) { return k->kind == e.kind; }))
        held.push_back(&e);
    }
    for (const SuperweaponType t : w.sw_types(h))
      if (std::none_of(held.begin(), held.end(),
                       [&](const RpSuperweapon* k) { return SuperweaponType(k->kind) == t; }))
        w.revoke_superweapon_type(h, t);
    for (const RpSuperweapon* e : held)
      w.grant_superweapon_type(h, SuperweaponType(e->kind), e->recharge_seconds, e->is_powered, nuke.damage,
                               nuke.cell_spread, nuke.percent_at_max, nuke.verses);
  }
}

}  // namespace qv7gamedata
