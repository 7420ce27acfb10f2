// Digest visitors of the air and naval layer's World state, members in declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// Feeds the records of rocket flight, superweapon strikes, sonic waves and the AnWorld aggregate
// into one running hash. Each visitor passes its members to digest_fields, which picks a digest
// overload by type, so nested records and containers expand in place. The hash depends on byte
// order, so reordering a list changes the result for equal values. The number beside each type
// equals the members listed, so a new member needs both a list entry and a higher number.
QV7_DIGEST_FIELDS(RocketFlight, 13);
void digest(Hasher& h, const RocketFlight& f) {
  digest_fields(h, f.phase, f.frames_left, f.pitch, f.speed, f.cruise_distance, f.x, f.y, f.z,
                f.heading, f.frame, f.target_x, f.target_y, f.target_z);
}

QV7_DIGEST_FIELDS(SwParams, 36);
void digest(Hasher& h, const SwParams& p) {
  // The 36 members are split over two calls, 17 here and 19 in the next. The split leaves no trace
  // in the hash, because digest_fields adds no count or separator of its own.
  digest_fields(h, p.nuke_event_frames, p.nuke_detonate_frames, p.nuke_rad_level,
                p.iron_curtain_duration, p.chrono_delay, p.lightning_deferment,
                p.lightning_damage, p.lightning_storm_duration, p.lightning_hit_delay,
                p.lightning_scatter_delay, p.lightning_cell_spread, p.lightning_separation,
                p.lightning_wh_cell_spread, p.lightning_wh_percent_at_max, p.lightning_wh_verses,
                p.lightning_wh_wall_flags, p.nuke_wall_flags);
  digest_fields(h, p.amer_para_drop_inf, p.amer_para_drop_num, p.ally_para_drop_inf, p.ally_para_drop_num,
                p.sov_para_drop_inf, p.sov_para_drop_num, p.paradrop_radius, p.parachute_fall_rate,
                p.cloak_delay_frames, p.ship_sinking_weight, p.reload_frames, p.flight_level,
                p.rockets, p.repair_step, p.repair_rate_frames, p.repair_percent, p.c4_verses,
                p.c4_cell_spread, p.c4_percent_at_max);
}

QV7_DIGEST_FIELDS(SwStrike, 12);
void digest(Hasher& h, const SwStrike& s) {
  digest_fields(h, s.kind, s.house, s.x, s.y, s.origin_x, s.origin_y, s.frames, s.bolt_timer,
                s.scatter_timer, s.seed, s.bolts, s.done);
}

QV7_DIGEST_FIELDS(SwEvent, 8);
void digest(Hasher& h, const SwEvent& e) {
  digest_fields(h, e.seq, e.kind, e.house, e.type, e.x, e.y, e.x2, e.y2);
}

QV7_DIGEST_FIELDS(SonicWave, 14);
void digest(Hasher& h, const SonicWave& w) {
  digest_fields(h, w.owner, w.target_unit, w.target_building, w.start_x, w.start_y, w.end_x,
                w.end_y, w.head, w.tail, w.attached, w.tail_moving, w.damage, w.verses,
                w.hit_mark);
}

QV7_DIGEST_FIELDS(AnWorld, 18);
void digest(Hasher& h, const AnWorld& a) {
  // A member whose type has no overload stops the build at the deleted catch-all, so a new record
  // type stored in AnWorld needs its own visitor declared first.
  digest_fields(h, a.active, a.params, a.strikes, a.sw_events, a.sw_seq, a.types, a.pad_docks,
                a.rand_state, a.frame, a.sw_building_types, a.naval_repair_types, a.pad_types,
                a.nuke_set, a.nuke_damage, a.nuke_cell_spread, a.nuke_percent_at_max,
                a.nuke_verses, a.waves);
}

}  // namespace qv7engine
