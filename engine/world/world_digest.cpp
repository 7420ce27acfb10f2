// Digest of the World: its members in their fixed order, then the digest entry points.
#include "engine/world/world_digest.h"

#include "engine/world/digest_guard.h"

namespace qv7engine {

// Two Worlds compare their place queries by the flag alone (the pointers refer into each
// World), and so does the digest.
QV7_DIGEST_FIELDS(PlaceQuery, 3);
void digest(Hasher& h, const PlaceQuery& q) { digest_fields(h, q.ai); }

QV7_DIGEST_FIELDS(InfTables, 3);
void digest(Hasher& h, const InfTables& t) {
  digest_fields(h, t.friendly_house, t.idle_scale, t.tables);
}

QV7_DIGEST_SIZE(World, 7960);
void digest(Hasher& h, const World& w) {
  // Projectiles, veterancy and crates.
  digest_fields(h, w.ally_reveal_, w.projectiles_enabled_, w.proj_rules_, w.proj_rng_,
                w.projectiles_, w.proj_events_, w.proj_accum_, w.proj_frame_, w.proj_seq_);
  digest_fields(h, w.vet_any_, w.vet_rules_, w.vet_building_costs_, w.vet_frame_, w.vet_events_);
  digest_fields(h, w.crates_any_, w.crate_rules_, w.crate_rng_, w.crate_pool_, w.crates_,
                w.crate_events_);
  // Computer players, economy, superweapons and per-house state.
  digest_fields(h, w.ai_houses_, w.econ_, w.econ_rules_, w.econ_rules_set_, w.econ_rules_digest_,
                w.human_mask_, w.victory_cheered_, w.house_outcome_, w.local_house_, w.launch_events_,
                w.ai_any_, w.campaign_team_flags_, w.help_marks_, w.sw_houses_, w.an_, w.sw_any_,
                w.capture_any_, w.tech_income_, w.blackout_frames_, w.produced_veteran_);
  // Shroud, houses, alliances and victory.
  digest_fields(h, w.explored_, w.visible_, w.fog_of_war_, w.shroud_any_, w.map_reveal_, w.houses_,
                w.ally_pairs_, w.houses_configured_, w.victory_enabled_, w.short_game_,
                w.allies_allowed_, w.ally_change_allowed_, w.game_over_, w.observer_reveal_,
                w.house_defeated_, w.winning_team_, w.victory_defeats_seen_);
  digest_fields(h, w.cargo_any_, w.player_orders_, w.passive_houses_, w.playfield_, w.handicap_set_,
                w.handicap_fp_, w.handicap_rof_, w.house_repair_delay_, w.house_repair_clock_,
                w.ai_demand_ids_, w.ai_demand_counts_, w.cargo_events_, w.aircraft_any_);
  // map_, step_profile_ and live_units_ are left out: see world_digest.h.
  // Units, buildings and the grids.
  digest_fields(h, w.units_, w.buildings_, w.passable_, w.sw_quarry_, w.wall_leak_, w.crush_wall_,
                w.wall_ov_type_, w.wall_ov_types_, w.wall_ov_stage_, w.w6_wall_kills_,
                w.crush_grid_, w.crush_leak_, w.water_passable_, w.beach_, w.amphib_passable_,
                w.naval_any_, w.occ_, w.grid_w_, w.grid_h_, w.move_cps_, w.land_speed_armed_,
                w.speed_land_, w.ramp_, w.build_static_, w.place_query_, w.ai_place_query_,
                w.level_grid_);
  // Rules, animation tables and the ore field.
  digest_fields(h, w.land_rules_, w.loco_rules_, w.crush_rules_, w.w7_rules_, w.house_iq_,
                w.w7_hits_, w.elev_rules_, w.anims_, w.inf_anims_, w.inf_tables_, w.rad_inf_death_,
                w.nuke_inf_death_, w.storm_inf_death_, w.frag_events_, w.ore_, w.ore_rng_, w.types_,
                w.refinery_types_, w.lookup_types_, w.ore_value_ore_, w.ore_value_gems_,
                w.growth_interval_, w.growth_pct_, w.spread_pct_, w.purifier_bonus_,
                w.harvest_scan_, w.harvest_income_, w.house_credits_, w.harvest_events_);
  // Repair and sale, abilities, deploying.
  digest_fields(h, w.repair_rules_, w.repair_sell_any_, w.repair_frame_, w.survivor_crew_,
                w.survivor_crew_set_, w.abilities_any_, w.ability_frame_, w.ability_rules_,
                w.ability_profiles_, w.rad_, w.no_c4_types_, w.side_disguise_,
                w.infantry_blink_disguise_, w.ability_events_, w.fire_events_, w.combat_rng_,
                w.deploy_any_, w.buildup_totals_, w.deploy_events_, w.undeploy_types_,
                w.undeploy_units_, w.mcv_redeploys_, w.skirmish_session_, w.session_seed_);
  // Special layer, garrisons and bridges.
  digest_fields(h, w.w5_, w.w5_hide_, w.w5_own_, w.depth_rules_, w.garrison_any_, w.garrison_shots_,
                w.garrison_events_, w.entered_events_, w.track_entered_, w.bridge_ovl_,
                w.bridge_tile_land_, w.bridge_version_, w.deck_land_, w.deck_amph_, w.deck_ver_,
                w.hbridge_, w.bridge_rng_);
}

std::uint64_t world_digest(const World& w) { return digest_of(w); }
std::uint64_t units_digest(const World& w) { return digest_of(w.units_); }
std::uint64_t buildings_digest(const World& w) { return digest_of(w.buildings_); }

}  // namespace qv7engine
