// The World's members in save order: the WRLD section, the sync hash and the desync report all
// come from this one list. The save view leaves out the economy rules digest (the scene sets the
// rules again after a load, which recomputes it); the hash view leaves out the grids that are
// derived caches of the map and of other members, which are saved so that a loaded World needs
// no rebuild but are not state two peers could disagree on alone. Each member leaves a mark (its
// end offset) for the desync report's per-member hashes, also when its view skips it.
//
// Not visited: the map pointer (the input the World was built from), the step profile link (a
// measurement), the live units (listed anew by every step), the place queries (pointers into
// the World, rebuilt with it), the economy rules themselves, the local house (whose screen
// this is) and the per-frame outboxes launch_events_ (a log no step reads) and help_marks_
// (rebuilt by every step).
#include "engine/save/save_access.h"

#include "engine/save/record_fields.h"

namespace qv7engine {

// 7960 belongs to the World this list was written for. When the class gains or loses a member,
// settle first whether that member is visited below and in which view, and only then change the
// number.
QV7_SAVE_SIZE(World, 7960);
// One body serves the writers, the reader and the hashers, so w is not const: the same calls that
// take values out for a save put them in on a load. The order of the calls is the data's layout.
// The reader has to meet the members in the order the writer left them, and two peers have to hash
// them in the same order, so moving a line changes both the save and the hash.
template <class A>
void SaveAccess::world(A& ar, World& w) {
  // The text is the name the member's mark goes under, so it has to follow the member when that is
  // renamed. A call without a view argument puts the member in both the save and the hash.
  save::member(ar, "ally_reveal_", w.ally_reveal_);
  save::member(ar, "projectiles_enabled_", w.projectiles_enabled_);
  save::member(ar, "proj_rules_", w.proj_rules_);
  // Random state is visited like other state, here and for ore_rng_, crate_rng_, combat_rng_ and
  // bridge_rng_. Without it a loaded World would draw other numbers than the game that was saved.
  save::member(ar, "proj_rng_", w.proj_rng_);
  save::member(ar, "projectiles_", w.projectiles_);
  // Unlike launch_events_, this event list is visited, and so are the other event lists in this
  // function.
  save::member(ar, "proj_events_", w.proj_events_);
  save::member(ar, "proj_accum_", w.proj_accum_);
  save::member(ar, "proj_frame_", w.proj_frame_);
  save::member(ar, "proj_seq_", w.proj_seq_);
  save::member(ar, "ai_houses_", w.ai_houses_);
  save::member(ar, "ai_any_", w.ai_any_);
  save::member(ar, "econ_", w.econ_);
  // Two values share one call and one mark. econ_rules_set_ follows the same view as the digest,
  // so a save holds neither of them, and a difference in the flag is reported under the digest's
  // name.
  save::member<save::kHashView<A>>(ar, "econ_rules_digest_", w.econ_rules_set_, w.econ_rules_digest_);
  save::member(ar, "human_mask_", w.human_mask_);
  save::member(ar, "house_outcome_", w.house_outcome_);
  save::member(ar, "victory_cheered_", w.victory_cheered_);
  save::member(ar, "sw_houses_", w.sw_houses_);
  save::member(ar, "sw_any_", w.sw_any_);
  // an_ has its own field list instead of a save::member call, so nothing in this line leaves its
  // mark.
  an_world(ar, w.an_);
  // The mark is an end offset and has to come right after the fields. Without it the bytes of an_
  // would count towards the next member in the report.
  save::mark(ar, "an_");
  // The hash view skips the grid but still marks it. If an_ ends at offset 900 in the hash,
  // amphib_passable_ is marked at 900 too, which gives it an empty range, and capture_any_ starts
  // at 900.
  save::member<save::kSaveView<A>>(ar, "amphib_passable_", w.amphib_passable_);
  save::member(ar, "capture_any_", w.capture_any_);
  save::member(ar, "tech_income_", w.tech_income_);
  save::member(ar, "blackout_frames_", w.blackout_frames_);
  save::member(ar, "produced_veteran_", w.produced_veteran_);
  save::member(ar, "explored_", w.explored_);
  save::member(ar, "visible_", w.visible_);
  save::member(ar, "shroud_any_", w.shroud_any_);
  save::member(ar, "fog_of_war_", w.fog_of_war_);
  save::member(ar, "map_reveal_", w.map_reveal_);
  save::member(ar, "houses_", w.houses_);
  save::member(ar, "houses_configured_", w.houses_configured_);
  save::member(ar, "ally_pairs_", w.ally_pairs_);
  save::member(ar, "victory_enabled_", w.victory_enabled_);
  save::member(ar, "short_game_", w.short_game_);
  save::member(ar, "house_defeated_", w.house_defeated_);
  save::member(ar, "winning_team_", w.winning_team_);
  save::member(ar, "allies_allowed_", w.allies_allowed_);
  save::member(ar, "ally_change_allowed_", w.ally_change_allowed_);
  save::member(ar, "game_over_", w.game_over_);
  save::member(ar, "observer_reveal_", w.observer_reveal_);
  save::member(ar, "victory_defeats_seen_", w.victory_defeats_seen_);
  save::member(ar, "cargo_any_", w.cargo_any_);
  save::member(ar, "cargo_events_", w.cargo_events_);
  save::member(ar, "player_orders_", w.player_orders_);
  save::member(ar, "passive_houses_", w.passive_houses_);
  save::member(ar, "playfield_", w.playfield_);
  save::member(ar, "handicap_set_", w.handicap_set_);
  save::member(ar, "handicap_fp_", w.handicap_fp_);
  save::member(ar, "handicap_rof_", w.handicap_rof_);
  save::member(ar, "house_repair_delay_", w.house_repair_delay_);
  save::member(ar, "house_repair_clock_", w.house_repair_clock_);
  save::member(ar, "ai_demand_ids_", w.ai_demand_ids_);
  save::member(ar, "ai_demand_counts_", w.ai_demand_counts_);
  save::member(ar, "aircraft_any_", w.aircraft_any_);
  save::member(ar, "units_", w.units_);
  save::member(ar, "buildings_", w.buildings_);
  // Hashed as well as saved, unlike amphib_passable_ above. A grid may move to the save view only
  // when it follows entirely from the map and from members that stay in the hash; otherwise two
  // peers could differ in it unnoticed.
  save::member(ar, "passable_", w.passable_);
  save::member(ar, "water_passable_", w.water_passable_);
  save::member(ar, "beach_", w.beach_);
  save::member(ar, "naval_any_", w.naval_any_);
  save::member(ar, "occ_", w.occ_);
  // The width and height come after passable_, water_passable_, beach_ and occ_. During a load
  // those members are read while grid_w_ and grid_h_ still hold their earlier values, so reading
  // them cannot depend on these two.
  save::member(ar, "grid_w_", w.grid_w_);
  save::member(ar, "grid_h_", w.grid_h_);
  save::member(ar, "move_cps_", w.move_cps_);
  save::member(ar, "anims_", w.anims_);
  save::member(ar, "inf_anims_", w.inf_anims_);
  save::member(ar, "inf_tables_", w.inf_tables_);
  save::member(ar, "rad_inf_death_", w.rad_inf_death_);
  save::member(ar, "nuke_inf_death_", w.nuke_inf_death_);
  save::member(ar, "storm_inf_death_", w.storm_inf_death_);
  save::member(ar, "frag_events_", w.frag_events_);
  save::member(ar, "ore_", w.ore_);
  save::member(ar, "ore_rng_", w.ore_rng_);
  save::member(ar, "types_", w.types_);
  save::member(ar, "refinery_types_", w.refinery_types_);
  save::member(ar, "lookup_types_", w.lookup_types_);
  save::member(ar, "ore_value_ore_", w.ore_value_ore_);
  save::member(ar, "ore_value_gems_", w.ore_value_gems_);
  save::member(ar, "growth_interval_", w.growth_interval_);
  save::member(ar, "growth_pct_", w.growth_pct_);
  save::member(ar, "spread_pct_", w.spread_pct_);
  save::member(ar, "purifier_bonus_", w.purifier_bonus_);
  save::member(ar, "harvest_scan_", w.harvest_scan_);
  save::member(ar, "harvest_income_", w.harvest_income_);
  save::member(ar, "house_credits_", w.house_credits_);
  save::member(ar, "harvest_events_", w.harvest_events_);
  save::member(ar, "repair_rules_", w.repair_rules_);
  save::member(ar, "repair_sell_any_", w.repair_sell_any_);
  save::member(ar, "repair_frame_", w.repair_frame_);
  save::member(ar, "survivor_crew_", w.survivor_crew_);
  save::member(ar, "survivor_crew_set_", w.survivor_crew_set_);
  save::member(ar, "vet_any_", w.vet_any_);
  save::member(ar, "vet_rules_", w.vet_rules_);
  save::member(ar, "vet_building_costs_", w.vet_building_costs_);
  save::member(ar, "vet_frame_", w.vet_frame_);
  save::member(ar, "vet_events_", w.vet_events_);
  save::member(ar, "crates_any_", w.crates_any_);
  save::member(ar, "crate_rules_", w.crate_rules_);
  save::member(ar, "crate_rng_", w.crate_rng_);
  save::member(ar, "crate_pool_", w.crate_pool_);
  save::member(ar, "crates_", w.crates_);
  save::member(ar, "crate_events_", w.crate_events_);
  save::member(ar, "abilities_any_", w.abilities_any_);
  save::member(ar, "ability_frame_", w.ability_frame_);
  save::member(ar, "ability_rules_", w.ability_rules_);
  save::member(ar, "ability_profiles_", w.ability_profiles_);
  save::member(ar, "rad_", w.rad_);
  save::member(ar, "no_c4_types_", w.no_c4_types_);
  save::member(ar, "side_disguise_", w.side_disguise_);
  save::member(ar, "infantry_blink_disguise_", w.infantry_blink_disguise_);
  save::member(ar, "ability_events_", w.ability_events_);
  save::member(ar, "fire_events_", w.fire_events_);
  save::member(ar, "combat_rng_", w.combat_rng_);
  save::member(ar, "deploy_any_", w.deploy_any_);
  save::member(ar, "deploy_events_", w.deploy_events_);
  save::member(ar, "buildup_totals_", w.buildup_totals_);
  save::member(ar, "undeploy_types_", w.undeploy_types_);
  save::member(ar, "undeploy_units_", w.undeploy_units_);
  save::member(ar, "mcv_redeploys_", w.mcv_redeploys_);
  save::member(ar, "skirmish_session_", w.skirmish_session_);
  save::member(ar, "session_seed_", w.session_seed_);
  save::member(ar, "depth_rules_", w.depth_rules_);
  save::member(ar, "garrison_any_", w.garrison_any_);
  save::member(ar, "garrison_shots_", w.garrison_shots_);
  save::member(ar, "garrison_events_", w.garrison_events_);
  save::member(ar, "entered_events_", w.entered_events_);
  save::member(ar, "track_entered_", w.track_entered_);
  save::member(ar, "bridge_ovl_", w.bridge_ovl_);
  save::member(ar, "bridge_tile_land_", w.bridge_tile_land_);
  save::member(ar, "bridge_version_", w.bridge_version_);
  save::member(ar, "bridge_rng_", w.bridge_rng_);
  save::member(ar, "hbridge_", w.hbridge_);
  // hbridge_ just above is in both views, while these three are only saved. In the hash their
  // marks all fall on the end offset of hbridge_, so the desync report cannot point to any of
  // them.
  save::member<save::kSaveView<A>>(ar, "deck_land_", w.deck_land_);
  save::member<save::kSaveView<A>>(ar, "deck_amph_", w.deck_amph_);
  save::member<save::kSaveView<A>>(ar, "deck_ver_", w.deck_ver_);
  save::member(ar, "w5_", w.w5_);
  // w5_ is hashed but these two are not, so a difference between peers has to show in w5_ or in
  // another hashed member.
  save::member<save::kSaveView<A>>(ar, "w5_hide_", w.w5_hide_);
  save::member<save::kSaveView<A>>(ar, "w5_own_", w.w5_own_);
  save::member(ar, "land_speed_armed_", w.land_speed_armed_);
  save::member(ar, "speed_land_", w.speed_land_);
  save::member(ar, "ramp_", w.ramp_);
  save::member(ar, "build_static_", w.build_static_);
  save::member(ar, "level_grid_", w.level_grid_);
  save::member(ar, "land_rules_", w.land_rules_);
  save::member(ar, "loco_rules_", w.loco_rules_);
  save::member(ar, "crush_rules_", w.crush_rules_);
  save::member(ar, "elev_rules_", w.elev_rules_);
  save::member(ar, "w7_rules_", w.w7_rules_);
  save::member(ar, "house_iq_", w.house_iq_);
  save::member(ar, "w7_hits_", w.w7_hits_);
  save::member(ar, "campaign_team_flags_", w.campaign_team_flags_);
  save::member(ar, "wall_leak_", w.wall_leak_);
  save::member(ar, "crush_wall_", w.crush_wall_);
  save::member(ar, "wall_ov_type_", w.wall_ov_type_);
  save::member(ar, "wall_ov_types_", w.wall_ov_types_);
  save::member(ar, "wall_ov_stage_", w.wall_ov_stage_);
  save::member(ar, "w6_wall_kills_", w.w6_wall_kills_);
  // Names that look alike differ in view here: wall_leak_ and crush_wall_ above are hashed,
  // crush_grid_ and crush_leak_ are only saved. Go by the template argument when adding or moving
  // a member.
  save::member<save::kSaveView<A>>(ar, "crush_grid_", w.crush_grid_);
  save::member<save::kSaveView<A>>(ar, "crush_leak_", w.crush_leak_);
  // A member added after this one leaves the earlier offsets alone, but it still changes the data:
  // a save written without it has no bytes for it.
  save::member(ar, "sw_quarry_", w.sw_quarry_);
}

// 18 is the number of fields handed to io_fields below: seven in its first row, five in the
// second, five in the third, and waves. A new field has to go into that call and into this count.
QV7_SAVE_FIELDS(AnWorld, 18);
template <class A>
void SaveAccess::an_world(A& ar, AnWorld& a) {
  // No field has a mark of its own, so a difference in rand_state or in waves is reported as an_
  // alike. No view is chosen either: all the fields are saved and hashed, and their order is part
  // of the layout.
  save::io_fields(ar, a.active, a.params, a.strikes, a.sw_events, a.sw_seq, a.types, a.pad_docks,
            a.rand_state, a.frame, a.sw_building_types, a.naval_repair_types, a.pad_types,
            a.nuke_set, a.nuke_damage, a.nuke_cell_spread, a.nuke_percent_at_max, a.nuke_verses,
            a.waves);
}

// The template bodies live in this source file, so other files can link only against the archive
// types instantiated here. A new archive type needs its own line for each function it is used
// with.
template void SaveAccess::world(save::BasicWriter<false>&, World&);
template void SaveAccess::world(save::BasicWriter<true>&, World&);
template void SaveAccess::world(save::Reader&, World&);
template void SaveAccess::world(save::SyncHasher&, World&);
template void SaveAccess::world(save::SaveHasher&, World&);
template void SaveAccess::an_world(save::BasicWriter<false>&, AnWorld&);
template void SaveAccess::an_world(save::BasicWriter<true>&, AnWorld&);
template void SaveAccess::an_world(save::Reader&, AnWorld&);
template void SaveAccess::an_world(save::SyncHasher&, AnWorld&);
template void SaveAccess::an_world(save::SaveHasher&, AnWorld&);
// MinSize is instantiated for AnWorld alone; world() has no counterpart in the list above.
template void SaveAccess::an_world(save::MinSize&, AnWorld&);

}  // namespace qv7engine
